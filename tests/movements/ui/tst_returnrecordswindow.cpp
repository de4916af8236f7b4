// The return records list: the command opens it, delete asks about the current return and takes
// back no lend, the search dialog narrows the list or refuses an operator without a quantity, and
// the list report carries the prefixed company line.
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "movementscommands.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzcgl_zcgh_info.h"
#include "tfrmzcgl_zcgh_search.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace lumora;

namespace {

// Checks the return records window against a freshly reset test database. init seeds two
// registered assets and three return rows, and one of those rows names an asset code that zcinfo
// never receives. Each test then drives the window through its opening command, its toolbar
// commands, its search dialog or a print menu item. Numbers reads the gh_id column of the window's
// model in row order, so list contents are compared as ordered return numbers. Modal dialogs are
// answered through OnModal callbacks armed before the call that opens them, and the recorders
// capture messages and report previews.
QStringList Numbers(const Tfrmzcgl_zcgh_info &window)
{
    QStringList numbers;
    // Looking the column up by name keeps the helper independent of the column order of the
    // window's query.
    const int column = window.model()->columnOf(QStringLiteral("gh_id"));
    for (int row = 0; row < window.model()->rowCount(); ++row)
        numbers << window.model()->text(row, column);
    return numbers;
}

} // namespace

class TestReturnRecordsWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        // The database is created once per run, and the movements commands are registered so that
        // CommandTable can open the windows. Report templates are read from the source tree's
        // report folder.
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterMovementsCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        // Each test starts from the reset database, so the deletions and searches of one test do
        // not carry into the next.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, sybm) VALUES ('ZC001', '电脑', '办公室'), "
                               "('ZC002', '打印机', '办公室')"));
        // The third return names asset code GONE, which has no zcinfo row; theCommandOpensTheList
        // expects it to be left out of the list.
        Execute(QStringLiteral("INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, "
                               "zxpzr, bz, gh_id) VALUES "
                               "('ZC001', '2026-12-01', '张三', '财务部', '李四', 1, '王五', '', "
                               "'2026-12-10', '赵六', '', '', 'GH202612100001'), "
                               "('ZC002', '2026-12-01', '张三', '财务部', '李四', 2, '王五', NULL, "
                               "'2026-12-11', '赵六六', '', '', "
                               "'GH202612110001'), "
                               "('GONE', '2026-12-01', '张三', '财务部', '李四', 3, '王五', '', "
                               "'2026-12-12', '孙', '', '', 'GH202612120001')"));
    }
    void cleanupTestCase() { m_database.drop(); }

    void theCommandOpensTheList()
    {
        QStringList numbers;
        // The callback is armed before open, so the checks run while the modal window is up;
        // numbers is compared after open returns.
        test::OnModal<Tfrmzcgl_zcgh_info>([&](Tfrmzcgl_zcgh_info *window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("资产归还情况查询"));
            numbers = Numbers(*window);
        });
        QVERIFY(CommandTable::instance().open(ReturnRecordsRequest{}, {}).has_value());
        // The return of an asset no longer registered is not listed.
        QCOMPARE(numbers, (QStringList{"GH202612100001", "GH202612110001"}));
    }

    void deleteAsksAndTakesBackNoLend()
    {
        Tfrmzcgl_zcgh_info window;
        window.show();
        // goToId finds the row by the zc_gh id, so the delete acts on the ZC001 return whatever
        // the grid's order.
        QVERIFY(window.grid()->goToId(QueryValue("SELECT id FROM zc_gh WHERE zcbh = 'ZC001'").toLongLong()));
        // The recorder starts after the window is built, so its first text is the delete
        // confirmation, naming the asset and its return date.
        MessagesRecorder messages;
        QVERIFY(window.runCommand(QStringLiteral("TBtnDelete")));
        QCOMPARE(messages.texts().value(0),
                 QStringLiteral("确实要删除资产【电脑】在归还日期〖2026-12-10〗的这条归还记录吗？"));
        QCOMPARE(Numbers(window), QStringList{"GH202612110001"});
        // zc_jc starts empty, so a zero count shows the delete recreated no lend.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_jc").toInt(), 0);
    }

    void searchNarrowsOrRefuses()
    {
        Tfrmzcgl_zcgh_info window;
        window.show();
        MessagesRecorder messages;
        // Both searches run in one modal session: the refused one must leave the dialog open, and
        // the accepted one closes it so runCommand can return.
        test::OnModal<Tfrmzcgl_zcgh_search>([&](Tfrmzcgl_zcgh_search *search) {
            // An operator without a quantity: said, nothing searched, the dialog stays.
            search->Cmbjysl_tj->setCurrentText(QStringLiteral(">="));
            search->Edtjysl->clear();
            search->SearchBtnClick();
            QCOMPARE(messages.texts(), QStringList{"请输入借用数量！"});
            QVERIFY(search->isVisible());
            // The operator combo is set back to its first entry, so the second search passes the
            // quantity check with the box still empty.
            search->Cmbjysl_tj->setCurrentIndex(0);
            search->Opt2->setChecked(true);
            // Edtzxr is fetched by object name through control, unlike the combo and the quantity
            // box, which are public members.
            search->control<QLineEdit>(QStringLiteral("Edtzxr"))->setText(QStringLiteral("赵六"));
            search->SearchBtnClick();
            QVERIFY(!search->isVisible());
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnSearch")));
        // The second return's zxr begins with the typed text, so getting only the first number
        // back shows the zxr condition does not match by prefix.
        QCOMPARE(Numbers(window), QStringList{"GH202612100001"});
        // Refresh drops the search condition: both registered returns come back, and the GONE row
        // stays out.
        QVERIFY(window.runCommand(QStringLiteral("TBtnRefresh")));
        QCOMPARE(Numbers(window).size(), 2);
    }

    void listReportCarriesTheCompanyLine()
    {
        // gs_name is set before the window opens, so the report has a known company name to check.
        Execute(QStringLiteral("UPDATE baseset SET gs_name = '某某单位'"));
        Tfrmzcgl_zcgh_info window;
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        QVERIFY(window.runMenuItem(QStringLiteral("pop_print_zcghinfo")));
        // Any message raised while printing fails the test, and the recorded texts become the
        // failure detail.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        // Without the text tool the PDF cannot be read, so the test skips only after the preview
        // count has passed.
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Both the extracted text and each expected literal are NFKC-normalized, so compatibility
        // forms produced by extraction still compare equal.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        for (const QString expected : {"制表单位：某某单位", "资产归还情况表", "赵六六", "2026-12-11"})
            QVERIFY2(text.contains(QString(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
    }
};

QTEST_MAIN(TestReturnRecordsWindow)
#include "tst_returnrecordswindow.moc"
