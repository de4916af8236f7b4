// The lend records list on the real database: the overdue filter by the held clock, delete, the
// hand-over of one lend to the return dialog, modify through the lend entry's request, the list
// print and the export read back by LibreOffice.
#include "assetrequests.h"
#include "commandtable.h"
#include "datagrid.h"
#include "dateedit.h"
#include "datetext.h"
#include "db.h"
#include "dialogs.h"
#include "fixedclock.h"
#include "lendchecks.h"
#include "lendrecords.h"
#include "lendsave.h"
#include "messages.h"
#include "movementfixture.h"
#include "movementrequests.h"
#include "movementscommands.h"
#include "optionaldateedit.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "scratchdb.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_hirehistory.h"
#include "tfrmzcgl_zcjc_info.h"
#include "urlrecorder.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Collects the ids the window's model lists, as a set so that row order does not matter.
QSet<qint64> ListedIds(const Tfrmzcgl_zcjc_info &window)
{
    QSet<qint64> ids;
    for (int row = 0; row < window.model()->rowCount(); ++row)
        ids.insert(window.model()->rowId(row));
    return ids;
}

} // namespace

class TestLendRecordsWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Holds the scratch file created once in initTestCase; each test connects to it again.
    QTemporaryDir m_folder;
    // Ids of the four lends inserted in init. They are named by their due date as seen from
    // 2026-12-14: none given, empty text, the day before, and that day itself.
    qint64 m_none = 0;
    qint64 m_empty = 0;
    qint64 m_yesterday = 0;
    qint64 m_today = 0;

    // QCOMPARE returns only from this helper on failure, so a caller goes on after a failed
    // connection unless it checks.
    void connectScratch() { QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected); }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterMovementsCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
        QString error;
        // The scratch file is made once for the whole case; a failure stops every test with the
        // error text.
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        connectScratch();
        // ZC001 gets lends of 1 and 2, with one having no due date and one with empty text. ZC002
        // gets two lends of 1, due 2026-12-13 and 2026-12-14. Numbers run JC202612010001 to 0004.
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"));
        m_none = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        m_empty = test::InsertLend(QStringLiteral("ZC001"), 2, QStringLiteral("JC202612010002"),
                                   QStringLiteral(""));
        m_yesterday = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010003"),
                                       QStringLiteral("2026-12-13"));
        m_today = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010004"),
                                   QStringLiteral("2026-12-14"));
    }
    void cleanupTestCase()
    {
        DisconnectTempDb();
        m_database.drop();
    }

    void theCommandOpensTheList()
    {
        QString title;
        int rows = -1;
        // Registered before the request is opened; it reads the title and row count while the list
        // is open.
        test::OnModal<Tfrmzcgl_zcjc_info>([&](Tfrmzcgl_zcjc_info *window) {
            title = window->windowTitle();
            rows = window->model()->rowCount();
        });
        QVERIFY(CommandTable::instance().open(LendRecordsRequest{}, {}).has_value());
        QCOMPARE(title, QStringLiteral("资产借出情况查询"));
        // All four lends from init are listed.
        QCOMPARE(rows, 4);
    }

    void overdueByTheHeldClock()
    {
        // The clock is held on the due date of m_today, which makes m_yesterday one day late.
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        Tfrmzcgl_zcjc_info window;
        window.show();
        MessagesRecorder messages;
        QVERIFY(window.runCommand(QStringLiteral("TBtnGuoqi")));
        QVERIFY(messages.isEmpty());
        // Empty text is overdue, no value is not, due today is not.
        QCOMPARE(ListedIds(window), (QSet<qint64>{m_empty, m_yesterday}));

        // A day on, today's lend is overdue too.
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        // The same command run again reads the moved clock, not the date it first used.
        QVERIFY(window.runCommand(QStringLiteral("TBtnGuoqi")));
        QCOMPARE(ListedIds(window), (QSet<qint64>{m_empty, m_yesterday, m_today}));

        // None overdue: said, and the list keeps what it showed.
        Execute(QStringLiteral("UPDATE zc_jc SET nhrq = '2027-01-01'"));
        QVERIFY(window.runCommand(QStringLiteral("TBtnGuoqi")));
        QCOMPARE(messages.texts(), QStringList{LendRecords::NoOverdue().text});
        // The filter is refused, and the three rows from the previous filter stay listed.
        QCOMPARE(window.model()->rowCount(), 3);
        QVERIFY(window.runCommand(QStringLiteral("TBtnRefresh")));
        // Refresh brings back all four lends.
        QCOMPARE(window.model()->rowCount(), 4);
    }

    void deleteAsksAndRemovesExactlyTheRow()
    {
        Tfrmzcgl_zcjc_info window;
        window.show();
        // goToId makes m_empty the current row, and the delete acts on that row.
        QVERIFY(window.grid()->goToId(m_empty));
        MessagesRecorder messages;
        QVERIFY(window.runCommand(QStringLiteral("TBtnDelete")));
        // The question names the asset and its lend date. The recorder answers it, and the counts
        // below show the delete went through.
        QCOMPARE(messages.texts().value(0),
                 QStringLiteral("确实要删除资产【电脑】在〖2026-12-01〗的这条借出记录吗？"));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc")), 3);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id = %1").arg(m_empty)), 0);
        QCOMPARE(ListedIds(window), (QSet<qint64>{m_none, m_yesterday, m_today}));
        // Deleting a lend writes no return.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh")), 0);
    }

    void handOverCarriesTheOneLendToTheReturn()
    {
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        // A stale basket row under the number the hand-over takes is cleared first.
        Execute(
            QStringLiteral("INSERT INTO tempzcgh (id, zcbh, gh_id) VALUES (999, 'OLD', 'GH202612140001')"),
            {}, TempDb());
        Tfrmzcgl_zcjc_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_yesterday));
        QList<qint64> basket;
        bool boxReadOnly = false;
        MessagesRecorder messages;
        test::OnModal<Tfrmzcgl_zcgh>([&](Tfrmzcgl_zcgh *dialog) {
            for (int row = 0; row < dialog->basketModel()->rowCount(); ++row)
                basket << dialog->basketModel()->rowId(row);
            // True only when the asset box is read-only and both its search and view buttons are
            // disabled.
            boxReadOnly = dialog->Edtzcbh->isReadOnly() && !dialog->Btnsearch->isEnabled() &&
                          !dialog->Btnviewinfo->isEnabled();
            dialog->Edtzxr->setText(QStringLiteral("赵六"));
            dialog->BtnSaveClick();
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnReturn")));
        // The return's basket holds exactly the one lend that was current.
        QCOMPARE(basket, QList<qint64>{m_yesterday});
        QVERIFY(boxReadOnly);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("资产归还登记成功！")});
        // The return is saved under that number for ZC002, despite the stale row.
        QCOMPARE(test::Count(QStringLiteral(
                     "SELECT COUNT(*) FROM zc_gh WHERE gh_id = 'GH202612140001' AND zcbh = 'ZC002'")),
                 1);
        // The list shows every remaining lend again.
        QCOMPARE(ListedIds(window), (QSet<qint64>{m_none, m_empty, m_today}));
        // Connects to the scratch database again; the basket, stale row included, is then empty.
        connectScratch();
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM tempzcgh"), TempDb()), 0);
    }

    void modifyEditsTheCurrentRecord()
    {
        Tfrmzcgl_zcjc_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_yesterday));
        QString title;
        test::OnModal<Tfrmzcgl_zcjc>([&](Tfrmzcgl_zcjc *dialog) {
            title = dialog->windowTitle();
            QCOMPARE(dialog->Edtzcbh->text(), QStringLiteral("ZC002"));
            QCOMPARE(dialog->lendNumber(), QStringLiteral("JC202612010003"));
        });
        // A double-click on a row is the modify.
        emit window.grid()->rowDoubleClicked(window.grid()->currentRow());
        QCOMPARE(title, QStringLiteral("资产借出记录修改"));
    }

    // The modify loads the current record, writes that one row by its `id` (an identical lend of
    // the same asset stays as it was) and the list shows the change; a record gone meanwhile is
    // refused and nothing is written.
    void modifySavesTheRowByItsId_data()
    {
        QTest::addColumn<bool>("goneBeforeSave");
        QTest::newRow("saved") << false;
        QTest::newRow("deleted meanwhile") << true;
    }

    void modifySavesTheRowByItsId()
    {
        QFETCH(bool, goneBeforeSave);
        // A twin of m_yesterday with the same asset, number and due date. Only the id tells them
        // apart, so a save keyed on anything else would touch both.
        const qint64 twin = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010003"),
                                             QStringLiteral("2026-12-13"));
        Tfrmzcgl_zcjc_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_yesterday));
        QStringList loaded;
        MessagesRecorder messages;
        test::OnModal<Tfrmzcgl_zcjc>([&](Tfrmzcgl_zcjc *dialog) {
            // The loaded values are the window's view of the row; the expectations show what
            // InsertLend stores by default.
            loaded << dialog->Edtzcbh->text() << dialog->Edtzcmc->text() << dialog->Edtzcsl->text()
                   << DateText(dialog->fields.DTjcrq->date()) << dialog->fields.Edtjcr->text()
                   << dialog->fields.Edtjybm->text() << dialog->fields.Edtjyr->text()
                   << dialog->fields.Edtjysl->text() << dialog->fields.Edtpzr->text()
                   << DateText(dialog->fields.DTnhrq->date()) << dialog->fields.Edtbz->text()
                   << dialog->lendNumber();
            dialog->fields.Edtjyr->setText(QStringLiteral("赵六"));
            dialog->fields.DTnhrq->setDateText(QStringLiteral("2026-12-20"));
            // The record is removed between loading and saving, while the dialog is still open.
            if (goneBeforeSave)
                Execute(QStringLiteral("DELETE FROM zc_jc WHERE id = ?"), {m_yesterday});
            dialog->BtnSaveClick();
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnModify")));
        QCOMPARE(loaded, (QStringList{"ZC002", "打印机", "5", "2026-12-01", "张三", "财务部", "李四", "1",
                                      "王五", "2026-12-13", "备注", "JC202612010003"}));

        // %1 takes the id, then %2 and %3 take jyr and nhrq, in the order the arg calls fill them.
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id = %1 AND jyr = '%2' AND "
                                              "nhrq = '%3'");
        // In both cases the twin keeps 李四 and 2026-12-13.
        QCOMPARE(test::Count(stored.arg(twin).arg("李四", "2026-12-13")), 1);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE jyr = '赵六'")),
                 goneBeforeSave ? 0 : 1);
        if (goneBeforeSave) {
            QCOMPARE(messages.texts(), QStringList{ModifiedLendGone().message.text});
            // Four rows remain: the four from init plus the twin, less the deleted m_yesterday.
            QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc")), 4);
            return;
        }
        QCOMPARE(messages.texts(), QStringList{LendSave::ModifiedText()});
        QCOMPARE(test::Count(stored.arg(m_yesterday).arg("赵六", "2026-12-20")), 1);
        // The list stays on the modified row and shows its new values.
        QCOMPARE(window.grid()->currentId(), m_yesterday);
        QCOMPARE(window.currentText(QStringLiteral("jyr")), QStringLiteral("赵六"));
        QCOMPARE(window.currentText(QStringLiteral("nhrq")), QStringLiteral("2026-12-20"));
    }

    void historyOfOneAsset()
    {
        QString caption;
        QStringList footer;
        test::OnModal<Tfrmzcgl_zcjc_hirehistory>([&](Tfrmzcgl_zcjc_hirehistory *window) {
            caption = window->windowTitle();
            for (int column = 0; column < 10; ++column)
                footer << window->grid()->footerText(column);
        });
        QVERIFY(CommandTable::instance().open(LendHistoryRequest{QStringLiteral("ZC001")}, {}).has_value());
        QCOMPARE(caption, QStringLiteral("资产编号：ZC001 的借出记录"));
        // Two lends of 1 and 2: the count beside the label's column, the quantity summed.
        QCOMPARE(footer.value(0), QStringLiteral("合计："));
        QCOMPARE(footer.value(1), QStringLiteral("2"));
        QCOMPARE(footer.value(9), QStringLiteral("3"));
    }

    void emptyListRefusesBeforeTheRight_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("modify") << "TBtnModify"
                                << "表格内没有要修改的资产借出情况数据！";
        QTest::newRow("return") << "TBtnReturn"
                                << "表格内没有要准备归还的借出资产数据！";
        QTest::newRow("delete") << "TBtnDelete"
                                << "表格内没有要删除的资产借出情况数据！";
        QTest::newRow("print") << "pop_print_zcjcpz"
                               << "表格内没有要打印的资产借出情况数据！";
        QTest::newRow("export") << "TBtnExport"
                                << "没有要导出的资产借出情况数据！";
    }
    void emptyListRefusesBeforeTheRight()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        // The list is emptied and the rights to modify, return and delete are removed. The
        // expected text is the empty-list one, so emptiness must be checked before rights.
        Execute(QStringLiteral("DELETE FROM zc_jc"));
        Execute(QStringLiteral(
            "UPDATE operator SET zcgl_zcjc_info_edit = 0, zcgl_zcgh = 0, zcgl_zcjc_info_del = 0"));
        Tfrmzcgl_zcjc_info window;
        window.show();
        MessagesRecorder messages;
        // Print commands are menu items; if runMenuItem does not find the name, it is run as a
        // toolbar command.
        if (!window.runMenuItem(command))
            window.runCommand(command);
        QCOMPARE(messages.texts(), QStringList{message});
    }

    // Alt+P opens the print menu as a click on "打印(&P)" does.
    void altPOpensThePrintMenu()
    {
        Tfrmzcgl_zcjc_info window;
        window.show();
        // The window must be active for the Alt shortcut to reach it.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString shown;
        // Queued before the key click, so it runs once the menu is open. It records the actions of
        // the active popup and closes it so that the key click returns.
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    shown += action->text() + u'|';
                menu->close();
            }
        });
        QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
        QVERIFY2(shown.contains(u"打印资产借出报表"), qPrintable(shown));
    }

    void listReportCarriesTheCompanyLine()
    {
        Execute(QStringLiteral("UPDATE baseset SET gs_name = '某某单位'"));
        Tfrmzcgl_zcjc_info window;
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        QVERIFY(window.runMenuItem(QStringLiteral("pop_print_zcjcinfo")));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The text and each expected string are normalized to the same compatibility form before
        // comparing.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        // The quantity total is 1 + 2 + 1 + 1 = 5 over the four lends.
        for (const QString expected :
             {"制表单位：某某单位", "资产借出情况表", "电脑", "打印机", "借用数量合计：5"})
            QVERIFY2(text.contains(QString(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
    }

    void exportReadBackBySoffice()
    {
        // Hides every column but four, so the export has exactly those four.
        Execute(
            QStringLiteral("UPDATE fieldshow SET is_show = 0 WHERE table_name = 'zcjc' AND field_name NOT IN "
                           "('zcbh', 'zcmc', 'jysl', 'nhrq')"));
        Tfrmzcgl_zcjc_info window;
        window.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("lends.xlsx");
        DialogsRecorder dialogs;
        // The file dialog is answered with this path, and the dialog's proposed path is checked
        // below.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        // Yes to the export question, then No to opening the file.
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::No);
        // Records any request to open the exported file, instead of opening it.
        test::UrlRecorder urls;
        QVERIFY(window.runCommand(QStringLiteral("TBtnExport")));
        QCOMPARE(messages.texts(), (QStringList{"确实要导出资产借出情况数据到EXCEL文件吗？",
                                                "数据导出成功！现在要打开查看吗？"}));
        QVERIFY(dialogs.last().dir.endsWith("Excel/资产借出情况.xlsx"));

        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // A separate profile inside the temporary folder keeps the conversion away from any
        // profile of the user's own.
        process.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                                "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                                dir.path(), file});
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath("lends.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // A header and four rows. The ZC001 lend without a due date exports an empty last cell.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.value(0).trimmed(), QString("资产编号,资产名称,借用数量,拟还日期"));
        QCOMPARE(lines.value(1).trimmed(), QString("ZC001,电脑,1,"));
        QCOMPARE(lines.value(3).trimmed(), QString("ZC002,打印机,1,2026-12-13"));
    }
};

QTEST_MAIN(TestLendRecordsWindow)
#include "tst_lendrecordswindow.moc"
