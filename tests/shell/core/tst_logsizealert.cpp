// The login log reminder: shown only when the log holds more rows than the limit.
#include "db.h"
#include "logsizealert.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

// The database is created once for the class and reset before each slot, so fillLog always starts
// counting from an empty log.
class TestLogSizeAlert : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // Inserts the rows one statement at a time, all with the same operator and time. Only the
    // number of rows matters to the reminder.
    void fillLog(int rows)
    {
        for (int i = 0; i < rows; ++i)
            Execute("INSERT INTO rizhi (login_name, in_time) VALUES ('系统管理员', '2026-01-01 08:00:00')");
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The reminder shows only when it is switched on and the row count is strictly above the
    // limit. Ten rows with a limit of 10 show nothing, and eleven do. A limit of 0 shows it as
    // soon as there is one row.
    void rule_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("shown");
        QTest::newRow("exactly the limit") << true << 10 << 10 << false;
        QTest::newRow("one more") << true << 11 << 10 << true;
        QTest::newRow("below") << true << 0 << 10 << false;
        QTest::newRow("switched off") << false << 500 << 10 << false;
        QTest::newRow("limit 0, one row") << true << 1 << 0 << true;
    }

    void rule()
    {
        QFETCH(bool, on);
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(bool, shown);
        QCOMPARE(LogSizeAlert(on, rows, limit).has_value(), shown);
    }

    void readsTheLimitAndCountsTheLog()
    {
        // Switches the reminder on and sets the limit to 3 in baseset. CheckLogSizeAlert then uses
        // both these settings together with the row count of rizhi.
        Execute("UPDATE baseset SET rz_alert = 1, rz_alert_num = 3");
        fillLog(3);
        QVERIFY(!CheckLogSizeAlert());
        fillLog(1);
        // Four rows against a limit of 3 give a warning whose text includes both numbers.
        const std::optional<MessageText> alert = CheckLogSizeAlert();
        QVERIFY(alert);
        QCOMPARE(alert->caption, QString("提醒"));
        QCOMPARE(alert->icon, MessageIcon::Warning);
        QCOMPARE(alert->text,
                 QString("系统日志记录数现在：4条，已超过预设的报警值：3条！\n\n请注意及时清理。"));

        // Switching the reminder off hides it even though the log still holds 4 rows, above the
        // limit.
        Execute("UPDATE baseset SET rz_alert = 0");
        QVERIFY(!CheckLogSizeAlert());
    }
};

QTEST_GUILESS_MAIN(TestLogSizeAlert)
#include "tst_logsizealert.moc"
