// The system log viewer's print: its messages in order, no right asked, the delivered rzinfo
// template with the company line and the count, and the rows as the grid holds them.
#include "datagrid.h"
#include "db.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportfixtures.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmrzinfo.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lumora;
using lumora::test::AllTexts;

namespace {

// Adds one rizhi row with bz set to 'PC'. An omitted outTime is stored as the empty string, not as
// null.
void addLogin(const QString &name, const QString &inTime, const QString &outTime = "")
{
    Execute("insert into rizhi (login_name, in_time, out_time, bz) values (?, ?, ?, 'PC')", {name, inTime, outTime});
}

// The trailing slash lets callers append a file name directly, as the template test does with
// "rzinfo.rmf".
QString DeliveredReportFolder()
{
    return test::TestDatabase::sourceDir() + "/report/";
}

} // namespace

class TestLogViewerPrint : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // The database is created once for the whole test case; init resets it before each test
    // function.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }

    void init()
    {
        // Resetting before each test keeps one test's logins out of another test's row counts.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // The delivered templates are the default; emptyListComesBeforeTheTemplate points the
        // folder at an empty directory instead.
        SetReportFolder(DeliveredReportFolder());
        // An operator without a single right: the window's right covers the print.
        Execute("insert into operator (czy, pass) values ('值班员', '')");
        // The session runs as the operator inserted just above, who has no right rows. The print
        // must still go through.
        Session::instance().CurrentOperator = "值班员";
    }

    // Restores the default folder so a test's own folder does not carry over to the next test.
    void cleanup() { SetReportFolder({}); }

    // The empty-list check comes before the template lookup. With no rows and no template, only
    // the empty-list message appears. Once one row is loaded, the missing rzinfo.rmf warning takes
    // its place. Neither case reaches the preview.
    void emptyListComesBeforeTheTemplate()
    {
        QTemporaryDir empty;
        // An empty temporary folder holds no rzinfo.rmf, so the template lookup must fail.
        SetReportFolder(empty.path());
        // The fixed clock makes the window's current day match the day of the inserted logins.
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        Tfrmrzinfo window;
        window.show();
        QCOMPARE(window.listRowCount(), 0);
        window.TBtnPrint->click();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("提示"));
        QCOMPARE(messages.last().message.text, QString("表格内没有要打印的日志信息数据！"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Information);

        addLogin("张三", "2024-03-15 08:00:00");
        // LoadLogList re-reads the table. Without it the grid would still hold zero rows, and the
        // print would repeat the empty-list message.
        window.LoadLogList();
        window.TBtnPrint->click();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().message.caption, QString("报表文件丢失"));
        QCOMPARE(messages.last().message.text, QString("找不到报表文件“rzinfo.rmf”，重新安装软件可能会解决问题。"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QVERIFY(preview.shown().isEmpty());
    }

    void printsTheListAsTheGridHoldsIt()
    {
        Execute("update baseset set gs_name = '第一分厂'");
        // Of the four logins, one falls on the previous day. The window lists the other three,
        // newest in_time first: the 10:00, 09:00 and 08:00 logins.
        addLogin("张三", "2024-03-15 08:00:00", "2024-03-15 12:00:00");
        addLogin("李四", "2024-03-15 09:00:00");
        addLogin("王五", "2024-03-14 09:00:00");
        addLogin("赵六", "2024-03-15 10:00:00");
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        Tfrmrzinfo window;
        window.show();
        QCOMPARE(window.listRowCount(), 3); // today's logins, newest first
        window.TBtnPrint->click();
        // No message at all: the operator without rights still prints.
        QVERIFY(messages.isEmpty());
        QCOMPARE(preview.shown().size(), 1);
        const ReportDocument &document = preview.shown().first().document;
        QCOMPARE(preview.shown().first().title, QString("系统日志"));
        const ReportTemplate &report = document.reportTemplate();
        QCOMPARE(report.object("Meo_Name")->text, QString("制表单位：第一分厂"));
        // Meo_hj holds the row count after three leading spaces, so three rows give "   3".
        QCOMPARE(report.object("Meo_hj")->text, QString("   3"));
        const QStringList texts = AllTexts(document);
        for (const char *expected : {"系统日志", "制表单位：第一分厂", "第1页 共1页", "日志数据共：", "   3"})
            QVERIFY2(texts.contains(expected), expected);
        // Keeps only the three current-day names, in the order the document yields its texts. That
        // order is the printed row order.
        auto rowsPrinted = [&](const ReportDocument &printed) {
            QStringList names;
            for (const QString &text : AllTexts(printed)) {
                if (QStringList({"张三", "李四", "赵六"}).contains(text))
                    names << text;
            }
            return names;
        };
        QCOMPARE(rowsPrinted(document), QStringList({"赵六", "李四", "张三"}));
        // The one closed login's out_time appears in the print as stored.
        QVERIFY(texts.contains("2024-03-15 12:00:00"));

        // A title click sorts the loaded rows; the print follows the grid.
        window.DBGridEh1->view()->sortByColumn(1, Qt::AscendingOrder);
        // The second print adds a second preview. Its ascending order, 08:00 first, shows the
        // print reads the view's order rather than the query's order.
        window.TBtnPrint->click();
        QCOMPARE(preview.shown().size(), 2);
        QCOMPARE(rowsPrinted(preview.shown().last().document), QStringList({"张三", "李四", "赵六"}));
    }

    void printsEveryRowOfALongListOnItsPages()
    {
        // 120 logins one minute apart from 08:00. i / 60 + 8 gives the hour and i % 60 the minute,
        // so i = 61 gives 09:01. All fall before the fixed 10:00 on the same day.
        for (int i = 0; i < 120; ++i)
            addLogin("张三", QString("2024-03-15 %1:%2:00").arg(i / 60 + 8, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')));
        test::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        Tfrmrzinfo window;
        window.show();
        window.TBtnPrint->click();
        QCOMPARE(preview.shown().size(), 1);
        const ReportDocument &document = preview.shown().first().document;
        QVERIFY(document.pageCount() >= 3);
        // The count uses the same three-space padding: "   120".
        QCOMPARE(document.reportTemplate().object("Meo_hj")->text, QString("   120"));
        int rows = 0;
        for (const QString &text : AllTexts(document))
            rows += text == "张三";
        QCOMPARE(rows, 120);
        // The footer of the last page uses the page count twice, through the single %1
        // placeholder.
        const QString last = QString("第%1页 共%1页").arg(document.pageCount());
        // pageTexts is zero-based, hence pageCount() - 1.
        QVERIFY(document.pageTexts(document.pageCount() - 1).contains(last));
    }

    void deliveredTemplateDeclaresWhatThePrintHandsIt()
    {
        // Checks the template file on its own, without opening the window.
        const ReportTemplate report = LoadReportTemplate(DeliveredReportFolder() + "rzinfo.rmf");
        const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
        QVERIFY(source);
        // The list's fields, all of which the grid's model carries.
        QueryRowsModel model;
        addLogin("张三", "2024-03-15 08:00:00");
        model.setQuery("select * from rizhi");
        // columnOf gives a negative value for a column the query does not return. Every declared
        // field must therefore be a rizhi column.
        for (const QString &field : source->fields)
            QVERIFY2(model.columnOf(field) >= 0, qPrintable(field));
        QCOMPARE(source->fields, QStringList({"login_name", "in_time", "out_time"}));
        QCOMPARE(report.declaration.texts, QStringList({"Meo_Name", "Meo_hj"}));
        for (const QString &text : report.declaration.texts)
            QVERIFY(report.hasObject(text));
        // The log list has no factory copy to restore.
        QVERIFY(!QFile::exists(DeliveredReportFolder() + "BackReport/rzinfo.rmf"));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestLogViewerPrint)
#include "tst_logviewerprint.moc"
