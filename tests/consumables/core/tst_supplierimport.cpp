// The supplier import's rules on the real database: headers and their short forms, the checking
// pass refusing at the first bad cell in column order (a code repeated within the sheet among
// them), the rows written with their pinyin codes, and a code saved meanwhile by another
// workstation.
#include "db.h"
#include "importrun.h"
#include "supplierimportrules.h"
#include "testdatabase.h"
#include "testimport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

// QTest data columns need a registered metatype, so this lets TestSheetRows serve as the rows
// column.
Q_DECLARE_METATYPE(lumora::test::TestSheetRows)

namespace {

// "bh|mc|pyjm|lxr|lxdh|sj|cz|lxdz|yhzh|bz" in id order.
QStringList StoredRows()
{
    QStringList rows;
    SqlQuery query("SELECT bh, mc, pyjm, lxr, lxdh, sj, cz, lxdz, yhzh, bz FROM gyszl ORDER BY id");
    query.exec();
    while (query.next()) {
        QStringList fields;
        // Ten fields, one for each selected column, so an empty column still shows as an empty
        // field between pipes.
        for (int i = 0; i < 10; ++i)
            fields << query.text(i);
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace

class TestSupplierImport : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the generated workbooks and the LibreOffice profile; QTemporaryDir removes it along
    // with the test object.
    QTemporaryDir m_dir;

    // Writes rows as suppliers.xlsx in the temporary dir and imports it, running betweenPasses
    // after the checking pass and before writing. It returns the refusal, or nothing when the
    // import went through.
    std::optional<MessageText> import(const TestSheetRows &rows,
                                      const std::function<void()> &betweenPasses = {})
    {
        SupplierImportRules rules;
        return ImportTestWorkbook(TestWorkbookIn(m_dir.path(), QStringLiteral("suppliers.xlsx"), rows), rules,
                                  betweenPasses);
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Seeded after each reset so that every case has a stored code to collide with.
        Execute("INSERT INTO gyszl (bh, mc) VALUES ('G01', '老供应商')");
    }
    void cleanupTestCase() { m_database.drop(); }

    // Row numbers count the header as row 1. Cells are checked one column at a time from left to
    // right. With codes left of names, the database repeat in row 3 is named before the empty name
    // in row 2, and the other way round when names come first. Codes compare regardless of letter
    // case: g01 repeats G01, and a1 in row 5 repeats A1, while the empty codes between them are
    // not repeats.
    void refusals_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QString>("refusal");
        const QString prefix = QStringLiteral("要导入的EXCEL数据中，第");
        QTest::newRow("second supplier without a name names row 3")
            << TestSheetRows{{"供应商编号", "供应商名称"}, {"A1", "甲"}, {"A2", ""}, {"A3", "丙"}}
            << prefix + "3行的供应商名称栏为空，不能导入！";
        QTest::newRow("quote in a code") << TestSheetRows{{"编号", "名称"}, {"A'1", "甲"}}
                                         << prefix + "2行的供应商编号中出现了引号，不能导入！";
        QTest::newRow("code in the table, other letters")
            << TestSheetRows{{"编号", "名称"}, {"A1", "甲"}, {"g01", "乙"}}
            << prefix + "3行的供应商编号在数据库中重复，请检查！";
        QTest::newRow("code repeated within the sheet, at its row")
            << TestSheetRows{{"编号", "名称"}, {"A1", "甲"}, {"", "乙"}, {"", "丙"}, {"a1", "丁"}}
            << prefix + "5行的编号在EXCEL中重复，请检查！";
        QTest::newRow("code column left of the name column speaks first")
            << TestSheetRows{{"编号", "名称"}, {"A1", ""}, {"G01", "乙"}}
            << prefix + "3行的供应商编号在数据库中重复，请检查！";
        QTest::newRow("name column left of the code column speaks first")
            << TestSheetRows{{"名称", "编号"}, {"", "A1"}, {"乙", "G01"}}
            << prefix + "2行的供应商名称栏为空，不能导入！";
        QTest::newRow("no name column: its first row")
            << TestSheetRows{{"编号", "电话"}, {"A1", "1"}} << prefix + "2行的供应商名称栏为空，不能导入！";
    }
    void refusals()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QString, refusal);
        // The refusal must leave the table as it was: nothing is written once a cell fails.
        const QStringList before = StoredRows();
        const auto message = import(rows);
        QVERIFY(message);
        QCOMPARE(message->text, refusal);
        QCOMPARE(message->icon, MessageIcon::Warning);
        QCOMPARE(StoredRows(), before);
    }

    // The pinyin code is taken from the trimmed name (甲 → J, 右边 → YB), and a mobile number given
    // as a number is stored without decimals. Short headers map to their columns in any order, and
    // of two name columns the rightmost wins.
    void imports_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QStringList>("stored"); // after 老供应商
        QTest::newRow("long headers, every column")
            << TestSheetRows{{"供应商编号", "供应商名称", "联系人", "联系电话", "手机", "传真", "联系地址",
                              "银行账号", "备注"},
                             {"0001", "北京文具", "王", "010-1", 13800000001.0, "010-2", "北京", "6222",
                              "月结"}}
            << QStringList{"0001|北京文具|BJWJ|王|010-1|13800000001|010-2|北京|6222|月结"};
        QTest::newRow("short headers in any order")
            << TestSheetRows{{"账号", "地址", "移动电话", "电话", "名称", "编号"},
                             {"6", "上海", "139", "021", "上海耗材", "S1"}}
            << QStringList{"S1|上海耗材|SHHC||021|139||上海|6|"};
        QTest::newRow("no code column: every code empty")
            << TestSheetRows{{"名称"}, {"甲"}, {"乙"}} << QStringList{"|甲|J|||||||", "|乙|Y|||||||"};
        QTest::newRow("empty codes are not repeats")
            << TestSheetRows{{"编号", "名称"}, {"", "甲"}, {"", "乙"}}
            << QStringList{"|甲|J|||||||", "|乙|Y|||||||"};
        QTest::newRow("rightmost of two name columns; blanks trimmed")
            << TestSheetRows{{"名称", "供应商名称"}, {"左", " 右边 "}} << QStringList{"|右边|YB|||||||"};
    }
    void imports()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QStringList, stored);
        const auto message = import(rows);
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        // The supplier seeded by init stays first, with every field but code and name empty.
        QCOMPARE(StoredRows(), QStringList{"G01|老供应商||||||||"} + stored);
    }

    // A code another workstation saved after the checking pass: its row is refused in the
    // checking pass's words and nothing is written.
    void codeSavedMeanwhileRefusesItsRow()
    {
        const auto message = import({{"编号", "名称"}, {"A1", "甲"}, {"A2", "乙"}, {"A3", "丙"}},
                                    [] { Execute("INSERT INTO gyszl (bh, mc) VALUES ('a2', '别人的')"); });
        QVERIFY(message);
        QCOMPARE(message->text, QString("要导入的EXCEL数据中，第3行的供应商编号在数据库中重复，请检查！"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 2);
    }

    // The delivered template, made by LibreOffice from its flat source, reads as an import.
    void deliveredTemplateImports()
    {
        const QString path = TestDatabase::sourceDir() + QStringLiteral("/data/供应商资料导入模板.xls");
        QVERIFY(QFile::exists(path));
        SupplierImportRules rules;
        // No message means the template imported; the count then holds the seeded supplier and two
        // rows from the template.
        QVERIFY(!ImportTestWorkbook(path, rules));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gyszl").toInt(), 3);
        QCOMPARE(QueryValue("SELECT CONCAT(bh, '|', pyjm) FROM gyszl WHERE bh = '0001'").toString(),
                 QString("0001|BJWJYPYXGS"));
    }

    // A workbook LibreOffice writes as .xls (not our own test writer): codes keep their zeros.
    void xlsBySofficeImports()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // The test is skipped, not failed, where LibreOffice is missing.
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        const QString xlsx = TestWorkbookIn(m_dir.path(), QStringLiteral("made.xlsx"),
                                            {{"编号", "名称", "手机"}, {"007", "甲商行", 13912345678.0}});
        QProcess process;
        // -env:UserInstallation points LibreOffice at a fresh profile under the temporary dir, and
        // --headless converts without a window.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                    m_dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("xls"), QStringLiteral("--outdir"), m_dir.path(), xlsx});
        // Waits up to 90 seconds; if the output file is missing, the converter's stderr becomes
        // the failure message.
        QVERIFY(process.waitForFinished(90000));
        const QString xls = m_dir.filePath(QStringLiteral("made.xls"));
        QVERIFY2(QFile::exists(xls), qPrintable(process.readAllStandardError()));
        SupplierImportRules rules;
        const auto message = ImportTestWorkbook(xls, rules);
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        // The code 007 keeps its leading zeros, and the mobile number reads back as whole digits.
        QCOMPARE(QueryValue("SELECT CONCAT(bh, '|', mc, '|', sj) FROM gyszl WHERE mc = '甲商行'").toString(),
                 QString("007|甲商行|13912345678"));
    }
};

QTEST_GUILESS_MAIN(TestSupplierImport)
#include "tst_supplierimport.moc"
