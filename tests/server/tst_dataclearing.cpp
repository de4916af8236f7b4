// Data clearing: each group deletes exactly its rows (in the date range) and nothing else.
#include "dataclearing.h"
#include "db.h"
#include "testdatabase.h"

#include <QtTest>

using namespace lumora;

namespace {

// The dated tables of each date-range item, in the order of the items; document headers name
// their line table and number column.
struct DatedTable {
    // table holds the dated rows, and dateColumn is the column compared with the range.
    QString table;
    QString dateColumn;
    // lineTable is empty when the table has no lines. Otherwise each document's lines share
    // numberColumn with their header, which links them.
    QString lineTable;
    QString numberColumn;
};

// Twelve items, each with one table here. Position i matches item i of
// DataClearing::Items(DateRange), and the tests rely on that order when they tick one item and
// check which table shrank. The list is built once, on first call.
const QList<QList<DatedTable>> &datedTables()
{
    static const QList<QList<DatedTable>> tables{
        {{"gysyfkinfo", "fkrq", "", ""}},    {{"gysytkinfo", "tkrq", "", ""}},
        {{"pdd", "pdrq", "pdinfo", "pddh"}}, {{"rkd", "rkrq", "rkinfo", "rkdh"}},
        {{"ckd", "ckrq", "ckinfo", "ckdh"}}, {{"zc_ql", "qlrq", "", ""}},
        {{"zc_jc", "jcrq", "", ""}},         {{"zc_gh", "ghrq", "", ""}},
        {{"zc_db", "dbrq", "", ""}},         {{"zc_wx", "xlrq", "", ""}},
        {{"zc_pd_info", "pdrq", "", ""}},    {{"rizhi", "in_time", "", ""}},
    };
    return tables;
}

// Two days outside the range and three inside (both ends included).
const QStringList kDays{"2026-03-31", "2026-04-01", "2026-04-15", "2026-04-30", "2026-05-01"};
// Of kDays, 2026-04-01, 2026-04-15 and 2026-04-30 fall in the range of 1 to 30 April that the
// tests use; 03-31 and 05-01 lie just outside it.
constexpr int kInside = 3;

// Row count of table on the default connection, with the name placed between backticks.
int count(const QString &table)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)).toInt();
}

// First every table and line table is emptied. Then each table gets one row per day in kDays, and
// header tables get one document per day with two lines each, which makes 5 documents and 10
// lines.
void fillDatedTables()
{
    for (const QList<DatedTable> &item : datedTables()) {
        for (const DatedTable &t : item) {
            Execute(QStringLiteral("DELETE FROM `%1`").arg(t.table));
            if (!t.lineTable.isEmpty())
                Execute(QStringLiteral("DELETE FROM `%1`").arg(t.lineTable));
        }
    }
    // The counter runs across all tables, so document numbers are unique; the first is
    // XX2026000001.
    int number = 0;
    for (const QList<DatedTable> &item : datedTables()) {
        for (const DatedTable &t : item) {
            for (int d = 0; d < kDays.size(); ++d) {
                QString date = kDays.at(d);
                // 31 March and 30 April get 23:59:59 and the other days 00:00:00. So the last
                // second before the range stays, the last second of 30 April goes and midnight of
                // 1 May stays, which requires the range to cover whole days at both ends.
                if (t.table == u"rizhi") // the log holds times; the range covers whole days
                    date += d == 0 || d == 3 ? QStringLiteral(" 23:59:59") : QStringLiteral(" 00:00:00");
                if (t.lineTable.isEmpty()) {
                    Execute(QStringLiteral("INSERT INTO `%1` (`%2`) VALUES (?)").arg(t.table, t.dateColumn),
                            {date});
                    continue;
                }
                const QString doc = QStringLiteral("XX2026%1").arg(++number, 6, 10, QLatin1Char('0'));
                Execute(QStringLiteral("INSERT INTO `%1` (`%2`, `%3`) VALUES (?, ?)")
                            .arg(t.table, t.numberColumn, t.dateColumn),
                        {doc, date});
                for (int line = 0; line < 2; ++line)
                    Execute(
                        QStringLiteral("INSERT INTO `%1` (`%2`) VALUES (?)").arg(t.lineTable, t.numberColumn),
                        {doc});
            }
        }
    }
}

// Returns a tick list of size entries with only index set; index must lie below size.
QList<bool> only(int index, int size)
{
    QList<bool> ticked(size, false);
    ticked[index] = true;
    return ticked;
}

} // namespace

// init resets the database before each test, so a test that loops over items refills the tables
// itself.
class TestDataClearing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_db); }
    void cleanupTestCase() { m_db.drop(); }

    // One case per item; the tables are refilled between items rather than reset (faster).
    void dateRangeItemClearsOnlyItsRange()
    {
        const QList<ClearingItem> &items = DataClearing::Items(DataClearing::Tab::DateRange);
        // The item count and order must match datedTables().
        QCOMPARE(items.size(), 12);
        for (int item = 0; item < items.size(); ++item) {
            fillDatedTables();
            QList<int> progress;
            // Only this item is ticked, over 1 to 30 April, and the callback records each progress
            // value.
            const TransactionResult result =
                DataClearing::Clear(DataClearing::Tab::DateRange, only(item, 12), QDate(2026, 4, 1),
                                    QDate(2026, 4, 30), [&](int k) { progress << k; });
            QVERIFY2(result.ok(), qPrintable(result.message.text));
            // Whichever item is ticked, the progress values are 1 to 11 in order.
            QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
            for (int i = 0; i < datedTables().size(); ++i) {
                for (const DatedTable &t : datedTables().at(i)) {
                    // The ticked item's table keeps the 2 rows outside the range; every other
                    // table keeps all 5.
                    const int left = i == item ? kDays.size() - kInside : kDays.size();
                    QVERIFY2(count(t.table) == left, qPrintable(items.at(item).box + u' ' + t.table));
                    if (t.lineTable.isEmpty())
                        continue;
                    // Each remaining document keeps its two lines: 4 lines for the ticked item, 10
                    // otherwise.
                    QVERIFY2(count(t.lineTable) == left * 2,
                             qPrintable(items.at(item).box + u' ' + t.lineTable));
                    // The lines left are those of the documents left.
                    QCOMPARE(
                        QueryValue(QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE `%2` NOT IN (SELECT `%2` "
                                                  "FROM `%3`)")
                                       .arg(t.lineTable, t.numberColumn, t.table))
                            .toInt(),
                        0);
                }
            }
        }
    }

    void startAfterEndClearsNothing()
    {
        fillDatedTables();
        // All twelve items are ticked, with a start of 1 May after an end of 31 March. The call
        // still succeeds, and zc_jc keeps all 5 rows. No progress callback is passed here.
        const TransactionResult result = DataClearing::Clear(
            DataClearing::Tab::DateRange, QList<bool>(12, true), QDate(2026, 5, 1), QDate(2026, 3, 31));
        QVERIFY(result.ok());
        QCOMPARE(count(QStringLiteral("zc_jc")), kDays.size());
    }

    void baseDataItemEmptiesOnlyItsTables()
    {
        const QList<ClearingItem> &items = DataClearing::Items(DataClearing::Tab::BaseData);
        // The base-data tab has 22 items.
        QCOMPARE(items.size(), 22);
        const QStringList trees{"zcfl", "bmfl", "dzyhpfl"};
        QStringList tables;
        // The table of each statement is its third space-separated word, so DELETE FROM zcinfo
        // yields zcinfo. A table cleared by several items appears more than once.
        for (const ClearingItem &entry : items) {
            for (const QString &sql : entry.statements)
                tables << sql.section(u' ', 2, 2);
        }
        for (int item = 0; item < items.size(); ++item) {
            for (const QString &table : tables) {
                if (trees.contains(table)) {
                    // The tree tables lose every row with pid 0 or above, which must leave exactly
                    // one row, the root. Two rows are then added: 1001 under pid 0 and 1002 under
                    // 1001.
                    Execute(QStringLiteral("DELETE FROM `%1` WHERE pid>=0").arg(table));
                    QCOMPARE(count(table), 1); // the delivered root
                    // Consumables categories carry a unique name.
                    Execute(table == u"dzyhpfl"
                                ? QStringLiteral("INSERT INTO dzyhpfl (id, pid, fl_name) VALUES (1001, 0, 'a'), (1002, 1001, 'b')")
                                : QStringLiteral("INSERT INTO `%1` (id, pid) VALUES (1001, 0), (1002, 1001)").arg(table));
                } else if (table == u"zcinfo") {
                    Execute(QStringLiteral("DELETE FROM zcinfo"));
                    Execute(QStringLiteral("INSERT INTO zcinfo (zcbh) VALUES ('Z1'), ('Z2')"));
                } else {
                    Execute(QStringLiteral("DELETE FROM `%1`").arg(table));
                    // Adds one row of column defaults, so each plain table holds exactly one row
                    // before the clear.
                    Execute(QStringLiteral("INSERT INTO `%1` () VALUES ()").arg(table));
                }
            }
            // Counts taken before the clear, compared afterwards for the tables the item does not
            // name.
            QMap<QString, int> before;
            for (const QString &table : tables)
                before[table] = count(table);

            // Base data takes no range, so the dates passed are null.
            const TransactionResult result =
                DataClearing::Clear(DataClearing::Tab::BaseData, only(item, 22), QDate(), QDate());
            QVERIFY2(result.ok(), qPrintable(result.message.text));
            QStringList cleared;
            for (const QString &sql : items.at(item).statements)
                cleared << sql.section(u' ', 2, 2);
            for (const QString &table : tables) {
                const QString where = items.at(item).box + u' ' + table;
                // Tables the item does not clear keep their count. Cleared tree tables keep only
                // the root, whose pid is -1, and every other cleared table is empty.
                if (!cleared.contains(table))
                    QVERIFY2(count(table) == before[table], qPrintable(where));
                else if (trees.contains(table)) // only the root stays
                    QVERIFY2(count(table) == 1 &&
                                 QueryValue(QStringLiteral("SELECT pid FROM `%1`").arg(table)).toInt() == -1,
                             qPrintable(where));
                else
                    QVERIFY2(count(table) == 0, qPrintable(where));
            }
        }
    }

    void failureRollsEverythingBack()
    {
        fillDatedTables();
        // Renaming rizhi away makes the date-range clear fail when it reaches that table.
        Execute(QStringLiteral("RENAME TABLE rizhi TO rizhi_away"));
        const TransactionResult result = DataClearing::Clear(
            DataClearing::Tab::DateRange, QList<bool>(12, true), QDate(2026, 4, 1), QDate(2026, 4, 30));
        // The table is renamed back before the checks, since a failing QVERIFY returns from the
        // slot.
        Execute(QStringLiteral("RENAME TABLE rizhi_away TO rizhi"));
        QVERIFY(!result.ok());
        // The same call would otherwise have cut zc_jc to 2 rows and pdinfo to 4 lines. Both keep
        // all of theirs, so the deletes already done were rolled back.
        QCOMPARE(count(QStringLiteral("zc_jc")), kDays.size());
        QCOMPARE(count(QStringLiteral("pdinfo")), kDays.size() * 2);
    }

private:
    // Created once, reset before each test and dropped at the end.
    test::TestDatabase m_db;
};

QTEST_GUILESS_MAIN(TestDataClearing)
#include "tst_dataclearing.moc"
