// The login log as the viewer reads and purges it: the periods of the period box, the bounds of
// a day, the operator filter, the list's statement and the purges.
#include "db.h"
#include "loginlogquery.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Stores one login with an empty out_time and a bz of the login time plus " PC". The name and the
// time go in as bound values, so a name with a quote, such as o'neil, is stored exactly as
// written.
void addLogin(const QString &name, const QString &inTime)
{
    Execute("insert into rizhi (login_name, in_time, out_time, bz) values (?, ?, '', ?)",
            {name, inTime, inTime + " PC"});
}

// Keeps only each row's in_time, in the order load returned the rows. Comparing these lists checks
// both which rows came back and that the newest comes first.
QStringList loginTimes(const QList<LoginLogRow> &rows)
{
    QStringList result;
    for (const LoginLogRow &row : rows)
        result.append(row.inTime);
    return result;
}

// Counts every rizhi row with no date or name filter, so it also sees rows that a load over a
// range would leave out.
int logCount()
{
    return QueryValue("select count(*) from rizhi").toInt();
}

} // namespace

// The database is created once for the class and dropped at the end. Every slot that reads or
// writes rows starts from a fresh reset.
class TestLoginLog : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // The period rules read no rows; re-seeding for each of their cases only costs time.
        static const QStringList pure{"periods", "periodNamesFollowTheEnumeration", "keepPeriods",
                                      "listConditionBindsTheDaysAndTheTrimmedName"};
        // The check uses only the bare slot name, so every data row of periods and keepPeriods
        // skips the reset too. Only add a slot here if it never touches rows; otherwise it would
        // see rows left over from the slot before it.
        if (!pure.contains(QString::fromLatin1(QTest::currentTestFunction())))
            LUMORA_RESET_TEST_DATABASE(m_database);
    }
    void cleanupTestCase() { m_database.drop(); }

    // Each row gives a LogPeriod as an int, the day used as today, and the first and last days the
    // period should cover, both included.
    void periods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate day(2024, 3, 15);
        QTest::newRow("today") << int(LogPeriod::Today) << day << day << day;
        // Yesterday from 1 March 2024 crosses the month end into the leap day, 29 February.
        QTest::newRow("yesterday over a month end")
            << int(LogPeriod::Yesterday) << QDate(2024, 3, 1) << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("day before yesterday")
            << int(LogPeriod::DayBeforeYesterday) << day << QDate(2024, 3, 13) << QDate(2024, 3, 13);
        // LastWeek starts seven days before today: 15 March minus 7 is 8 March, so eight days are
        // included.
        QTest::newRow("last week") << int(LogPeriod::LastWeek) << day << QDate(2024, 3, 8) << day;
        // LastMonth starts 30 days before today. From 15 March, subtracting 15 days reaches 29
        // February and 15 more reaches 14 February.
        QTest::newRow("last 30 days") << int(LogPeriod::LastMonth) << day << QDate(2024, 2, 14) << day;
        QTest::newRow("this month") << int(LogPeriod::ThisMonth) << day << QDate(2024, 3, 1) << day;
        QTest::newRow("previous month in January") << int(LogPeriod::PreviousMonth) << QDate(2025, 1, 20)
                                                   << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("previous month in March of a leap year")
            << int(LogPeriod::PreviousMonth) << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // 2100 is divisible by 100 but not by 400, so it is not a leap year and February ends on
        // the 28th. 2000 is divisible by 400, so its February has 29 days.
        QTest::newRow("previous month in March of 2100")
            << int(LogPeriod::PreviousMonth) << QDate(2100, 3, 1) << QDate(2100, 2, 1) << QDate(2100, 2, 28);
        QTest::newRow("previous month in March of 2000")
            << int(LogPeriod::PreviousMonth) << QDate(2000, 3, 5) << QDate(2000, 2, 1) << QDate(2000, 2, 29);
        QTest::newRow("previous month in May")
            << int(LogPeriod::PreviousMonth) << QDate(2024, 5, 31) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        QTest::newRow("this year") << int(LogPeriod::ThisYear) << day << QDate(2024, 1, 1)
                                   << QDate(2024, 12, 31);
        // AllTime does not depend on today. It is always 2000-01-01 to 2099-12-31.
        QTest::newRow("all time") << int(LogPeriod::AllTime) << day << QDate(2000, 1, 1)
                                  << QDate(2099, 12, 31);
    }
    void periods()
    {
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // periodRange returns a pair: first is the first day and second is the last day.
        const auto range = LoginLogQuery::periodRange(LogPeriod(period), today);
        QCOMPARE(range.first, from);
        QCOMPARE(range.second, to);
    }

    void periodNamesFollowTheEnumeration()
    {
        const QStringList names = LoginLogQuery::periodNames();
        // This size check holds only while AllTime is the last LogPeriod value and the values run
        // from 0 without gaps, so that each name sits at the index of its enum value.
        QCOMPARE(names.size(), int(LogPeriod::AllTime) + 1);
        QCOMPARE(names.at(int(LogPeriod::Today)), QString("今天"));
        QCOMPARE(names.at(int(LogPeriod::PreviousMonth)), QString("上月"));
        QCOMPARE(names.at(int(LogPeriod::AllTime)), QString("所有时间"));
    }

    // The seeded rows fall one second either side of the 10–12 March range. Only rows on those
    // days come back, so the range starts at 00:00:00 of the first day and ends at 23:59:59 of the
    // last.
    void listHoldsWholeDaysNewestFirst()
    {
        addLogin("张三", "2024-03-09 23:59:59");
        addLogin("张三", "2024-03-10 00:00:00");
        addLogin("李四", "2024-03-12 12:00:00");
        addLogin("张三", "2024-03-12 23:59:59");
        addLogin("张三", "2024-03-13 00:00:00");
        const auto rows = LoginLogQuery::load(QDate(2024, 3, 10), QDate(2024, 3, 12), "");
        QCOMPARE(loginTimes(rows),
                 QStringList({"2024-03-12 23:59:59", "2024-03-12 12:00:00", "2024-03-10 00:00:00"}));
        // A range whose start is after its end returns no rows; the dates are not swapped.
        QVERIFY(LoginLogQuery::load(QDate(2024, 3, 12), QDate(2024, 3, 10), "").isEmpty());
    }

    void listConditionBindsTheDaysAndTheTrimmedName()
    {
        // A name of only blanks trims to empty and adds no name clause, leaving just the two
        // placeholders for the day bounds.
        const SqlCondition all = LoginLogQuery::listCondition(QDate(2024, 3, 10), QDate(2024, 3, 12), "  ");
        QCOMPARE(all.values, QVariantList({"2024-03-10 00:00:00", "2024-03-12 23:59:59"}));
        QCOMPARE(all.sql.count('?'), 2);
        const SqlCondition one =
            LoginLogQuery::listCondition(QDate(2024, 3, 10), QDate(2024, 3, 12), " x' or '1'='1 ");
        QCOMPARE(one.values, QVariantList({"2024-03-10 00:00:00", "2024-03-12 23:59:59", "x' or '1'='1"}));
        QCOMPARE(one.sql.count('?'), 3);
        QVERIFY(!one.sql.contains("x'"));
    }

    // A model run on selectSql with the condition's values must give the same rows as load, in the
    // same order. That means the same ids and the same login_name, in_time and out_time text,
    // across exactly three columns.
    void gridModelReadsTheListStatement()
    {
        addLogin("张三", "2024-03-10 08:00:00");
        addLogin("李四", "2024-03-11 08:00:00");
        addLogin("张三", "2024-03-12 08:00:00");
        addLogin("张三", "2024-03-13 08:00:00");
        const SqlCondition condition =
            LoginLogQuery::listCondition(QDate(2024, 3, 10), QDate(2024, 3, 12), "张三");
        QueryRowsModel model;
        model.setQuery(LoginLogQuery::selectSql(condition), condition.values);
        const auto rows = LoginLogQuery::load(QDate(2024, 3, 10), QDate(2024, 3, 12), "张三");
        QCOMPARE(loginTimes(rows), QStringList({"2024-03-12 08:00:00", "2024-03-10 08:00:00"}));
        QCOMPARE(model.rowCount(), rows.size());
        QCOMPARE(model.columnCount(), 3);
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(model.rowId(row), qint64(rows[row].id));
            QCOMPARE(model.text(row, model.columnOf("login_name")), rows[row].loginName);
            QCOMPARE(model.text(row, model.columnOf("in_time")), rows[row].inTime);
            QCOMPARE(model.text(row, model.columnOf("out_time")), rows[row].outTime);
        }
    }

    // Rows at both ends of the AllTime range, the first second of 2000 and the last second of
    // 2099, are both included.
    void allTimeShowsEveryRow()
    {
        addLogin("张三", "2000-01-01 00:00:00");
        addLogin("张三", "2099-12-31 23:59:59");
        const auto range = LoginLogQuery::periodRange(LogPeriod::AllTime, QDate(2024, 1, 1));
        QCOMPARE(LoginLogQuery::load(range.first, range.second, "").size(), 2);
    }

    // Each typed filter is run against four March rows, with the expected number of matches. The
    // quote trick matches nobody, so it returns 0 rows, not all 4. An empty filter returns all 4.
    void operatorFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("name") << "张三" << 2;
        QTest::newRow("name with blanks") << "  张三 " << 2;
        QTest::newRow("quote in the name") << "o'neil" << 1;
        QTest::newRow("quote trick") << "x' or '1'='1" << 0;
        QTest::newRow("empty") << "" << 4;
    }
    void operatorFilter()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        addLogin("张三", "2024-03-10 08:00:00");
        addLogin("张三", "2024-03-11 08:00:00");
        addLogin("o'neil", "2024-03-11 09:00:00");
        addLogin("李四", "2024-03-11 10:00:00");
        const auto list = LoginLogQuery::load(QDate(2024, 3, 1), QDate(2024, 3, 31), typed);
        QCOMPARE(list.size(), rows);
        // For a filter that is not blank, every returned name must equal the trimmed text, so the
        // match is exact, not a substring.
        if (!typed.trimmed().isEmpty()) {
            for (const LoginLogRow &row : list)
                QCOMPARE(row.loginName, typed.trimmed());
        }
    }

    // from is what keepFrom should return when today is 15 March 2024. OneDay keeps only today,
    // ThreeDays starts on the 13th, and OneWeek and OneMonth start on the same days as LastWeek
    // and LastMonth. question is the confirmation text, and every row shares the same ending.
    void keepPeriods_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("question");
        const QString tail = "的日志数据吗？其它的日志数据都将被删除！";
        QTest::newRow("one day") << int(LogKeep::OneDay) << QDate(2024, 3, 15) << "确实只保留最后一天" + tail;
        QTest::newRow("three days") << int(LogKeep::ThreeDays) << QDate(2024, 3, 13)
                                    << "确实只保留最后三天" + tail;
        QTest::newRow("one week") << int(LogKeep::OneWeek) << QDate(2024, 3, 8)
                                  << "确实只保留最后一周" + tail;
        QTest::newRow("one month") << int(LogKeep::OneMonth) << QDate(2024, 2, 14)
                                   << "确实只保留最后一月" + tail;
    }
    void keepPeriods()
    {
        QFETCH(int, keep);
        QFETCH(QDate, from);
        QFETCH(QString, question);
        QCOMPARE(LoginLogQuery::keepFrom(LogKeep(keep), QDate(2024, 3, 15)), from);
        QCOMPARE(LoginLogQuery::keepQuestion(LogKeep(keep)).text, question);
    }

    // OneDay with today as 15 March keeps only 15 March. The rows at 14 March 23:59:59 and 16
    // March 00:00:00 lie just outside on either side and are removed whatever the operator.
    // deleteOutsideRange returns the number removed, 2.
    void purgeKeepsOnlyThePeriodOfEveryOperator()
    {
        addLogin("张三", "2024-03-14 23:59:59");
        addLogin("李四", "2024-03-15 00:00:00");
        addLogin("张三", "2024-03-15 23:59:59");
        addLogin("王五", "2024-03-16 00:00:00");
        const QDate today(2024, 3, 15);
        QCOMPARE(LoginLogQuery::deleteOutsideRange(LoginLogQuery::keepFrom(LogKeep::OneDay, today), today),
                 2);
        // Loading over the whole AllTime range shows only the two rows of 15 March remain, newest
        // first.
        QCOMPARE(loginTimes(LoginLogQuery::load(QDate(2000, 1, 1), QDate(2099, 12, 31), "")),
                 QStringList({"2024-03-15 23:59:59", "2024-03-15 00:00:00"}));
    }

    void deleteAllTakesRowsOutsideAnyFilter()
    {
        addLogin("张三", "2024-03-14 08:00:00");
        addLogin("李四", "2030-01-01 08:00:00");
        // deleteAll removes every row, whatever its date or name, and returns how many it removed.
        // logCount then confirms the table is empty.
        QCOMPARE(LoginLogQuery::deleteAll(), 2);
        QCOMPARE(logCount(), 0);
        QCOMPARE(LoginLogQuery::deleteAll(), 0); // an empty log is no failure
    }
};

QTEST_GUILESS_MAIN(TestLoginLog)
#include "tst_loginlog.moc"
