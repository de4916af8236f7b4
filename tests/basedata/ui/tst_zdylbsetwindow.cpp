// The custom lists window and its entry dialogs on the real database: the command opens it, each
// tab reads its list, the dialog of list N adds values one after another and renames the current
// one, the register hears of a rename only after the commit, and each list's refusals carry its
// own text.
#include "basedatacommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "failingtrigger.h"
#include "gridfooterrow.h"
#include "gridtableview.h"
#include "messages.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "testdatabase.h"
#include "tfrmzdylb_add.h"
#include "tfrmzdylbset.h"
#include "urlrecorder.h"
#include "windowrequests.h"
#include "xlsxreadback.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;

namespace {

// Name of a second connection to the same database; it is separate from the one the window writes
// through, so it reads only what has been committed.
const char *const kObserver = "zdylb_observer";

// Runs check on the entry dialog once it shows, then closes it.
void OnDialog(std::function<void(CustomListEntryDialog *)> check)
{
    // The zero-delay timer fires once the dialog's modal loop is running. check may close the
    // dialog itself, for example by a save that closes it, so reject is called only if the dialog
    // is still visible.
    QTimer::singleShot(0, [check] {
        auto *dialog = qobject_cast<CustomListEntryDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A dialog that should not open is closed and counted instead of waiting forever.
void CountModals(int *opened)
{
    // If a modal widget opened, it is closed and counted; if none did, opened stays unchanged and
    // the caller sees zero.
    QTimer::singleShot(0, [opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++*opened;
            modal->close();
        }
    });
}

// Reads column 0 of every row in list n's model, in the order the model holds them.
QStringList Values(const Tfrmzdylbset &window, int n)
{
    QStringList values;
    QueryRowsModel *model = window.model(n);
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->text(row, 0);
    return values;
}

QString Footer(const Tfrmzdylbset &window, int n)
{
    // The footer cell under the column named after the list; for n = 3 that is the column "zdy3".
    return window.grid(n)->footer()->text(window.model(n)->columnOf(QStringLiteral("zdy") + QString::number(n)));
}

void Fill()
{
    // Each list gets two values, and one asset holds the first of them; for n = 2, zdy2 gets 甲2
    // and 乙2, and asset A2 has zdylb2 = 甲2.
    for (int n = 1; n <= 4; ++n) {
        Execute(QStringLiteral("INSERT INTO zdy%1 (zdy%1) VALUES ('甲%1'), ('乙%1')").arg(n));
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zdylb%1) VALUES ('A%1', '甲%1')").arg(n));
    }
}

// What the register was told, with what another workstation saw of list n's asset at that moment.
struct Heard {
    // Name of the RegisterEvents signal that was heard.
    QString signal;
    // Table argument carried by the signal.
    QString table;
    // Value of asset A<m_list>'s list column as the observer connection read it when the signal
    // arrived.
    QString committed;
};

// One data row per list, 1 to 4, for tests that run the same steps on each list.
void AddListColumn()
{
    QTest::addColumn<int>("n");
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("list %d", n) << n;
}

} // namespace

class TestZdylbsetWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Holds the files written by the export test.
    QTemporaryDir m_dir;
    // Filled by the signal handlers connected in initTestCase, and cleared in init.
    QList<Heard> m_heard;
    // Selects which list and which asset committedAsset reads; set by the rename test, and reset
    // to 1 in init.
    int m_list = 1;

    QString committedAsset() const
    {
        // Runs on the observer connection; for m_list = 2 it reads zdylb2 of asset A2.
        return QueryValue(QStringLiteral("SELECT zdylb%1 FROM zcinfo WHERE zcbh = 'A%1'").arg(m_list), {},
                          QSqlDatabase::database(kObserver))
            .toString();
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterBasedataCommands(CommandTable::instance());
        const DbParams params = test::TestDatabase::connectionParams(m_database.name());
        // The observer uses the test database's host, port, user and database name, but a
        // connection of its own, so uncommitted writes of the window stay invisible to it.
        QSqlDatabase observer = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kObserver);
        observer.setHostName(params.host);
        observer.setPort(params.port);
        observer.setUserName(params.user);
        observer.setDatabaseName(params.database);
        QVERIFY2(observer.open(), qPrintable(observer.lastError().text()));
        RegisterEvents &events = RegisterEvents::instance();
        // Each signal is logged together with what the observer sees at that moment, so a later
        // comparison shows whether the write had been committed before the signal was emitted.
        connect(&events, &RegisterEvents::baseDataChanged, this,
                [this](const QString &table) { m_heard.append({"baseDataChanged", table, committedAsset()}); });
        connect(&events, &RegisterEvents::registerTextsRenamed, this,
                [this](const QString &table) { m_heard.append({"registerTextsRenamed", table, committedAsset()}); });
    }
    void init()
    {
        // Drops any trigger of this name before the reset and Fill, so a refusing trigger cannot
        // block the setup writes.
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS custom_list_refuses"));
        LUMORA_RESET_TEST_DATABASE(m_database);
        Fill();
        // Cleared after Fill, so only what the test itself causes is counted.
        m_heard.clear();
        m_list = 1;
    }
    void cleanupTestCase()
    {
        // The trigger is dropped only while the main connection is still open.
        if (Db::isOpen())
            Execute(QStringLiteral("DROP TRIGGER IF EXISTS custom_list_refuses"));
        QSqlDatabase::database(kObserver).close();
        QSqlDatabase::removeDatabase(kObserver);
        m_database.drop();
    }

    void theCommandOpensTheFirstList()
    {
        QStringList tabs;
        QStringList buttons;
        QString title;
        QStringList values;
        QString footer;
        // Runs inside the window's modal loop, reads the window, then triggers list 1's Close
        // button so that open() returns.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<Tfrmzdylbset *>(QApplication::activeModalWidget());
            QVERIFY(window);
            title = window->windowTitle();
            for (int i = 0; i < window->PageControl1->count(); ++i)
                tabs << window->PageControl1->tabText(i);
            for (const char *name : {"TBtnAdd_", "TBtnModify_", "TBtnDelete_", "TBtnExport_", "TBtnClose_"})
                buttons << window->toolButton(QString::fromLatin1(name), 1)->text();
            QCOMPARE(window->PageControl1->currentIndex(), 0);
            // The value column of the grid is 250 pixels wide; the exported sheet is checked for
            // the same width.
            QCOMPARE(window->grid(1)->view()->horizontalHeader()->sectionSize(0), 250);
            values = Values(*window, 1);
            footer = Footer(*window, 1);
            window->toolButton(QStringLiteral("TBtnClose_"), 1)->trigger();
        });
        // open returns a value that is set only when the request was handled.
        QVERIFY(CommandTable::instance().open(CustomListsRequest{}, {}).has_value());
        QCOMPARE(title, QStringLiteral("自定义列表设置"));
        QCOMPARE(tabs, (QStringList{"自定义列表一", "自定义列表二", "自定义列表三", "自定义列表四"}));
        QCOMPARE(buttons, (QStringList{"  新增  ", "  修改  ", "  删除  ", "  导出  ", "  关闭  "}));
        QCOMPARE(values, (QStringList{"甲1", "乙1"}));
        QCOMPARE(footer, QStringLiteral("共2条记录"));
    }

    void choosingATabReadsItsListAgain()
    {
        Tfrmzdylbset window;
        window.FormShow();
        // FormShow loads only the tab that is current, index 0, so list 3 is still empty.
        QVERIFY(Values(window, 3).isEmpty());
        window.PageControl1->setCurrentIndex(2);
        QCOMPARE(Values(window, 3), (QStringList{"甲3", "乙3"}));
        // The insert happens behind the window's back; leaving the tab and choosing it again is
        // what re-reads the list.
        Execute(QStringLiteral("INSERT INTO zdy3 (zdy3) VALUES ('丙3')"));
        window.PageControl1->setCurrentIndex(0);
        window.PageControl1->setCurrentIndex(2);
        QCOMPARE(Values(window, 3), (QStringList{"甲3", "乙3", "丙3"}));
        QCOMPARE(Footer(window, 3), QStringLiteral("共3条记录"));
    }

    void addStaysOpenForTheNextValue_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("duplicate");
        QTest::addColumn<QString>("fillIn");
        QTest::addColumn<QString>("quote");
        // Each row gives the list number, the dialog's object name, and the duplicate, empty and
        // quote refusals, whose texts differ from list to list.
        QTest::newRow("list 1") << 1 << "frmzdylb_1_add" << "自定义列表一字段名称重复，请检查！"
                                << "请填写自定义列表一字段名称！" << "自定义列表一字段名称中不能出现引号！";
        QTest::newRow("list 2") << 2 << "frmzdylb_2_add" << "自定义列表二字段名称重复，请检查！"
                                << "请填写自定义列表二字段名称！" << "自定义列表二字段名称中不能出现引号！";
        QTest::newRow("list 3") << 3 << "frmzdylb_3_add" << "自定义三字段名称重复，请检查！"
                                << "请填写自定义列表三字段名称！" << "自定义列表三字段名称中不能出现引号！";
        QTest::newRow("list 4") << 4 << "frmzdylb_4_add" << "自定义列表四字段名称重复，请检查！"
                                << "请填写自定义列表四字段名称！" << "自定义列表四字段名称中不能出现引号！";
    }
    void addStaysOpenForTheNextValue()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QFETCH(QString, duplicate);
        QFETCH(QString, fillIn);
        QFETCH(QString, quote);
        Tfrmzdylbset window;
        window.FormShow();
        // Tab indexes count from 0 and lists from 1, so list n is tab n - 1.
        window.PageControl1->setCurrentIndex(n - 1);
        MessagesRecorder messages;
        OnDialog([&](CustomListEntryDialog *dialog) {
            QCOMPARE(dialog->objectName(), name);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("新增"));
            QCOMPARE(dialog->Label1->text(), window.PageControl1->tabText(n - 1));
            QCOMPARE(dialog->Edtzdy->objectName(), QStringLiteral("Edtzdy") + QString::number(n));
            // Leading and trailing spaces are trimmed while the backslash is kept, so the stored
            // value is C:\丙.
            dialog->Edtzdy->setText(QStringLiteral(" C:\\丙 "));
            dialog->BtnSaveClick();
            QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
            QCOMPARE(messages.last().message.text, QStringLiteral("保存成功！"));
            // After a successful add the dialog stays open with the edit emptied, ready for the
            // next value.
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->Edtzdy->text().isEmpty());
            // The list behind shows the value and counts it at once.
            QCOMPARE(Values(window, n).last(), QStringLiteral("C:\\丙"));
            // Three records: the two from Fill plus the one just added.
            QCOMPARE(Footer(window, n), QStringLiteral("共3条记录"));
            // A duplicate of the stored 甲n, spaces only, and a quote: each is refused with caption
            // 提示 and leaves the typed text in the edit.
            for (const auto &[text, refusal] : {std::pair{QStringLiteral("甲") + QString::number(n), duplicate},
                                                {QStringLiteral("  "), fillIn},
                                                {QStringLiteral("丁'"), quote}}) {
                dialog->Edtzdy->setText(text);
                dialog->BtnSaveClick();
                QCOMPARE(messages.last().message.text, refusal);
                QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
                QCOMPARE(dialog->Edtzdy->text(), text);
            }
        });
        QVERIFY(window.toolButton(QStringLiteral("TBtnAdd_"), n));
        // Triggering Add opens the dialog modally; OnDialog's timer runs the checks and then
        // rejects it.
        window.toolButton(QStringLiteral("TBtnAdd_"), n)->trigger();
        // Four messages: one save and three refusals.
        QCOMPARE(messages.count(), 4);
        QCOMPARE(Values(window, n).size(), 3);
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zdy%1").arg(n)).toInt(), 3);
        // A single baseDataChanged for the one value added; the refusals emit nothing.
        QCOMPARE(m_heard.size(), 1);
        QCOMPARE(m_heard.first().signal, QStringLiteral("baseDataChanged"));
        QCOMPARE(m_heard.first().table, QStringLiteral("zdy") + QString::number(n));
    }

    // The rename and the assets in one commit; the list and the register follow after it.
    void aRenameReachesTheRegisterAfterTheCommit_data() { AddListColumn(); }
    void aRenameReachesTheRegisterAfterTheCommit()
    {
        QFETCH(int, n);
        // Lets committedAsset read asset An, the one holding list n's first value.
        m_list = n;
        Tfrmzdylbset window;
        window.FormShow();
        window.PageControl1->setCurrentIndex(n - 1);
        const QString old = QStringLiteral("甲") + QString::number(n);
        MessagesRecorder messages;
        // Modify edits the current row, which is the first value 甲n, so the edit is prefilled with
        // it; a successful rename closes the dialog.
        OnDialog([&](CustomListEntryDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("修改"));
            QCOMPARE(dialog->Edtzdy->text(), old);
            dialog->Edtzdy->setText(QStringLiteral("新值"));
            dialog->BtnSaveClick();
            QVERIFY(!dialog->isVisible());
        });
        window.toolButton(QStringLiteral("TBtnModify_"), n)->trigger();
        // Exactly one message: the rename's success.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("修改成功！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QCOMPARE(Values(window, n).first(), QStringLiteral("新值"));
        QCOMPARE(window.currentValue(n), QStringLiteral("新值"));
        QCOMPARE(m_heard.size(), 1);
        QCOMPARE(m_heard.first().signal, QStringLiteral("registerTextsRenamed"));
        QCOMPARE(m_heard.first().table, QStringLiteral("zdy") + QString::number(n));
        // When registerTextsRenamed arrives, the observer already sees 新值 in asset An, so the
        // rename of the asset was committed before the signal.
        QCOMPARE(m_heard.first().committed, QStringLiteral("新值"));
    }

    void anUnchangedEditRenamesNothing()
    {
        Tfrmzdylbset window;
        window.FormShow();
        MessagesRecorder messages;
        OnDialog([&](CustomListEntryDialog *dialog) {
            // After trimming, the text equals the stored 甲1; the success message still shows, but
            // no signal follows.
            dialog->Edtzdy->setText(QStringLiteral(" 甲1 "));
            dialog->BtnSaveClick();
        });
        // A double click on a data row edits it.
        emit window.grid(1)->rowDoubleClicked(0);
        // The double click reaches the same edit dialog as the Modify button.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("修改成功！")});
        QVERIFY(m_heard.isEmpty());
    }

    // A failed rename shows the error, keeps the dialog open and the list as stored.
    void aFailedRenameShowsNothingUnsaved()
    {
        // Makes updates of zdy1 fail with the text "refused".
        test::FailingTrigger refuse(QStringLiteral("zdy1"), test::RefusedWrite::Update, {}, QStringLiteral("refused"));
        Tfrmzdylbset window;
        window.FormShow();
        MessagesRecorder messages;
        OnDialog([&](CustomListEntryDialog *dialog) {
            dialog->Edtzdy->setText(QStringLiteral("新值"));
            dialog->BtnSaveClick();
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Edtzdy->text(), QStringLiteral("新值"));
        });
        window.toolButton(QStringLiteral("TBtnModify_"), 1)->trigger();
        // Only the error message; no success message follows it.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().message.text.contains(QStringLiteral("refused")));
        QCOMPARE(Values(window, 1), (QStringList{"甲1", "乙1"}));
        // The asset still holds the old value, so nothing of the rename was kept.
        QCOMPARE(QueryValue("SELECT zdylb1 FROM zcinfo WHERE zcbh = 'A1'").toString(), QStringLiteral("甲1"));
        QVERIFY(m_heard.isEmpty());
    }

    void deleteAsksAndLeavesTheAssets()
    {
        Tfrmzdylbset window;
        window.FormShow();
        window.PageControl1->setCurrentIndex(1);
        MessagesRecorder messages;
        // The first delete is answered No and keeps both rows; the second is answered Yes.
        messages.answerNext(QMessageBox::No);
        window.toolButton(QStringLiteral("TBtnDelete_"), 2)->trigger();
        // The question names the list and the current value, 甲2, the first row.
        QCOMPARE(messages.last().message.text, QStringLiteral("确实要删除自定义列表二〖甲2〗吗？"));
        QCOMPARE(Values(window, 2).size(), 2);
        messages.answerNext(QMessageBox::Yes);
        window.toolButton(QStringLiteral("TBtnDelete_"), 2)->trigger();
        QCOMPARE(Values(window, 2), QStringList{QStringLiteral("乙2")});
        QCOMPARE(Footer(window, 2), QStringLiteral("共1条记录"));
        // Deleting a list value leaves the assets that hold it unchanged.
        QCOMPARE(QueryValue("SELECT zdylb2 FROM zcinfo WHERE zcbh = 'A2'").toString(), QStringLiteral("甲2"));
        // One signal for the confirmed delete; the answer No caused none.
        QCOMPARE(m_heard.size(), 1);
        QCOMPARE(m_heard.first().table, QStringLiteral("zdy2"));
    }

    void anEmptyListRefusesAndOpensNothing_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const QStringList numerals = {"一", "二", "三", "四"};
        for (int n = 1; n <= 4; ++n) {
            const QString list = QStringLiteral("自定义列表") + numerals[n - 1];
            // The expected texts are built per list; list 1's delete refusal is worded differently
            // from the other three, and each is compared exactly.
            QTest::addRow("modify %d", n) << n << "TBtnModify_" << "表格内没有要修改的" + list + "数据！";
            QTest::addRow("delete %d", n) << n << "TBtnDelete_"
                                          << (n == 1 ? QStringLiteral("表格内没有要删除自定义列表一的数据！")
                                                     : "表格内没有要删除的" + list + "数据！");
            QTest::addRow("export %d", n) << n << "TBtnExport_" << "表格内没有要导出的" + list + "数据！";
        }
    }
    void anEmptyListRefusesAndOpensNothing()
    {
        QFETCH(int, n);
        QFETCH(QString, button);
        QFETCH(QString, message);
        // The list is emptied before the window opens, so it shows with no rows.
        Execute(QStringLiteral("DELETE FROM zdy%1").arg(n));
        Tfrmzdylbset window;
        window.FormShow();
        window.PageControl1->setCurrentIndex(n - 1);
        QCOMPARE(Footer(window, n), QStringLiteral("共0条记录"));
        MessagesRecorder messages;
        // DialogsRecorder counts file dialogs such as the export's; CountModals catches any other
        // modal widget.
        DialogsRecorder dialogs;
        int opened = 0;
        CountModals(&opened);
        window.toolButton(button, n)->trigger();
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(dialogs.count(), 0);
        // Lets the pending CountModals timer fire; with no modal widget active, it finds nothing
        // and opened stays 0.
        QTest::qWait(0);
        QCOMPARE(opened, 0);
    }

    // Enter in the edit saves (the default button); Esc closes the dialog and the window.
    void keys()
    {
        Tfrmzdylbset window;
        // Shown and exposed so that key clicks reach the widgets.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MessagesRecorder messages;
        OnDialog([&](CustomListEntryDialog *dialog) {
            dialog->Edtzdy->setFocus();
            dialog->Edtzdy->setText(QStringLiteral("丙1"));
            // Return triggers the dialog's default button, which saves and keeps the dialog open.
            QTest::keyClick(dialog->Edtzdy, Qt::Key_Return);
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("保存成功！")});
            QTest::keyClick(dialog->Edtzdy, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
        window.toolButton(QStringLiteral("TBtnAdd_"), 1)->trigger();
        QCOMPARE(Values(window, 1), (QStringList{"甲1", "乙1", "丙1"}));
        // Escape in the grid closes the window itself.
        QTest::keyClick(window.grid(1)->view(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void exportProposesTheListsCaption()
    {
        QVERIFY(m_dir.isValid());
        Tfrmzdylbset window;
        window.FormShow();
        window.PageControl1->setCurrentIndex(2);
        MessagesRecorder messages;
        // Answering No to "open it now?" keeps the file from being opened, which the empty url
        // record confirms.
        messages.setDefaultAnswer(QMessageBox::No);
        DialogsRecorder dialogs;
        const QString file = m_dir.filePath(QStringLiteral("list3.xlsx"));
        // The save dialog is answered with a path inside the temporary folder.
        dialogs.answerNext(file);
        test::UrlRecorder urls;
        window.toolButton(QStringLiteral("TBtnExport_"), 3)->trigger();
        QCOMPARE(dialogs.count(), 1);
        // The proposed path is the program folder's Excel subfolder plus the tab caption and
        // .xlsx.
        QCOMPARE(dialogs.last().dir, ProgramFolder() + QStringLiteral("Excel/自定义列表三.xlsx"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("数据导出成功！现在要打开查看吗？")});
        const test::XlsxSheetContent sheet = test::ReadXlsxSheet(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.columnCount, 1);
        // One header row plus the two values of list 3.
        QCOMPARE(sheet.rowCount, 3);
        QCOMPARE(sheet.row(0), QStringList{QStringLiteral("自定义列表三")});
        QCOMPARE(sheet.row(1), QStringList{QStringLiteral("甲3")});
        QCOMPARE(sheet.row(2), QStringList{QStringLiteral("乙3")});
        QVERIFY(sheet.cell(0, 0).style.bold);
        QVERIFY(sheet.cell(2, 0).style.thinBorders);
        QCOMPARE(sheet.columnPixels.value(0), 250);
        QVERIFY(urls.opened.isEmpty());
    }
};

QTEST_MAIN(TestZdylbsetWindow)
#include "tst_zdylbsetwindow.moc"
