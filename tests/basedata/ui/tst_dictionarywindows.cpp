// The dictionary windows on the real database: each menu command opens its member, the entry
// dialog adds and renames with the member's texts, the register hears of a rename only after its
// commit, empty lists say so, the picker hands back the value with the list in the order shown,
// and the export writes the title and the values.
#include "basedatacommands.h"
#include "columnlengths.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "dictionaryentrydialog.h"
#include "dictionarylistwindow.h"
#include "failingtrigger.h"
#include "gridfooterrow.h"
#include "gridtableview.h"
#include "messages.h"
#include "windowtesting.h"
#include "pickdictionary.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "session.h"
#include "testdatabase.h"
#include "urlrecorder.h"
#include "windowrequests.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTimer>

using namespace lumora;
using test::OnModal;

namespace {

// Inserts each value into the member's list column, binding the value. The table must name a
// dictionary member, because the lookup result is used as found.
void Fill(const QString &table, const QStringList &values)
{
    const DictionaryMember *member = FindDictionaryMember(table);
    for (const QString &value : values)
        Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, member->list.column), {value});
}

// Reads the footer cell under the member's list column, such as "共2条记录".
QString Footer(const DictionaryListWindow &window)
{
    return window.grid()->footer()->text(window.model()->columnOf(window.member().list.column));
}

} // namespace

class TestDictionaryWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registers the base-data commands, so that CommandTable::open can serve
        // DictionaryWindowRequest.
        RegisterBasedataCommands(CommandTable::instance());
    }
    void init()
    {
        // Drops the trigger a test may have left on a member table before the reset, so one test's
        // refusal never reaches the next test.
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS dictionary_refuses"));
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Empties every member's list, so each test sees only the rows it adds with Fill.
        for (const DictionaryMember &member : DictionaryMembers())
            Execute(QStringLiteral("DELETE FROM ") + member.list.table);
        // Sets the current operator's name in the session before each test.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase()
    {
        // The trigger can be dropped only while the connection is open.
        if (Db::isOpen())
            Execute(QStringLiteral("DROP TRIGGER IF EXISTS dictionary_refuses"));
        m_database.drop();
    }

    void theRequestOpensEachMember_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QString>("hint");
        // Only the inbound and outbound type lists (rklx_set, cklx_set) use the
        // double-click-to-edit hint. Every other member gets the sort-only hint.
        const QString sort = QStringLiteral("单击列表头进行排序！");
        const QString edit = QStringLiteral("双击可以修改，单击列表头进行排序！");
        QTest::newRow("cfdd_set") << "cfdd_set" << "存放地点设置" << "存放地点名称" << true << true << sort;
        QTest::newRow("syqk_set") << "syqk_set" << "使用情况设置" << "使用情况" << false << true << sort;
        QTest::newRow("zcmc_set") << "zcmc_set" << "资产名称设置" << "资产名称" << true << true << sort;
        QTest::newRow("zjfs_set") << "zjfs_set" << "增加方式设置" << "增加方式" << false << true << sort;
        QTest::newRow("jldw_set") << "jldw_set" << "计量单位设置" << "计量单位" << false << false << sort;
        QTest::newRow("qlfs_set") << "qlfs_set" << "清理方式设置" << "清理方式" << false << false << sort;
        QTest::newRow("rklx_set") << "rklx_set" << "入库类型设置" << "入库类型" << false << false << edit;
        QTest::newRow("cklx_set") << "cklx_set" << "出库类型设置" << "出库类型" << false << false << edit;
    }
    void theRequestOpensEachMember()
    {
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(bool, import);
        QFETCH(bool, choice);
        QFETCH(QString, hint);
        // Two rows, which the footer check below expects as "共2条记录".
        Fill(table, {QStringLiteral("甲"), QStringLiteral("乙")});
        bool checked = false;
        // The checks run when the command shows the list window modally. checked proves that they
        // ran.
        OnModal<DictionaryListWindow>([&](DictionaryListWindow *window) {
            QCOMPARE(window->windowTitle(), caption);
            QCOMPARE(window->objectName(), QStringLiteral("frm") + table);
            const int column = window->model()->columnOf(window->member().list.column);
            QCOMPARE(window->model()->headerData(column, Qt::Horizontal).toString(), title);
            QCOMPARE(window->grid()->view()->columnWidth(column), 250);
            QCOMPARE(Footer(*window), QStringLiteral("共2条记录"));
            QCOMPARE(window->commandAction(QStringLiteral("TBtnFromExcel")) != nullptr, import);
            QAction *pick = window->commandAction(QStringLiteral("TBtnChoice"));
            QCOMPARE(pick != nullptr, choice);
            if (pick)
                QVERIFY(!pick->isEnabled()); // opened from the menu: maintenance
            QCOMPARE(window->grid()->toolTip(), hint);
            checked = true;
        });
        // open returns an empty optional when it cannot serve the request.
        QVERIFY(CommandTable::instance().open(DictionaryWindowRequest{table}, {}).has_value());
        QVERIFY(checked);
    }

    void anEmptyListSaysSoAndOpensNothing()
    {
        Tfrmzjfs_set window;
        // FormShow loads the list without showing the window.
        window.FormShow();
        QCOMPARE(Footer(window), QStringLiteral("共0条记录"));
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        // On an empty list, each command answers with a message and opens no dialog.
        for (const char *command : {"TBtnModify", "TBtnDelete", "TBtnExport"})
            window.runCommand(QString::fromUtf8(command));
        QCOMPARE(messages.texts(), (QStringList{"表格内没有要修改的数据！", "表格内没有要删除的数据！",
                                                "表格内没有要导出的数据！"}));
        QCOMPARE(dialogs.count(), 0);

        // Picker mode enables the choose button and adds "双击选取。" to the tooltip.
        Tfrmzjfs_set picker(DictionaryListWindow::Mode::Picker);
        picker.FormShow();
        QVERIFY(picker.commandAction(QStringLiteral("TBtnChoice"))->isEnabled());
        QCOMPARE(picker.grid()->toolTip(), QStringLiteral("单击列表头进行排序！双击选取。"));
        picker.runCommand(QStringLiteral("TBtnChoice"));
        QCOMPARE(messages.messages.last().message.text, QStringLiteral("表格内没有要选择的增加方式！"));
        // Choosing from an empty list leaves no picked value.
        QVERIFY(!picker.pickedValue());
    }

    // A list window opens with its whole tool bar in view and room for twenty rows (or the whole
    // screen's height, when that is less).
    void opensLargeEnoughForItsToolBarAndRows()
    {
        Tfrmcfdd_set window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A tool bar at least as wide as its size hint has no actions pushed into its overflow.
        QVERIFY2(window.toolBar()->width() >= window.toolBar()->sizeHint().width(),
                 qPrintable(QString("%1 < %2").arg(window.toolBar()->width()).arg(window.toolBar()->sizeHint().width())));
        const QTableView *view = window.grid()->view();
        // When the window already fills the screen's available height, the row-room check is
        // skipped.
        const bool screenFull = window.height() >= window.screen()->availableSize().height();
        // Twenty default rows must fit in the viewport. With rows 30 pixels high, for example, the
        // viewport must be at least 600 pixels tall.
        QVERIFY2(screenFull || view->viewport()->height() >= 20 * view->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString("window %1, screen %2, rows area %3, row %4")
                                .arg(window.height())
                                .arg(window.screen()->availableSize().height())
                                .arg(view->viewport()->height())
                                .arg(view->verticalHeader()->defaultSectionSize())));
    }

    void addStaysOpenAndTheListGrows()
    {
        Fill(QStringLiteral("cfdd_set"), {QStringLiteral("一号库")});
        Tfrmcfdd_set window;
        window.FormShow();
        // baseDataChanged should fire once, for the single successful save, and carry the table
        // name.
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        OnModal<DictionaryEntryDialog>([&](DictionaryEntryDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("新增存放地点"));
            QCOMPARE(dialog->Edit->objectName(), QStringLiteral("Edtcfdd"));
            // The field's length limit matches the column's declared maximum length.
            QCOMPARE(DialogKeys::storedLength(dialog->Edit), ColumnLengths::maxLength(QStringLiteral("cfdd_set"), QStringLiteral("cfdd")));
            // Leading and trailing spaces are trimmed before saving, as the "二号库" in the current
            // row shows.
            dialog->Edit->setText(QStringLiteral("  二号库 "));
            // Save is the default button: Enter in the field saves.
            QTest::keyClick(dialog->Edit, Qt::Key_Return);
            QCOMPARE(messages.messages.last().message.caption, QStringLiteral("提醒"));
            QCOMPARE(messages.messages.last().message.text, QStringLiteral("保存成功！"));
            // After a successful add the dialog stays open with an empty field, ready for the next
            // value.
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->Edit->text().isEmpty());
            QCOMPARE(Footer(window), QStringLiteral("共2条记录"));
            QCOMPARE(window.currentText(QStringLiteral("cfdd")), QStringLiteral("二号库"));
            // A value the list holds, in another letter case, is refused and stays for correction.
            dialog->Edit->setText(QStringLiteral("一号库"));
            dialog->BtnSaveClick();
            QCOMPARE(messages.messages.last().message.text, QStringLiteral("该存放地点名称重复！请检查。"));
            QCOMPARE(dialog->Edit->text(), QStringLiteral("一号库"));
            // A field holding only spaces counts as empty.
            dialog->Edit->setText(QStringLiteral("  "));
            dialog->BtnSaveClick();
            QCOMPARE(messages.messages.last().message.text, QStringLiteral("请填写存放地点名称！"));
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnAdd")));
        QCOMPARE(window.shownValues(), (QStringList{"一号库", "二号库"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("cfdd_set"));
    }

    // The tool buttons answer their Alt+letter, as their captions promise.
    void mnemonicsPressTheToolButtons_data()
    {
        // The key is stored as an int in the test data and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Alt+N") << int(Qt::Key_N) << QStringLiteral("新增存放地点");
        QTest::newRow("Alt+M") << int(Qt::Key_M) << QStringLiteral("修改存放地点");
    }
    void mnemonicsPressTheToolButtons()
    {
        QFETCH(int, key);
        QFETCH(QString, caption);
        Fill(QStringLiteral("cfdd_set"), {QStringLiteral("一号库")});
        Tfrmcfdd_set window;
        window.FormShow();
        window.show();
        // The window is activated and waited for, since Alt shortcuts reach only the active
        // window.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString opened;
        // Records which entry dialog the key press opened.
        OnModal<DictionaryEntryDialog>([&](DictionaryEntryDialog *dialog) { opened = dialog->windowTitle(); });
        QTest::keyClick(&window, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(opened, caption);
    }

    // Members whose copies live in asset rows make the register read again; the others do not.
    void aRenameIsAnnouncedAfterItsCommit_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("assets");
        QTest::newRow("storage location") << "cfdd_set" << true;
        QTest::newRow("unit of measure") << "jldw_set" << true;
        QTest::newRow("disposal method") << "qlfs_set" << false;
        QTest::newRow("stock-out type") << "cklx_set" << false;
    }
    void aRenameIsAnnouncedAfterItsCommit()
    {
        QFETCH(QString, table);
        QFETCH(bool, assets);
        Fill(table, {QStringLiteral("甲"), QStringLiteral("乙")});
        DictionaryListWindow window(*FindDictionaryMember(table));
        window.FormShow();
        // Makes the second row, "乙", current, so the modify command edits it.
        window.grid()->goToId(window.model()->rowId(1));
        QSignalSpy renamed(&RegisterEvents::instance(), &RegisterEvents::registerTextsRenamed);
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        // The register hears of it with the transaction over and reads the new text.
        QString seen;
        // Connected with the window as context, so the lambda is dropped together with the window.
        // The query reads MySQL's @@in_transaction and the values in id order, so "0:甲,丙" means no
        // transaction was open and the new text was already visible.
        connect(&RegisterEvents::instance(), &RegisterEvents::registerTextsRenamed, &window, [&] {
            seen = QueryValue(QStringLiteral("SELECT CONCAT(@@in_transaction, ':', GROUP_CONCAT(%1 ORDER BY id)) FROM %2")
                                  .arg(window.member().list.column, table))
                       .toString();
        });
        OnModal<DictionaryEntryDialog>([&](DictionaryEntryDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), window.member().editCaption);
            QCOMPARE(dialog->Edit->text(), QStringLiteral("乙"));
            dialog->Edit->setText(QStringLiteral("丙"));
            dialog->BtnSaveClick();
            QVERIFY(!dialog->isVisible());
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnModify")));
        QCOMPARE(messages.texts(), QStringList{"修改成功！"});
        QCOMPARE(window.shownValues(), (QStringList{"甲", "丙"}));
        QCOMPARE(window.currentText(window.member().list.column), QStringLiteral("丙"));
        // A member copied into asset rows announces the rename. Any other member announces only a
        // general base-data change. Exactly one of the two signals fires.
        QCOMPARE(renamed.count(), assets ? 1 : 0);
        QCOMPARE(changed.count(), assets ? 0 : 1);
        if (assets)
            QCOMPARE(seen, QStringLiteral("0:甲,丙"));
    }

    void anUnchangedTextIsNoRename()
    {
        Fill(QStringLiteral("syqk_set"), {QStringLiteral("在用")});
        Tfrmsyqk_set window;
        window.FormShow();
        QSignalSpy renamed(&RegisterEvents::instance(), &RegisterEvents::registerTextsRenamed);
        MessagesRecorder messages;
        OnModal<DictionaryEntryDialog>([&](DictionaryEntryDialog *dialog) {
            // Trimmed, the text equals the stored value, so no rename is announced even though the
            // save reports success.
            dialog->Edit->setText(QStringLiteral(" 在用 "));
            dialog->BtnSaveClick();
            QVERIFY(!dialog->isVisible());
        });
        // A double-click outside picker mode edits the row.
        emit window.grid()->rowDoubleClicked(0);
        QCOMPARE(messages.texts(), QStringList{"修改成功！"});
        QCOMPARE(renamed.count(), 0);
    }

    void aFailedRenameKeepsTheDialogAndAnnouncesNothing()
    {
        Fill(QStringLiteral("zcmc_set"), {QStringLiteral("电脑")});
        // An asset row holding the same text, to show that a refused rename leaves the asset's
        // copy unchanged too.
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc) VALUES ('1', '电脑')"));
        // A trigger that refuses updates to zcmc_set with the text "refused".
        test::FailingTrigger refuse(QStringLiteral("zcmc_set"), test::RefusedWrite::Update, {}, QStringLiteral("refused"));
        Tfrmzcmc_set window;
        window.FormShow();
        QSignalSpy renamed(&RegisterEvents::instance(), &RegisterEvents::registerTextsRenamed);
        MessagesRecorder messages;
        OnModal<DictionaryEntryDialog>([&](DictionaryEntryDialog *dialog) {
            dialog->Edit->setText(QStringLiteral("台式电脑"));
            dialog->BtnSaveClick();
            // On failure the dialog stays open with the typed text, ready for correction.
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Edit->text(), QStringLiteral("台式电脑"));
        });
        window.runCommand(QStringLiteral("TBtnModify"));
        // The trigger is removed right after the command, before any check can end the test.
        refuse.remove();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().message.icon, MessageIcon::Critical);
        QVERIFY(messages.messages.first().message.text.contains(QStringLiteral("refused")));
        QCOMPARE(renamed.count(), 0);
        QCOMPARE(window.shownValues(), QStringList{"电脑"});
        // The asset row keeps the old name, so no part of the rename was stored.
        QCOMPARE(QueryValue(QStringLiteral("SELECT zcmc FROM zcinfo")).toString(), QStringLiteral("电脑"));
    }

    void deleteAsksAboutTheCurrentValue()
    {
        Fill(QStringLiteral("rklx_set"), {QStringLiteral("采购入库"), QStringLiteral("退库")});
        Tfrmrklx_set window;
        window.FormShow();
        // Makes "退库" current, so both prompts name it.
        window.grid()->goToId(window.model()->rowId(1));
        QSignalSpy changed(&RegisterEvents::instance(), &RegisterEvents::baseDataChanged);
        MessagesRecorder messages;
        // The first prompt is refused and nothing is deleted. The second prompt has no queued
        // answer, and the delete goes ahead.
        messages.answerNext(QMessageBox::No);
        window.runCommand(QStringLiteral("TBtnDelete"));
        QCOMPARE(window.shownValues().size(), 2);
        window.runCommand(QStringLiteral("TBtnDelete"));
        QCOMPARE(messages.texts(), (QStringList{"确实要删除入库类型〖退库〗吗？", "确实要删除入库类型〖退库〗吗？"}));
        QCOMPARE(window.shownValues(), QStringList{"采购入库"});
        QCOMPARE(Footer(window), QStringLiteral("共1条记录"));
        QCOMPARE(changed.count(), 1);
    }

    void thePickerNeedsTheRight()
    {
        Fill(QStringLiteral("cfdd_set"), {QStringLiteral("一号库")});
        // Removes the location-list right from every operator, so the picker is refused before any
        // window opens.
        Execute(QStringLiteral("UPDATE operator SET base_cfdd_set = 0"));
        MessagesRecorder messages;
        QVERIFY(!PickDictionaryValue(QStringLiteral("cfdd_set"), nullptr));
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有这个权限！"});
    }

    // The card's drop-down gets the list as the window showed it: sorted by a title click, and
    // with a value added while the picker was open.
    void thePickerReturnsTheValueAndTheListInItsOrder()
    {
        Execute(QStringLiteral("UPDATE operator SET base_zcmc_set = 1"));
        // The letter prefixes make the sort order easy to see in the returned list.
        Fill(QStringLiteral("zcmc_set"), {QStringLiteral("b电脑"), QStringLiteral("a打印机"), QStringLiteral("c空调")});
        MessagesRecorder messages;
        OnModal<DictionaryListWindow>([&](DictionaryListWindow *window) {
            QVERIFY(window->commandAction(QStringLiteral("TBtnChoice"))->isEnabled());
            // In sight, not behind the tool bar's overflow.
            QVERIFY(window->toolBar()->widgetForAction(window->commandAction(QStringLiteral("TBtnChoice")))->isVisible());
            // A value added while the picker is open appears in the returned list once the list is
            // reloaded.
            Execute(QStringLiteral("INSERT INTO zcmc_set (zcmc) VALUES ('d桌子')"));
            window->reloadList();
            // In descending order the list reads d, c, b, a, so row 1 is "c空调", the value the
            // double-click picks.
            window->grid()->view()->sortByColumn(window->model()->columnOf(QStringLiteral("zcmc")), Qt::DescendingOrder);
            window->grid()->goToId(window->model()->rowId(1));
            emit window->grid()->rowDoubleClicked(1);
        });
        const std::optional<DictionaryPick> pick = PickDictionaryValue(QStringLiteral("zcmc_set"), nullptr);
        QVERIFY(pick);
        QCOMPARE(pick->value, QStringLiteral("c空调"));
        QCOMPARE(pick->values, (QStringList{"d桌子", "c空调", "b电脑", "a打印机"}));
        QVERIFY(messages.messages.isEmpty());

        // Closed without a pick: nothing.
        OnModal<DictionaryListWindow>([](DictionaryListWindow *) {});
        QVERIFY(!PickDictionaryValue(QStringLiteral("zcmc_set"), nullptr));
        // The lists nothing picks from are no pickers.
        QVERIFY(!PickDictionaryValue(QStringLiteral("jldw_set"), nullptr));
    }

    void theExportHoldsTheTitleAndEveryValue()
    {
        // A value with a colon and a backslash checks that the export writes the text unchanged.
        Fill(QStringLiteral("jldw_set"), {QStringLiteral("台"), QStringLiteral("件"), QStringLiteral("C:\\套")});
        Tfrmjldw_set window;
        window.FormShow();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("units.xlsx"));
        DialogsRecorder dialogs;
        // The queued answers pick the file in the save dialog and decline to open it afterwards.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        window.runCommand(QStringLiteral("TBtnExport"));
        QCOMPARE(messages.texts(), QStringList{"数据导出成功！现在要打开查看吗？"});
        // The save dialog suggests a file named after the member's title, in an Excel folder.
        QVERIFY(dialogs.last().dir.endsWith(QStringLiteral("Excel/计量单位.xlsx")));
        QVERIFY(urls.opened.isEmpty());

        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // Runs LibreOffice with its own user profile inside the temporary folder, so the
        // conversion does not use the user's regular profile.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                                dir.path(), file});
        // Waits for the conversion for at most 90 seconds.
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath(QStringLiteral("units.csv")));
        // If the CSV is missing, LibreOffice's error output is shown as the failure message.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        // Splitting on line feeds and trimming each line removes any carriage returns. The first
        // line is the title row, followed by every value in order.
        QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        QCOMPARE(lines, (QStringList{"计量单位", "台", "件", "C:\\套"}));
    }
};

QTEST_MAIN(TestDictionaryWindows)
#include "tst_dictionarywindows.moc"
