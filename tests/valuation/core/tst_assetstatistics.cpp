// The statistics' statements over a small register: every grouping with every measure gives the
// groups, sums and shares the assets add up to, the custom lists keep their places whatever
// order zdsz holds them in, and a zero total leaves the shares empty.
#include "assetstatistics.h"
#include "customfieldcaptions.h"
#include "db.h"
#include "testdatabase.h"

#include <QMap>
#include <QTest>

#include <cmath>

using namespace lumora;

namespace {

// zcsl, yz and jz feed the Quantity, OriginalValue and NetValue measures, as MeasureOf reads them;
// groups holds one value per grouping position.
struct Asset {
    const char *zcbh;
    QStringList groups; // by grouping position
    int zcsl;
    const char *yz;
    const char *jz;
};

// zcfl, cfdd, sybm, syqk, zjfs, zjff, bgry, zcmc, zdylb1 .. zdylb4
const QList<Asset> &Fixture()
{
    // Every grouping has at least two groups here. The location and zdylb4 include empty values.
    // Totals are 10 for quantity, 1750.75 for original value and 1400.5 for net value, and A4's
    // 0.25 and 0 test tiny and zero shares.
    static const QList<Asset> assets{
        {"A1",
         {"01.电脑", "仓库", "财务部", "在用", "购入", "平均年限法", "张三", "台式机", "红", "联想", "甲",
          "子"},
         2,
         "1000",
         "800"},
        {"A2",
         {"01.电脑", "", "财务部", "在用", "购入", "不计提折旧", "李四", "笔记本", "红", "戴尔", "甲", "子"},
         1,
         "500.5",
         "500.5"},
        {"A3",
         {"02.家具", "仓库", "行政部", "闲置", "调入", "不计提折旧", "张三", "桌子", "蓝", "联想", "乙",
          "丑"},
         5,
         "250",
         "100"},
        {"A4",
         {"02.家具", "", "行政部", "在用", "购入", "平均年限法", "李四", "桌子", "蓝", "戴尔", "乙", ""},
         2,
         "0.25",
         "0"},
    };
    return assets;
}

void InsertFixture()
{
    // The column list comes from groupingColumn, so the groups bind in the order the statistics
    // read them, after zcbh, zcsl, yz and jz; the groups must line up one to one with the
    // positions.
    for (const Asset &asset : Fixture()) {
        QString columns = QStringLiteral("zcbh, zcsl, yz, jz");
        QString marks = QStringLiteral("?, ?, ?, ?");
        for (int position = 0; position < AssetStatistics::kGroupings; ++position) {
            columns += QStringLiteral(", ") + AssetStatistics::groupingColumn(position);
            marks += QStringLiteral(", ?");
        }
        SqlQuery query(QStringLiteral("INSERT INTO zcinfo (%1) VALUES (%2)").arg(columns, marks));
        query.bind(asset.zcbh).bind(asset.zcsl).bind(asset.yz).bind(asset.jz);
        for (const QString &group : asset.groups)
            query.bind(group);
        query.exec();
    }
}

// What the assets add up to, worked out here from the fixture.
double MeasureOf(const Asset &asset, StatisticsMeasure measure)
{
    switch (measure) {
    case StatisticsMeasure::Quantity:
        return asset.zcsl;
    case StatisticsMeasure::OriginalValue:
        return QString::fromLatin1(asset.yz).toDouble();
    case StatisticsMeasure::NetValue:
        return QString::fromLatin1(asset.jz).toDouble();
    }
    return 0;
}

double SumOf(const StatisticsRow &row, StatisticsMeasure measure)
{
    // Value measures come back as money in value; quantity comes back only in quantity.
    return measure == StatisticsMeasure::Quantity ? double(row.quantity) : row.value.toDouble();
}

} // namespace

// Needed so StatisticsMeasure can be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(StatisticsMeasure)

class TestAssetStatistics : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Each test starts from a freshly reset database holding the four assets, so the updates and
    // deletes below never reach another test.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        InsertFixture();
    }
    void cleanupTestCase() { m_database.drop(); }

    void everyGroupingWithEveryMeasure_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<StatisticsMeasure>("measure");
        const QStringList names{"quantity", "original", "net"};
        for (int position = 0; position < AssetStatistics::kGroupings; ++position) {
            for (int m = 0; m < 3; ++m) {
                // The row names pair m with StatisticsMeasure(m), matching quantity, original and
                // net to the enum's values 0, 1 and 2.
                QTest::addRow("%s %s", qPrintable(AssetStatistics::groupingColumn(position)),
                              qPrintable(names[m]))
                    << position << StatisticsMeasure(m);
            }
        }
    }
    void everyGroupingWithEveryMeasure()
    {
        QFETCH(int, position);
        QFETCH(StatisticsMeasure, measure);
        // The expected sums per group and the grand total are worked out independently from the
        // fixture; position 0 by quantity gives 01.电脑 3 and 02.家具 7, out of 10.
        QMap<QString, double> expected;
        double total = 0;
        for (const Asset &asset : Fixture()) {
            expected[asset.groups[position]] += MeasureOf(asset, measure);
            total += MeasureOf(asset, measure);
        }

        const QList<StatisticsRow> rows = AssetStatistics::rows(position, measure);
        // The row count must equal the number of distinct values, so an empty value forms a group
        // of its own, neither dropped nor merged.
        QCOMPARE(rows.size(), expected.size());
        double shares = 0;
        for (const StatisticsRow &row : rows) {
            QVERIFY2(expected.contains(row.group), qPrintable(row.group));
            QCOMPARE(SumOf(row, measure), expected.value(row.group));
            // Every share must be present, since every measure totals above zero in the fixture.
            QVERIFY(row.share);
            // Shares are percentages of the total, within 1e-4: 3 of 10 gives 30.
            QVERIFY2(std::abs(*row.share - expected.value(row.group) * 100 / total) < 1e-4,
                     qPrintable(QStringLiteral("%1: %2").arg(row.group).arg(*row.share)));
            // For the value measures, the quantity field stays 0.
            if (measure != StatisticsMeasure::Quantity)
                QCOMPARE(row.quantity, 0);
            shares += *row.share;
        }
        // The shares add to 100 within 1e-3, so no group is missing from the denominator.
        QVERIFY2(std::abs(shares - 100) < 1e-3, qPrintable(QString::number(shares)));
    }

    // The figures themselves, for the group that has no location.
    void emptyLocationIsAGroupOfItsOwn()
    {
        const QList<StatisticsRow> rows = AssetStatistics::rows(1, StatisticsMeasure::Quantity);
        QMap<QString, StatisticsRow> byGroup;
        for (const StatisticsRow &row : rows)
            byGroup.insert(row.group, row);
        // QMap orders the empty group before 仓库; the empty location holds A2 and A4 (1 + 2 = 3),
        // and 仓库 holds A1 and A3 (2 + 5 = 7).
        QCOMPARE(byGroup.keys(), (QStringList{"", "仓库"}));
        QCOMPARE(byGroup[""].quantity, 3);
        QCOMPARE(*byGroup[""].share, 30.0);
        QCOMPARE(byGroup["仓库"].quantity, 7);
        QCOMPARE(*byGroup["仓库"].share, 70.0);

        // By original value the empty location sums 500.5 + 0.25 = 500.75 of 1750.75, about 28.6%.
        const QList<StatisticsRow> values = AssetStatistics::rows(1, StatisticsMeasure::OriginalValue);
        for (const StatisticsRow &row : values) {
            if (row.group.isEmpty()) {
                // Compared as Money, so the sum must be exact, not merely close.
                QCOMPARE(row.value, *Money::parse(u"500.75"));
                QVERIFY(std::abs(*row.share - 500.75 * 100 / 1750.75) < 1e-6);
            }
        }
    }

    void statementNamesTheFixedColumnAndAliases()
    {
        // The expected SQL pins the grouping column and the alias names for each measure; position
        // 0 is zcfl and position 11 is zdylb4.
        QCOMPARE(AssetStatistics::statement(0, StatisticsMeasure::Quantity),
                 QString("select zcfl,sum(zcsl) as SumZcsl,(sum(zcsl)*100/(select sum(zcsl) from zcinfo)) "
                         "as zcslbfb from zcinfo group by zcfl"));
        QCOMPARE(AssetStatistics::statement(11, StatisticsMeasure::NetValue),
                 QString("select zdylb4,sum(jz) as sumzcjz,(sum(jz)*100/(select sum(jz) from zcinfo)) "
                         "as zcjzbfb from zcinfo group by zdylb4"));
        // Positions outside 0..11 throw DbError instead of producing SQL.
        QVERIFY_THROWS_EXCEPTION(DbError, AssetStatistics::statement(12, StatisticsMeasure::Quantity));
        QVERIFY_THROWS_EXCEPTION(DbError, AssetStatistics::statement(-1, StatisticsMeasure::Quantity));
    }

    // Each custom list's caption stands at its own place, whatever order zdsz returns the rows in.
    void customListsKeepTheirPlaces()
    {
        // Replaces the custom-list captions and inserts them in reverse order, so the result's
        // order cannot come from zdsz's row order.
        Execute(QStringLiteral("DELETE FROM zdsz WHERE zd LIKE 'zdylb%'"));
        for (const char *zd : {"zdylb4", "zdylb3", "zdylb2", "zdylb1"}) {
            const QString field = QString::fromLatin1(zd);
            // zdylb2 gets a caption unlike the others, which shows that each caption lands at its
            // own column's place.
            const QString name =
                field == "zdylb2" ? QStringLiteral("品牌") : QStringLiteral("列表") + field.right(1);
            Execute(QStringLiteral("INSERT INTO zdsz (zd, old_name, new_name) VALUES (?, ?, ?)"),
                    {field, name, name});
        }
        const QList<StatisticsGrouping> groupings = AssetStatistics::load();
        QStringList captions;
        for (const StatisticsGrouping &grouping : groupings)
            captions << grouping.caption;
        QCOMPARE(captions,
                 (QStringList{"资产分类", "存放地点", "使用部门", "使用情况", "增加方式", "折旧方法",
                              "保管人员", "资产名称", "列表1", "品牌", "列表3", "列表4"}));
        // Place 9 is the second custom list, so its column is zdylb2.
        QCOMPARE(groupings[9].column(), QString("zdylb2"));
        // Titles follow the pattern 按, then the caption, then 统计资产, then the measure's name: 数量,
        // 原值 or 净值.
        QCOMPARE(AssetStatistics::title(groupings[9], StatisticsMeasure::Quantity),
                 QString("按品牌统计资产数量"));
        QCOMPARE(AssetStatistics::title(groupings[0], StatisticsMeasure::OriginalValue),
                 QString("按资产分类统计资产原值"));
        QCOMPARE(AssetStatistics::title(groupings[2], StatisticsMeasure::NetValue),
                 QString("按使用部门统计资产净值"));
    }

    // Nothing to take a share of: the sums stand, the shares stay empty.
    void zeroTotalLeavesSharesEmpty_data()
    {
        QTest::addColumn<StatisticsMeasure>("measure");
        QTest::addColumn<QString>("column");
        QTest::newRow("quantity") << StatisticsMeasure::Quantity << "zcsl";
        QTest::newRow("original") << StatisticsMeasure::OriginalValue << "yz";
        QTest::newRow("net") << StatisticsMeasure::NetValue << "jz";
    }
    void zeroTotalLeavesSharesEmpty()
    {
        QFETCH(StatisticsMeasure, measure);
        QFETCH(QString, column);
        // Zeroes the measured column for every asset, so the total the shares are taken from is 0.
        Execute(QStringLiteral("UPDATE zcinfo SET %1 = 0").arg(column));
        const QList<StatisticsRow> rows = AssetStatistics::rows(0, measure);
        // Grouping 0 still has its two classes, 01.电脑 and 02.家具.
        QCOMPARE(rows.size(), 2);
        for (const StatisticsRow &row : rows) {
            QCOMPARE(SumOf(row, measure), 0.0);
            // The share is left unset instead of being divided by a zero total.
            QVERIFY(!row.share);
        }
    }

    void emptyRegisterHasNoGroups()
    {
        // With no assets there are no groups at all, not a row of zeros.
        Execute(QStringLiteral("DELETE FROM zcinfo"));
        QVERIFY(AssetStatistics::rows(0, StatisticsMeasure::Quantity).isEmpty());
    }
};

QTEST_MAIN(TestAssetStatistics)
#include "tst_assetstatistics.moc"
