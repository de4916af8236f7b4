// The dictionary import's rules on the real database: the value column found by its header,
// the refusals at their rows with nothing written, and the values written in sheet order.
#include "db.h"
#include "dictionaryimportrules.h"
#include "failingtrigger.h"
#include "importrun.h"
#include "testdatabase.h"
#include "testimport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

// Lets TestSheetRows be used as a QTest data column.
Q_DECLARE_METATYPE(lumora::test::TestSheetRows)

namespace {

// Per-row refusals begin with this text, followed by the row number.
const QString kPrefix = QStringLiteral("要导入的EXCEL数据中，第");

// Reads the member's value column in id order, so the list shows insertion order. of() is
// dereferenced, so only tables that have an import member may be passed.
QStringList StoredValues(const QString &table)
{
    const QString column = DictionaryImportMember::of(table)->column;
    QStringList values;
    SqlQuery query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(column, table));
    query.exec();
    while (query.next())
        values << query.text(0);
    return values;
}

} // namespace

class TestDictionaryImport : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the workbooks the cases write; QTemporaryDir removes it when the test object goes.
    QTemporaryDir m_dir;

    // Builds the rules for the table's member and imports the workbook; an empty result means the
    // import went through.
    static std::optional<MessageText> importFile(const QString &table, const QString &path)
    {
        DictionaryImportRules rules(*DictionaryImportMember::of(table));
        return ImportTestWorkbook(path, rules);
    }

    std::optional<MessageText> import(const QString &table, const TestSheetRows &rows)
    {
        // Each call overwrites values.xlsx in the temporary directory.
        return importFile(table, TestWorkbookIn(m_dir.path(), QStringLiteral("values.xlsx"), rows));
    }

    static void seedValues()
    {
        // 'A''B' is SQL quoting for A'B, and Room A is there for the letter-case cases.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('办公室'), ('Room A'), ('A''B')");
        Execute("INSERT INTO zcmc_set (zcmc) VALUES ('电脑'), ('Printer')");
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QString>("refusal");

        // The header is sheet row 1, so the empty third entry is reported as row 3.
        QTest::newRow("location: empty cell in row 3")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"一楼"}, {""}, {"二楼"}}
            << kPrefix + "3行的存放地点栏为空，不能导入！";
        // Blanks are trimmed before the empty test.
        QTest::newRow("name: blanks only")
            << "zcmc_set" << TestSheetRows{{"资产名称"}, {"   "}} << kPrefix + "2行的资产名称栏为空，不能导入！";
        // The quote check refuses the row outright.
        QTest::newRow("location: quote in row 4")
            << "cfdd_set" << TestSheetRows{{"地点"}, {"一楼"}, {"二楼"}, {"三'楼"}}
            << kPrefix + "4行的存放地点中出现了引号，不能导入！";
        QTest::newRow("name: quote")
            << "zcmc_set" << TestSheetRows{{"名称"}, {"O'Neil"}} << kPrefix + "2行的资产名称中出现了引号，不能导入！";
        // The quote is refused before the table is asked, although the table holds the value.
        QTest::newRow("location: quoted value the table holds")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"A'B"}} << kPrefix + "2行的存放地点中出现了引号，不能导入！";
        // "办公室" is already in cfdd_set.
        QTest::newRow("location: already in the table")
            << "cfdd_set" << TestSheetRows{{"存放地点名称"}, {"一楼"}, {"办公室"}}
            << kPrefix + "3行的存放地点名称在数据库中重复，请检查！";
        // " room a " is trimmed and matched to the seeded Room A without regard to letter case.
        QTest::newRow("location: in the table after trimming, other letter case")
            << "cfdd_set" << TestSheetRows{{"地点名称"}, {" room a "}}
            << kPrefix + "2行的存放地点名称在数据库中重复，请检查！";
        QTest::newRow("name: already in the table")
            << "zcmc_set" << TestSheetRows{{"资产名称信息"}, {"电脑"}} << kPrefix + "2行的资产名称在数据库中重复，请检查！";
        QTest::newRow("location: repeated in the sheet")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"一楼"}, {"二楼"}, {"一楼"}}
            << kPrefix + "4行的存放地点与第2行的存放地点重复，不能导入！";
        // "Scanner " trims to Scanner and repeats row 2's scanner in another letter case.
        QTest::newRow("name: repeated in another letter case")
            << "zcmc_set" << TestSheetRows{{"资产"}, {"scanner"}, {"桌子"}, {"椅子"}, {"Scanner "}}
            << kPrefix + "5行的资产名称与第2行的资产名称重复，不能导入！";
        // Each row's first failure counts; the column's first failing row is reported.
        QTest::newRow("location: earliest row among several failures")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"一楼"}, {"二楼"}, {"一楼"}, {""}, {"办公室"}}
            << kPrefix + "4行的存放地点与第2行的存放地点重复，不能导入！";
        // "存放地点 " with a trailing blank is no accepted header, so headers are matched exactly.
        QTest::newRow("location: no accepted header")
            << "cfdd_set" << TestSheetRows{{"存放地点 ", "资产名称"}, {"一楼", "电脑"}}
            << "要导入的EXCEL数据中没有“存放地点”、“存放地点名称”、“地点名称”或“地点”栏，不能导入！";
        QTest::newRow("name: no accepted header")
            << "zcmc_set" << TestSheetRows{{"地点", "Name"}, {"一楼", "电脑"}}
            << "要导入的EXCEL数据中没有“资产名称”、“资产名称信息”、“名称”或“资产”栏，不能导入！";
        // Both accepted columns are tested, the left one first, although only the right one is stored.
        QTest::newRow("location: left of two columns empty")
            << "cfdd_set" << TestSheetRows{{"地点", "存放地点"}, {"一楼", "二楼"}, {"", "三楼"}}
            << kPrefix + "3行的存放地点栏为空，不能导入！";
        // The left column is checked in full first, so its row 3 value already in the table is
        // reported before the quote in the right column's row 2.
        QTest::newRow("location: left column before right, whatever the rows")
            << "cfdd_set" << TestSheetRows{{"地点", "存放地点"}, {"一楼", "二'楼"}, {"办公室", "三楼"}}
            << kPrefix + "3行的存放地点名称在数据库中重复，请检查！";
        // Characters, not UTF-16 units: 256 characters outside the basic plane are one too many.
        QTest::newRow("location: longer than its column")
            << "cfdd_set" << TestSheetRows{{"地点"}, {"一楼"}, {QString::fromUtf8("𠮷").repeated(256)}}
            << kPrefix + "3行的地点栏超过了255个字符，不能导入！";
        // The 300-character value in row 2 is reported before the empty row 3.
        QTest::newRow("name: longer than its column, before the table is asked")
            << "zcmc_set" << TestSheetRows{{"资产名称"}, {QString(300, u'桌')}, {""}}
            << kPrefix + "2行的资产名称栏超过了255个字符，不能导入！";
        // Only the right column repeats, at row 3.
        QTest::newRow("name: right of two columns repeated")
            << "zcmc_set" << TestSheetRows{{"资产", "名称"}, {"甲", "桌子"}, {"乙", "桌子"}}
            << kPrefix + "3行的资产名称与第2行的资产名称重复，不能导入！";
    }

    // Every refusal has the same caption and a warning icon, and the table stays unchanged.
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(TestSheetRows, rows);
        QFETCH(QString, refusal);
        seedValues();
        const QStringList before = StoredValues(table);
        const auto message = import(table, rows);
        QVERIFY(message);
        QCOMPARE(message->text, refusal);
        QCOMPARE(message->caption, QStringLiteral("提示"));
        QCOMPARE(message->icon, MessageIcon::Warning);
        QCOMPARE(StoredValues(table), before);
    }

    void imports_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QStringList>("added"); // after the values already there, in id order

        // " 一楼 " is stored trimmed, and sheet order is kept as insertion order.
        QTest::newRow("location: values in sheet order, trimmed")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"三楼"}, {" 一楼 "}, {"二楼"}}
            << QStringList{"三楼", "一楼", "二楼"};
        QTest::newRow("name: blank rows below the last value are no rows")
            << "zcmc_set" << TestSheetRows{{"资产名称"}, {"桌子"}, {"椅子"}, {""}, {""}} << QStringList{"桌子", "椅子"};
        // With two accepted headers, only the rightmost one, 地点, is stored.
        QTest::newRow("location: rightmost accepted column stored")
            << "cfdd_set" << TestSheetRows{{"存放地点", "备注", "地点"}, {"左一", "x", "右一"}, {"左二", "", "右二"}}
            << QStringList{"右一", "右二"};
        // Only the stored column must be free of repeats.
        QTest::newRow("location: left column may repeat")
            << "cfdd_set" << TestSheetRows{{"地点名称", "存放地点名称"}, {"同", "甲"}, {"同", "乙"}}
            << QStringList{"甲", "乙"};
        // The number 2024 is stored as the text "2024".
        QTest::newRow("name: numbers as displayed, other columns ignored")
            << "zcmc_set" << TestSheetRows{{"编号", "名称"}, {"1", 2024}, {"2", "服务器"}}
            << QStringList{"2024", "服务器"};
        // 255 characters outside the basic plane are 510 UTF-16 units and are still accepted.
        QTest::newRow("location: as many characters as the column keeps, outside the basic plane")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {QString::fromUtf8("𠮷").repeated(255)}}
            << QStringList{QString::fromUtf8("𠮷").repeated(255)};
        // A rare character and two emoji are three values, not one repeated.
        QTest::newRow("location: rare characters beside their likes")
            << "cfdd_set" << TestSheetRows{{"存放地点"}, {"库房😁"}, {"库房𠀀"}, {"库房😀"}}
            << QStringList{"库房😁", "库房𠀀", "库房😀"};
        // A value held by the other dictionary does not count as a duplicate.
        QTest::newRow("name: a name the location list holds")
            << "zcmc_set" << TestSheetRows{{"资产名称"}, {"办公室"}} << QStringList{"办公室"};
    }

    void imports()
    {
        QFETCH(QString, table);
        QFETCH(TestSheetRows, rows);
        QFETCH(QStringList, added);
        seedValues();
        const QStringList before = StoredValues(table);
        const auto message = import(table, rows);
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        QCOMPARE(StoredValues(table), before + added);
    }

    // The delivered .xls templates import into an empty dictionary; a second time every value
    // is taken and the first row is refused.
    void deliveredTemplates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("taken");
        QTest::newRow("locations") << "cfdd_set" << kPrefix + "2行的存放地点名称在数据库中重复，请检查！";
        QTest::newRow("names") << "zcmc_set" << kPrefix + "2行的资产名称在数据库中重复，请检查！";
    }

    void deliveredTemplates()
    {
        QFETCH(QString, table);
        QFETCH(QString, taken);
        const DictionaryImportMember &member = *DictionaryImportMember::of(table);
        // The template is read from the data folder of the source tree.
        const QString path = TestDatabase::sourceDir() + QStringLiteral("/data/") + member.templateFile;
        const SheetRowSource source = SheetRowSource::FromFile(path);
        QVERIFY(source.rowCount() > 0);
        QVERIFY(!importFile(table, path));
        QStringList values;
        // The expected values are column 0 of each row the source reports.
        for (int row = 0; row < source.rowCount(); ++row)
            values << source.cell(row, 0);
        QCOMPARE(StoredValues(table), values);

        // Every value is now taken, so the first row, sheet row 2, is refused and nothing more is
        // written.
        const auto again = importFile(table, path);
        QVERIFY(again);
        QCOMPARE(again->text, taken);
        QCOMPARE(StoredValues(table), values);
    }

    // Many values go in several statements of one transaction; a failing last one leaves none.
    void failureInTheLastStatementWritesNothing()
    {
        TestSheetRows rows{{"资产名称"}};
        // Values 1 to 2099 are accepted; the 2100th, "坏", is refused by the trigger only at insert
        // time.
        for (int i = 1; i <= 2100; ++i)
            rows.append({i == 2100 ? QStringLiteral("坏") : QStringLiteral("名称%1").arg(i)});
        const QString path = TestWorkbookIn(m_dir.path(), QStringLiteral("many.xlsx"), rows);
        test::FailingTrigger refuse("zcmc_set", test::RefusedWrite::Insert, "NEW.zcmc = '坏'", "refused");
        const SheetRowSource source = SheetRowSource::FromFile(path);
        DictionaryImportRules rules(*DictionaryImportMember::of(QStringLiteral("zcmc_set")));
        ImportRun run(source, rules);
        // The check passes, so only insertAll can fail; running it inside one transaction rolls
        // back every statement, and the count stays 0.
        QVERIFY(!run.check());
        const TransactionResult result = RunInTransaction([&run] { run.insertAll(); });
        refuse.remove();
        QVERIFY(!result.ok());
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcmc_set").toInt(), 0);
    }

    // A value another workstation stores between the check and the insert (in another letter
    // case too) stops the import; nothing of the sheet is written.
    void aValueStoredAfterTheCheckStopsTheImport()
    {
        TestSheetRows rows{{"存放地点"}};
        for (int i = 1; i <= 1500; ++i)
            rows.append({i == 1200 ? QStringLiteral("Room B") : QStringLiteral("库房%1").arg(i)});
        const QString path = TestWorkbookIn(m_dir.path(), QStringLiteral("meanwhile.xlsx"), rows);
        const SheetRowSource source = SheetRowSource::FromFile(path);
        DictionaryImportRules rules(*DictionaryImportMember::of(QStringLiteral("cfdd_set")));
        ImportRun run(source, rules);
        QVERIFY(!run.check());
        // Stored after the check, as another workstation would, and in another letter case.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('room b')");
        const TransactionResult result = RunInTransaction([&run] { run.insertAll(); });
        QVERIFY(!result.ok());
        // The message names the sheet's spelling, Room B, and only the row stored meanwhile
        // remains.
        QCOMPARE(result.message.text, DictionaryImportRules::StoredMeanwhileText(QStringLiteral("Room B")));
        QCOMPARE(StoredValues(QStringLiteral("cfdd_set")), QStringList{QStringLiteral("room b")});
    }

    void onlyTheTwoDictionariesImport()
    {
        QVERIFY(DictionaryImportMember::of(QStringLiteral("cfdd_set")));
        QVERIFY(DictionaryImportMember::of(QStringLiteral("zcmc_set")));
        QVERIFY(!DictionaryImportMember::of(QStringLiteral("syqk_set")));
    }
};

QTEST_GUILESS_MAIN(TestDictionaryImport)
#include "tst_dictionaryimport.moc"
