// The register list against the real server: its columns, each kind of condition with bound
// values (wildcards in the operator's text taken literally), and footers over the same rows.
#include "assetregisterquery.h"
#include "db.h"
#include "testdatabase.h"

#include <QSqlRecord>
#include <QTest>

using namespace lumora;

namespace {

// Filled by position from the brace lists in initTestCase, so the field order here must match the
// order of the values in those lists.
struct Asset {
    QString zcbh;
    QString zcmc;
    QString zcfl;
    QString sybm;
    int zcsl;
    QString yz;
    QString gzrq;
    QString zjff = QStringLiteral("不计提折旧");
    QString bgry;
};

void insert(const Asset &a)
{
    // dj, yz and jz all take the same value, ljzj is always 1.0001, zdysz1 is always 0.5 and
    // zdysz4 repeats yz. The fixed footer figures in footersOfTheWholeRegister follow from this,
    // for example 7 × 1.0001 = 7.0007 for ljzj.
    Execute("INSERT INTO zcinfo (zcbh, zcmc, zcfl, sybm, zcsl, dj, yz, ljzj, jz, gzrq, zjff, bgry, "
            "zdysz1, zdysz4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {a.zcbh, a.zcmc, a.zcfl, a.sybm, a.zcsl, a.yz, a.yz, QString("1.0001"), a.yz, a.gzrq, a.zjff,
             a.bgry, QString("0.5"), a.yz});
}

// Keeps zcbh in the order Open returns the rows, so comparing lists checks the order as well as
// which rows are present.
QStringList numbers(const SqlCondition &condition)
{
    QStringList result;
    SqlQuery query = AssetRegisterQuery::Open(condition);
    while (query.next())
        result << query.value("zcbh").toString();
    return result;
}

} // namespace

// Every case reads the same seven rows laid in by initTestCase and never changes them.
class TestAssetRegisterQuery : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // No case writes, so the register is laid in once.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Reset before inserting, so the register holds exactly these seven rows and the counts
        // below hold.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Entered out of number order: the list keeps the order of entry.
        insert({"Z09", "台式电脑", "01.电子设备", "A/B", 1, "4999.5", "2025-01-10", "平均年限法", "张三"});
        // The department paths are chosen against DepartmentAndBelow: "A/BC", "XA/B", "A_B" and
        // "AxB" each look like "A/B" in some way but must not match it.
        insert({"Z01", "笔记本", "0101.计算机", "A/B/C", 5, "8000", "2025-01-31", "不计提折旧", "李四"});
        insert({"Z02", "打印机", "010.办公", "C/B", 6, "1200.25", "2025-02-01", "年数总和法", "张三"});
        insert({"Z03", "100%纯铜", "02.家具", "A/BC", 2, "300", "2024-12-31", "不计提折旧", "王五"});
        // Leaves gzrq and bgry empty, so this row falls outside every date range and every
        // whole-text match. It also holds the smallest value, 0.0001, and the only category that
        // starts with "1".
        insert({"Z04", "A_B 型号", "1.其他", "XA/B", 10, "0.0001", "", "双倍余额递减法", ""});
        insert({"Z05", "ACB 型号", "02.家具", "A_B", 3, "12.3456", "2025-01-15", "不计提折旧", "李四"});
        // "AxB" would match "A_B" if the underscore were a wildcard.
        insert({"Z06", "椅子", "02.家具", "AxB", 4, "99", "2025-01-20", "不计提折旧", "李四"});
    }
    void cleanupTestCase() { m_database.drop(); }

    void listsTheCardColumnsAfterTheRowId()
    {
        // 41 card columns, starting with zcbh and ending with zdyrq3, with id not among them.
        QCOMPARE(AssetRegisterQuery::Columns().size(), 41);
        QCOMPARE(AssetRegisterQuery::Columns().first(), QString("zcbh"));
        QCOMPARE(AssetRegisterQuery::Columns().last(), QString("zdyrq3"));
        QVERIFY(!AssetRegisterQuery::Columns().contains("id"));
        SqlQuery query = AssetRegisterQuery::Open();
        QVERIFY(query.next());
        const QSqlRecord record = query.raw().record();
        // Open returns one more field than Columns: id comes first, and the Columns follow it in
        // the same order.
        QCOMPARE(record.count(), 42);
        QCOMPARE(record.fieldName(0), QString("id"));
        for (int i = 0; i < 41; ++i)
            QCOMPARE(record.fieldName(i + 1), AssetRegisterQuery::Columns().at(i));
    }

    void everyAssetInOrderOfEntry()
    {
        // An empty condition filters nothing.
        QCOMPARE(numbers({}), QStringList({"Z09", "Z01", "Z02", "Z03", "Z04", "Z05", "Z06"}));
    }

    void conditions_data()
    {
        QTest::addColumn<SqlCondition>("condition");
        QTest::addColumn<QStringList>("expected");
        using Q = AssetRegisterQuery;
        // "A/B" matches the path itself and "A/B/C" below it, but not "A/BC", "XA/B", "A_B" or
        // "AxB". A match is the whole path or the path followed by a slash.
        QTest::newRow("department and its sub-departments")
            << Q::DepartmentAndBelow("A/B") << QStringList{"Z09", "Z01"};
        QTest::newRow("leaf department") << Q::DepartmentAndBelow("A/B/C") << QStringList{"Z01"};
        QTest::newRow("same name elsewhere") << Q::DepartmentAndBelow("C/B") << QStringList{"Z02"};
        QTest::newRow("longer sibling name") << Q::DepartmentAndBelow("A/BC") << QStringList{"Z03"};
        QTest::newRow("underscore in a path is no wildcard")
            << Q::DepartmentAndBelow("A_B") << QStringList{"Z05"};
        // "A" reaches A/B, A/B/C and A/BC through the slash rule, but not "A_B", "AxB" or "XA/B".
        QTest::newRow("top level department")
            << Q::DepartmentAndBelow("A") << QStringList{"Z09", "Z01", "Z03"};
        // The code is a prefix from the start of zcfl: "01" matches "01.", "0101." and "010.",
        // while "1" matches only "1." and not "01.".
        QTest::newRow("category code prefix") << Q::CategoryCode("01") << QStringList{"Z09", "Z01", "Z02"};
        QTest::newRow("sub-category code") << Q::CategoryCode("0101") << QStringList{"Z01"};
        QTest::newRow("category code 1") << Q::CategoryCode("1") << QStringList{"Z04"};
        // Equality on the whole field, so the first character alone matches nothing.
        QTest::newRow("whole text") << Q::WholeText("bgry", "张三") << QStringList{"Z09", "Z02"};
        QTest::newRow("whole text is not a part") << Q::WholeText("bgry", "张") << QStringList{};
        QTest::newRow("method") << Q::WholeText("zjff", "年数总和法") << QStringList{"Z02"};
        QTest::newRow("contains") << Q::ContainsText("zcmc", "型号") << QStringList{"Z04", "Z05"};
        QTest::newRow("percent taken literally") << Q::ContainsText("zcmc", "0%纯") << QStringList{"Z03"};
        // Only "A_B 型号" matches. "ACB 型号" would match too if the underscore were a wildcard.
        QTest::newRow("underscore taken literally") << Q::ContainsText("zcmc", "A_B") << QStringList{"Z04"};
        QTest::newRow("backslash taken literally") << Q::ContainsText("zcmc", "\\") << QStringList{};
        // The quote text is bound as a value, so it only looks for that literal text in zcmc.
        QTest::newRow("quote is only text") << Q::ContainsText("zcmc", "' OR '1'='1") << QStringList{};
        // Even Z04, whose bgry is empty, matches the empty text.
        QTest::newRow("empty text lists all")
            << Q::ContainsText("bgry", "") << QStringList{"Z09", "Z01", "Z02", "Z03", "Z04", "Z05", "Z06"};
        // Quantities 5, 6 and 10 pass; 4 and below do not.
        QTest::newRow("quantity >= 5")
            << Q::Compare("zcsl", NumberComparison::GreaterOrEqual, *Money::parse(u"5"))
            << QStringList{"Z01", "Z02", "Z04"};
        QTest::newRow("quantity < 3")
            << Q::Compare("zcsl", NumberComparison::Less, Money::fromInt(3)) << QStringList{"Z09", "Z03"};
        QTest::newRow("price = exact decimal")
            << Q::Compare("dj", NumberComparison::Equal, *Money::parse(u"12.3456")) << QStringList{"Z05"};
        // Only 4999.5 and 8000 exceed 4999.4999, so the comparison is exact to the fourth decimal
        // place.
        QTest::newRow("value > fraction")
            << Q::Compare("yz", NumberComparison::Greater, *Money::parse(u"4999.4999"))
            << QStringList{"Z09", "Z01"};
        QTest::newRow("value <= smallest")
            << Q::Compare("yz", NumberComparison::LessOrEqual, *Money::parse(u"0.0001"))
            << QStringList{"Z04"};
        // Both 2025-01-10 and 2025-01-31 are included, 2025-02-01 is not, and the empty date of
        // Z04 never matches.
        QTest::newRow("dates, both ends included")
            << Q::DateBetween("gzrq", QDate(2025, 1, 10), QDate(2025, 1, 31))
            << QStringList{"Z09", "Z01", "Z05", "Z06"};
        // The ends are not swapped, so a start after the end matches no row.
        QTest::newRow("start after end finds nothing")
            << Q::DateBetween("gzrq", QDate(2025, 2, 1), QDate(2025, 1, 1)) << QStringList{};
    }

    void conditions()
    {
        QFETCH(SqlCondition, condition);
        QFETCH(QStringList, expected);
        QCOMPARE(numbers(condition), expected);
    }

    // Reuses every condition row, so the footers are checked against each kind of filter.
    void footersEqualTheSumsOfTheListedRows_data() { conditions_data(); }

    void footersEqualTheSumsOfTheListedRows()
    {
        QFETCH(SqlCondition, condition);
        // Sums built by hand from the rows Open lists, to compare with what Totals computes for
        // the same condition.
        RegisterTotals rows;
        SqlQuery query = AssetRegisterQuery::Open(condition);
        while (query.next()) {
            ++rows.count;
            rows.zcsl += query.value("zcsl").toLongLong();
            rows.yz += StoredMoney(query.value("yz"));
            rows.ljzj += StoredMoney(query.value("ljzj"));
            rows.jz += StoredMoney(query.value("jz"));
            for (int i = 0; i < 4; ++i)
                rows.zdysz[i] += StoredMoney(query.value(QString("zdysz%1").arg(i + 1)));
        }
        const RegisterTotals totals = AssetRegisterQuery::Totals(condition);
        QCOMPARE(totals.count, rows.count);
        QCOMPARE(totals.zcsl, rows.zcsl);
        QCOMPARE(totals.yz, rows.yz);
        QCOMPARE(totals.ljzj, rows.ljzj);
        QCOMPARE(totals.jz, rows.jz);
        // QVERIFY with == because the four zdysz sums are compared as one value.
        QVERIFY(totals.zdysz == rows.zdysz);
    }

    void footersOfTheWholeRegister()
    {
        const RegisterTotals totals = AssetRegisterQuery::Totals();
        QCOMPARE(totals.count, 7);
        QCOMPARE(totals.zcsl, qint64(31));
        // 4999.5 + 8000 + 1200.25 + 300 + 0.0001 + 12.3456 + 99 = 14611.0957, printed with four
        // decimals.
        QCOMPARE(totals.yz.toSqlText(), QString("14611.0957"));
        QCOMPARE(totals.ljzj.toSqlText(), QString("7.0007"));
        QCOMPARE(totals.zdysz[0].toSqlText(), QString("3.5000"));
        // zdysz2 is never written by insert, so its total is zero, still printed with four
        // decimals.
        QCOMPARE(totals.zdysz[1].toSqlText(), QString("0.0000"));
        // zdysz4 was filled from yz, so its total equals the yz total.
        QCOMPARE(totals.zdysz[3], totals.yz);
    }

    void emptyListHasZeroFooters()
    {
        // No asset has zcbh "none", so the footers are taken over an empty list.
        const RegisterTotals totals =
            AssetRegisterQuery::Totals(AssetRegisterQuery::WholeText("zcbh", "none"));
        QCOMPARE(totals.count, 0);
        QVERIFY(totals.yz.isZero());
    }

    void columnsComeOnlyFromTheRegister()
    {
        // Condition builders accept only names from Columns and throw std::invalid_argument for
        // anything else. This covers a text that is not a column at all, and also "id", even
        // though Open selects id.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 AssetRegisterQuery::WholeText("zcbh = zcbh OR 1", "x"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AssetRegisterQuery::ContainsText("id", "x"));
    }
};

QTEST_GUILESS_MAIN(TestAssetRegisterQuery)
#include "tst_assetregisterquery.moc"
