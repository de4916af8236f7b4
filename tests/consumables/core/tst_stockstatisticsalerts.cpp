// The stock statistics and the stock alerts on the real database: which items each lists, the
// filters and searches with pasted characters matching themselves, and the cost price and limits
// written by `id`, an item gone being a failure.
#include "db.h"
#include "stockalerts.h"
#include "stockstatistics.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Inserts one dzyhp row with the given code, name, stock, upper and lower limits, cost price and
// category. It takes MAX(id) as the new row's id, which holds while the test is the only writer.
qint64 AddItem(const QString &code, const QString &name, int stock, int upper = 0, int lower = 0,
               const QString &cost = "0", const QString &category = QStringLiteral(""))
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, kcsx, kcxx, cbj, wpfl) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {code, name, stock, upper, lower, cost, category});
    return QueryValue("SELECT MAX(id) FROM dzyhp").toLongLong();
}

// The codes a list statement gives under condition, in id order.
QStringList Listed(const QString &select, const SqlCondition &condition)
{
    // The condition's SQL goes after WHERE only when there is one, so an empty condition lists the
    // whole select. ORDER BY id gives the codes in the order the test inserted them, which the
    // comparisons against fixed lists depend on.
    SqlQuery query(select + (condition.isEmpty() ? QString() : " WHERE " + condition.sql) + " ORDER BY id");
    // Values are bound positionally, in the order the condition holds them, to match its
    // placeholders.
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList codes;
    while (query.next())
        codes << query.text(0);
    return codes;
}

} // namespace

class TestStockStatisticsAlerts : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Runs before every test function and before each data row, so rows added by one case never
    // reach the next.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The stocks are 3, 0, -2 and 1, so only the positive ones, W1 and W4, are listed, both by
    // InStock and by a filter with no field set.
    void statisticsListOnlyStockAboveZero()
    {
        AddItem("W1", "甲", 3, 0, 0, "2.5");
        AddItem("W2", "乙", 0);
        AddItem("W3", "丙", -2);
        AddItem("W4", "丁", 1, 0, 0, "0"); // a price of 0 keeps the item listed
        QCOMPARE(Listed(StockStatistics::ListSelect(), StockStatistics::InStock()),
                 QStringList({"W1", "W4"}));
        QCOMPARE(Listed(StockStatistics::ListSelect(), StockStatistics::FilterCondition({})),
                 QStringList({"W1", "W4"}));
        // W1's kccb comes to 7.5000, which is its stock 3 times its cost price 2.5, read back with
        // four decimals.
        QCOMPARE(QueryValue("SELECT kccb FROM (" + StockStatistics::ListSelect() + " WHERE wpbh = 'W1') AS t")
                     .toString(),
                 QString("7.5000"));
    }

    // Each name is searched as plain text: "%" finds only W2, and "A_" finds W3 but not W4's
    // "AxB". W5 also reads "A_B" yet stays out for having no stock. The category "纸" is contained
    // in both "纸张" and "打印纸", so W1 and W2 match.
    void statisticsFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'"
                               << "" << QStringList{"W1"};
        QTest::newRow("percent") << "%"
                                 << "" << QStringList{"W2"};
        QTest::newRow("underscore") << "A_"
                                    << "" << QStringList{"W3"};
        QTest::newRow("category contained, not a tree walk") << ""
                                                             << "纸" << QStringList{"W1", "W2"};
        QTest::newRow("both") << "%"
                              << "纸" << QStringList{"W2"};
    }
    void statisticsFilter()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QStringList, found);
        AddItem("W1", "O'Neil", 1, 0, 0, "1", "纸张");
        AddItem("W2", "50%折", 1, 0, 0, "1", "打印纸");
        AddItem("W3", "A_B", 1, 0, 0, "1", "笔");
        AddItem("W4", "AxB", 1, 0, 0, "1", "笔");
        AddItem("W5", "A_B", 0, 0, 0, "1", "笔"); // not in stock
        StockStatisticsFilter filter;
        filter.wpmc = name;
        filter.wpfl = category;
        QCOMPARE(Listed(StockStatistics::ListSelect(), StockStatistics::FilterCondition(filter)), found);
    }

    void costPriceByIdAndItsChecks()
    {
        const qint64 first = AddItem("W1", "甲", 3, 0, 0, "2");
        // A second item with the same name and price shows that the write goes by id: only first's
        // cost changes.
        const qint64 twin = AddItem("W1b", "甲", 3, 0, 0, "2");
        StockStatistics::setCostPrice(first, *Money::parse(u"1.2345"));
        QCOMPARE(QueryValue("SELECT cbj FROM dzyhp WHERE id = ?", {QVariant(first)}).toString(),
                 QString("1.2345"));
        QCOMPARE(QueryValue("SELECT cbj FROM dzyhp WHERE id = ?", {QVariant(twin)}).toString(),
                 QString("2.0000"));
        // Once the row is deleted, setCostPrice on its id throws DbError rather than doing
        // nothing.
        Execute("DELETE FROM dzyhp WHERE id = ?", {QVariant(first)});
        QVERIFY_THROWS_EXCEPTION(DbError, StockStatistics::setCostPrice(first, Money()));

        // Blank text is refused as empty and "1.2.3" as not money, while "0" is accepted with no
        // message.
        QCOMPARE(StockStatistics::CheckCostPrice(" ")->text, QString("请填写现成本价！"));
        QCOMPARE(StockStatistics::CheckCostPrice("1.2.3")->text, QString("输入的不是货币型数据！请检查。"));
        QVERIFY(!StockStatistics::CheckCostPrice("0"));
        // The old price is shown with two decimals, 2.50, and the new one as typed, 3.
        QCOMPARE(StockStatistics::CostQuestion(*Money::parse(u"2.5"), "3"),
                 QString("确实要将该物品成本价由原来的【2.50】元调整为现在的【3】元吗？"));
    }

    void categoryNamesLeaveOutTheRoot()
    {
        // 文具 sits at top level (pid 0) and 笔 under it; both are listed, but the name of the row
        // whose pid is below zero is not.
        Execute("INSERT INTO dzyhpfl (id, fl_name, pid) VALUES (900, '文具', 0), (901, '笔', 900)");
        const QStringList names = StockStatistics::CategoryNames();
        QVERIFY(names.contains("文具"));
        QVERIFY(names.contains("笔"));
        QVERIFY(!names.contains(QueryValue("SELECT fl_name FROM dzyhpfl WHERE pid < 0").toString()));
    }

    // Every row fits an alert when stock is at or above the upper limit or at or below the lower
    // one. Limits of 0/0 catch any stock, and with upper 3 below lower 8 a stock of 5 still
    // reaches the upper limit.
    void alertRule_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<bool>("alerts");
        QTest::newRow("at the upper limit") << 100 << 100 << 10 << true;
        QTest::newRow("at the lower limit") << 10 << 100 << 10 << true;
        QTest::newRow("between the limits") << 50 << 100 << 10 << false;
        QTest::newRow("above the upper limit") << 101 << 100 << 10 << true;
        QTest::newRow("below the lower limit") << 9 << 100 << 10 << true;
        QTest::newRow("limits 0/0, stock 0") << 0 << 0 << 0 << true;
        QTest::newRow("limits 0/0, stock 7") << 7 << 0 << 0 << true;
        QTest::newRow("limits 0/0, stock -3") << -3 << 0 << 0 << true;
        QTest::newRow("upper below lower, stock between") << 5 << 3 << 8 << true;
    }
    void alertRule()
    {
        QFETCH(int, stock);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(bool, alerts);
        AddItem("W1", "甲", stock, upper, lower);
        QCOMPARE(Listed(StockAlerts::ListSelect(), StockAlerts::AlertRule()),
                 alerts ? QStringList{"W1"} : QStringList{});
    }

    // Of the six items only W3 and W6 sit strictly inside their 100/10 limits, so no search finds
    // them; the rest have 0/0 limits and alert. A fuzzy "纸" finds 纸 and 打印纸, an exact one finds
    // only 纸, and an empty name gives every alerting item.
    void alertSearch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("fuzzy") << "纸" << false << QStringList{"W1", "W2"};
        QTest::newRow("exact") << "纸" << true << QStringList{"W1"};
        QTest::newRow("quote") << "O'" << false << QStringList{"W4"};
        QTest::newRow("underscore") << "_" << false << QStringList{"W5"};
        QTest::newRow("every field empty: the full alert list")
            << "" << false << QStringList{"W1", "W2", "W4", "W5"};
    }
    void alertSearch()
    {
        QFETCH(QString, name);
        QFETCH(bool, exact);
        QFETCH(QStringList, found);
        AddItem("W1", "纸", 0);
        AddItem("W2", "打印纸", 5);
        AddItem("W3", "纸", 50, 100, 10); // not alerting: the search keeps the rule
        AddItem("W4", "O'Neil", 0);
        AddItem("W5", "A_B", 0);
        AddItem("W6", "AxB", 50, 100, 10);
        StockAlertSearchInput input;
        input.wpmc = name;
        input.match = exact ? TextMatch::Exact : TextMatch::Fuzzy;
        QCOMPARE(Listed(StockAlerts::ListSelect(), StockAlerts::SearchCondition(input)), found);
    }

    // setLimits writes the upper and lower limits by id; after every row is deleted, the same call
    // throws DbError.
    void limitsByIdAndTheirChecks()
    {
        const qint64 id = AddItem("W1", "甲", 5);
        StockAlerts::setLimits(id, {100, 10});
        QCOMPARE(
            QueryValue("SELECT CONCAT(kcsx, '/', kcxx) FROM dzyhp WHERE id = ?", {QVariant(id)}).toString(),
            QString("100/10"));
        Execute("DELETE FROM dzyhp");
        QVERIFY_THROWS_EXCEPTION(DbError, StockAlerts::setLimits(id, {1, 1}));

        // Turns a refusal into its message plus "@upper" or "@lower" for the field to focus, or an
        // empty string when CheckLimits accepts the pair.
        const auto refusal = [](const QString &upper, const QString &lower) {
            const auto checked = StockAlerts::CheckLimits(upper, lower);
            const auto *r = std::get_if<StockLimitsRefusal>(&checked);
            return r ? r->message.text + (r->focus == StockLimitField::Upper ? "@upper" : "@lower")
                     : QString();
        };
        // The upper limit is checked before the lower, so two empty fields name the upper one.
        QCOMPARE(refusal("", ""), QString("库存上限数值不能为空！@upper"));
        QCOMPARE(refusal("5", " "), QString("库存下限数值不能为空！@lower"));
        QCOMPARE(refusal("99999999999", "1"),
                 QString("输入的数据已经超过整型数据长度！整型数据长度只有10位。@upper"));
        // 2147483648 has only ten digits yet is refused with the length message, being one past
        // the largest int. 2147483647 and a negative lower limit of -5 are accepted.
        QCOMPARE(refusal("1", "2147483648"),
                 QString("输入的数据已经超过整型数据长度！整型数据长度只有10位。@lower"));
        const auto checked = StockAlerts::CheckLimits("2147483647", "-5");
        QCOMPARE(std::get<StockLimits>(checked).upper, 2147483647);
        QCOMPARE(std::get<StockLimits>(checked).lower, -5);
    }
};

QTEST_GUILESS_MAIN(TestStockStatisticsAlerts)
#include "tst_stockstatisticsalerts.moc"
