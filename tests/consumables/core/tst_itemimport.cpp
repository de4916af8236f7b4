// The item import's rules on the real database: headers and their short forms, the checking pass
// refusing at the first bad cell, a code repeated in the sheet, and the rows written with stock 0
// and their pinyin code; the delivered template converted by LibreOffice imports as it stands.
#include "db.h"
#include "itemimportrules.h"
#include "sofficeconvert.h"
#include "testdatabase.h"
#include "testimport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

// Registers TestSheetRows with the meta-type system so that QTest::addColumn and QFETCH can carry
// whole sheets as data columns.
Q_DECLARE_METATYPE(lumora::test::TestSheetRows)

namespace {

// The stored rows as "wpbh|wpmc|pyjm|wpfl|ysdj|kcsl|kcsx|kcxx", in id order.
QStringList StoredRows()
{
    QStringList rows;
    // Rows come back in id order, and the tests drop the first entry with mid(1) because it is the
    // OLD1 row seeded by init before any import.
    SqlQuery query("SELECT wpbh, wpmc, pyjm, wpfl, ysdj, kcsl, kcsx, kcxx FROM dzyhp ORDER BY id");
    query.exec();
    while (query.next()) {
        QStringList fields;
        // The eight indexes follow the SELECT list. Index 4, ysdj, is read as money and shown in
        // display form, so the expectations read 3.5 or 1234.5; every other column is read as
        // text.
        for (int i = 0; i < 8; ++i)
            fields << (i == 4 ? query.money(i).toDisplayText() : query.text(i));
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace

// Each data row runs against a freshly reset database that holds one item, so every refusal and
// import starts from the same state.
class TestItemImport : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the workbooks that the tests write. QTemporaryDir removes the folder when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    // Writes the rows to items.xlsx in m_dir, overwriting it on each call, and imports them with
    // fresh rules. It returns the refusal message, or std::nullopt once the sheet has been
    // accepted and written.
    std::optional<MessageText> import(const TestSheetRows &rows)
    {
        ItemImportRules rules;
        return ImportTestWorkbook(TestWorkbookIn(m_dir.path(), QStringLiteral("items.xlsx"), rows), rules);
    }

private slots:
    // The database is created once for the whole class and dropped again in cleanupTestCase.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // The reset comes first, so the one stored row is the seeded OLD1. The refusals use it
        // both as a duplicate target and as the count that must stay at 1.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("INSERT INTO dzyhp (wpbh, wpmc) VALUES ('OLD1', '旧')");
    }
    void cleanupTestCase() { m_database.drop(); }

    void refusals_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QString>("refusal");
        // Each refusal names a sheet row with the header counted as row 1, so the second data row
        // is reported as row 3.
        const QString prefix = QStringLiteral("要导入的EXCEL数据中，第");
        const QVariantList head{"编号", "名称", "单价", "上限", "下限"};

        // The third data row is valid, but the refusal of row 3 still stops the import, so none of
        // the three rows is written.
        QTest::newRow("second of three without a name") << TestSheetRows{head,
                                                                         {"1", "甲", "1", "0", "0"},
                                                                         {"2", "", "1", "0", "0"},
                                                                         {"3", "丙", "1", "0", "0"}}
                                                        << prefix + "3行的物品名称栏为空，不能导入！";
        QTest::newRow("quote in a code") << TestSheetRows{head, {"1'", "甲", "1", "0", "0"}}
                                         << prefix + "2行的编号中出现了引号，不能导入！";
        // 'old1' meets the stored 'OLD1', so codes are compared regardless of case. The valid
        // first row does not get written either.
        QTest::newRow("code already stored, other case")
            << TestSheetRows{head, {"1", "甲", "1", "0", "0"}, {"old1", "乙", "1", "0", "0"}}
            << prefix + "3行的编号在数据库中重复，请检查！";
        // The later occurrence, sheet row 4, is the one named, not the first at row 2.
        QTest::newRow("code repeated in the sheet") << TestSheetRows{head,
                                                                     {"1", "甲", "1", "0", "0"},
                                                                     {"2", "乙", "1", "0", "0"},
                                                                     {"1", "丙", "1", "0", "0"}}
                                                    << prefix + "4行的编号在EXCEL中重复，请检查！";
        QTest::newRow("price empty") << TestSheetRows{head, {"1", "甲", "", "0", "0"}}
                                     << prefix + "2行的预设单价栏为空，不能导入！";
        QTest::newRow("price not money") << TestSheetRows{head, {"1", "甲", "1元", "0", "0"}}
                                         << prefix + "2行的预设单价格式不是货币型数据！";
        QTest::newRow("upper empty") << TestSheetRows{head, {"1", "甲", "1", "", "0"}}
                                     << prefix + "2行的库存上限栏为空，不能导入！";
        // The value 3 is whole, but its display format shows decimals, so the limit is judged by
        // how the cell shows it and is refused.
        QTest::newRow("upper shown with decimals")
            << TestSheetRows{head, {"1", "甲", "1", QVariant::fromValue(ShownNumber{3, "0.00"}), "0"}}
            << prefix + "2行的库存上限格式不是整数型数据！";
        QTest::newRow("upper not whole") << TestSheetRows{head, {"1", "甲", "1", "1.5", "0"}}
                                         << prefix + "2行的库存上限格式不是整数型数据！";
        QTest::newRow("lower empty") << TestSheetRows{head, {"1", "甲", "1", "0", ""}}
                                     << prefix + "2行的库存下限栏为空，不能导入！";
        QTest::newRow("lower not whole") << TestSheetRows{head, {"1", "甲", "1", "0", "x"}}
                                         << prefix + "2行的库存下限格式不是整数型数据！";
        // Columns are checked left to right: the name column's row 3 comes before the price's row 2.
        QTest::newRow("columns in order")
            << TestSheetRows{{"名称", "单价", "上限", "下限"}, {"甲", "", "0", "0"}, {"", "1", "0", "0"}}
            << prefix + "3行的物品名称栏为空，不能导入！";
        // A header with a trailing blank is not recognised: the sheet then lacks its column.
        QTest::newRow("price header with a blank")
            << TestSheetRows{{"名称", "单价 ", "上限", "下限"}, {"甲", "1", "0", "0"}}
            << prefix + "2行的预设单价栏为空，不能导入！";
        // A missing column reads as empty cells. Name and price pass, so the upper limit is the
        // first check to fail, at row 2.
        QTest::newRow("no limit columns")
            << TestSheetRows{{"名称", "单价"}, {"甲", "1"}} << prefix + "2行的库存上限栏为空，不能导入！";
        // With no name column, the first check already fails on the first data row.
        QTest::newRow("no name column") << TestSheetRows{{"单价", "上限", "下限"}, {"1", "0", "0"}}
                                        << prefix + "2行的物品名称栏为空，不能导入！";
    }
    // The last check proves that the checking pass refuses before anything is written: only OLD1
    // is left.
    void refusals()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QString, refusal);
        const std::optional<MessageText> outcome = import(rows);
        QVERIFY(outcome);
        QCOMPARE(outcome->text, refusal);
        QCOMPARE(StoredRows().size(), 1);
    }

    void imports_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QStringList>("stored");
        // The long headers are matched in any column order and 备注 is ignored. The leading zeros of
        // 00001 survive, kcsl is written as 0, kcsx takes the upper limit and kcxx the lower. The
        // empty code is stored as an empty string.
        QTest::newRow("long headers, any order, empty code")
            << TestSheetRows{{"备注", "库存下限", "库存上限", "预设单价", "物品名称", "物品分类", "物品编号"},
                             {"", "2", "10", "3.5", "复印纸", "纸张", "00001"},
                             {"", "0", "0", "0", "签字笔", "", ""}}
            << QStringList{"00001|复印纸|FYZ|纸张|3.5|0|10|2", "|签字笔|QZB||0|0|0|0"};
        // 颜色 is not a recognised header, so it is ignored. The short form 分类 fills wpfl.
        QTest::newRow("short headers, other columns ignored")
            << TestSheetRows{{"编号", "名称", "单价", "上限", "下限", "颜色", "分类"},
                             {"A1", "胶水", "2", "5", "1", "白", "文具"}}
            << QStringList{"A1|胶水|JS|文具|2|0|5|1"};
        // Two empty codes are not treated as a repeat within the sheet, so both rows are written.
        QTest::newRow("two empty codes")
            << TestSheetRows{{"名称", "单价", "上限", "下限"}, {"甲", "1", "0", "0"}, {"乙", "1", "0", "0"}}
            << QStringList{"|甲|J||1|0|0|0", "|乙|Y||1|0|0|0"};
        // As the cells show them: a price with a yuan sign and group separators, grouped limits.
        const auto shown = [](double value, const char *format) {
            // Builds a cell that carries both a numeric value and the number format it is shown
            // with.
            return QVariant::fromValue(ShownNumber{value, QString::fromUtf8(format)});
        };
        // A currency sign and group separators in the format still read as money. Grouped whole
        // numbers pass as integers, unlike the "0.00" case above, because no decimals are shown.
        QTest::newRow("amounts and limits as shown")
            << TestSheetRows{{"名称", "单价", "上限", "下限"},
                             {"甲", shown(1234.5, "\"¥\"#,##0.00"), shown(12000, "#,##0"), shown(1500, "#,##0")}}
            << QStringList{"|甲|J||1234.5|0|12000|1500"};
    }
    // std::nullopt means the sheet was accepted. mid(1) skips the seeded OLD1 row, so only the
    // imported rows are compared.
    void imports()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QStringList, stored);
        QCOMPARE(import(rows), std::nullopt);
        QCOMPARE(StoredRows().mid(1), stored);
    }

    // A code another workstation stores between the check and the insert refuses its row; nothing
    // of the sheet is written.
    void codeStoredMeanwhile()
    {
        ItemImportRules rules;
        const QString path = TestWorkbookIn(m_dir.path(), "late.xlsx",
                                            {{"编号", "名称", "单价", "上限", "下限"},
                                             {"N1", "甲", "1", "0", "0"},
                                             {"N2", "乙", "1", "0", "0"}});
        // The callback stores 'n2' in lower case, which still collides with N2 in row 3.
        const std::optional<MessageText> outcome = ImportTestWorkbook(
            path, rules, [] { Execute("INSERT INTO dzyhp (wpbh, wpmc) VALUES ('n2', '别处')"); });
        QVERIFY(outcome);
        QCOMPARE(outcome->text, QString("要导入的EXCEL数据中，第3行的编号在数据库中重复，请检查！"));
        // The two rows are OLD1 and the one inserted by the callback, so N1 was not written even
        // though it came first and was valid.
        QCOMPARE(StoredRows().size(), 2);
    }

    // The delivered template, made from its source by LibreOffice, imports its sample rows.
    void templateImports()
    {
        // An empty optional means the converter could not run, and the test is skipped; an empty
        // path that does come back fails the test.
        const std::optional<QString> xls = SofficeConvert(
            TestDatabase::sourceDir() + "/tools/import_templates/物品资料导入模板.fods", "xls", m_dir.path());
        if (!xls)
            QSKIP("soffice (LibreOffice) is not installed");
        QVERIFY(!xls->isEmpty());
        ItemImportRules rules;
        QCOMPARE(ImportTestWorkbook(*xls, rules), std::nullopt);
        // Leading zeros in the codes and the decimals in the prices come through the conversion
        // unchanged.
        QCOMPARE(StoredRows().mid(1), (QStringList{"00001|A4复印纸|A4FYZ|办公用品|22.5|0|200|20",
                                                   "00002|黑色签字笔|HSQZB|办公用品|1.8|0|500|50"}));
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestItemImport)
#include "tst_itemimport.moc"
