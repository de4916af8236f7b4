// The custodian import's rules on the real database: headers found exactly and in any order,
// the checking pass refusing at the first bad cell in column order, and the rows written.
#include "bulkinsert.h"
#include "custodianimportrules.h"
#include "db.h"
#include "failingtrigger.h"
#include "importrun.h"
#include "testdatabase.h"
#include "testimport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

// Registering the sheet type lets QTest::addColumn and QFETCH carry whole sheets through the data
// tables below.
Q_DECLARE_METATYPE(lumora::test::TestSheetRows)

namespace {

// The stored rows as "ygbh|ygxm|xb|bmmc|lysj|sflz|lzsj|pyjm", in id order.
QStringList StoredRows()
{
    QStringList rows;
    // The column order matches the expected strings in imports_data, and ordering by id gives the
    // rows in the order the import wrote them.
    SqlQuery query("SELECT ygbh, ygxm, xb, bmmc, lysj, sflz, lzsj, pyjm FROM bgry ORDER BY id");
    query.exec();
    while (query.next()) {
        QStringList fields;
        // All eight columns are read as text, and the expected rows rely on an unset column
        // reading as empty text between two bars.
        for (int i = 0; i < 8; ++i)
            fields << query.text(i);
        rows << fields.join(u'|');
    }
    return rows;
}

void AddStaff(const QString &number, const QString &name)
{
    // Only the number and the name are set. The refusal cases use the stored "E01" to make the
    // database duplicate check fire.
    Execute("INSERT INTO bgry (ygbh, ygxm) VALUES (?, ?)", {number, name});
}

} // namespace

class TestCustodianImport : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // The workbooks are written under this temporary directory, which is removed with the test
    // object.
    QTemporaryDir m_dir;

    // Checks the sheet, and when it passes writes it in one transaction.
    std::optional<MessageText> import(const TestSheetRows &rows)
    {
        CustodianImportRules rules;
        // Each call writes the rows to staff.xlsx in the directory and runs the rules on it. An
        // empty optional means the sheet passed and was written, and a message means it was
        // refused.
        return ImportTestWorkbook(TestWorkbookIn(m_dir.path(), QStringLiteral("staff.xlsx"), rows), rules);
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // The reset runs before every test function and data row, so rows added by AddStaff or by an
    // import never carry over.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void refusals_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QString>("refusal");
        // The prefix is shared by refusals that name a row. The missing-header refusal has no row
        // number, so it does not use it.
        const QString prefix = QStringLiteral("要导入的EXCEL数据中，第");

        // Row numbers count the header as row 1. The empty name is in the fifth sheet row, after
        // three valid ones.
        QTest::newRow("row 5 without a name, rows 2 to 4 valid")
            << TestSheetRows{{"姓名", "部门"}, {"甲", "A"}, {"乙", "A"}, {"丙", "A"}, {"", "A"}, {"丁", "A"}}
            << prefix + "5行的姓名栏为空，不能导入！";
        // The number column stands left of the name column, so its row 3 comes first.
        QTest::newRow("number reported before name")
            << TestSheetRows{{"编号", "姓名"}, {"N1", ""}, {"E01", "乙"}}
            << prefix + "3行的编号在数据库中重复，请检查！";
        // This is the mirror of the case above. The name column is checked in full before the
        // number column to its right, so row 2's empty name wins over row 3's duplicate.
        QTest::newRow("name reported before a number to its right")
            << TestSheetRows{{"姓名", "编号"}, {"", "N1"}, {"乙", "E01"}}
            << prefix + "2行的姓名栏为空，不能导入！";
        // "员工编号" is accepted as the number header. Row 4's "E01" matches the staff row added
        // before each refusal.
        QTest::newRow("number already in the table")
            << TestSheetRows{{"员工编号", "姓名"}, {"N1", "甲"}, {"N2", "乙"}, {"E01", "丙"}}
            << prefix + "4行的编号在数据库中重复，请检查！";
        // "e01" matches the stored "E01", so the database comparison ignores letter case.
        QTest::newRow("number in the table in other letters")
            << TestSheetRows{{"编号", "姓名"}, {"e01", "甲"}} << prefix + "2行的编号在数据库中重复，请检查！";
        // The empty numbers in rows 4 and 5 are not duplicates of each other. Row 6 is reported
        // against the first row holding N1.
        QTest::newRow("number twice in the sheet")
            << TestSheetRows{{"编号", "姓名"}, {"N1", "甲"}, {"N2", "乙"}, {"", "丙"}, {"", "丁"}, {"N1", "戊"}}
            << prefix + "6行的编号与第2行的编号重复，不能导入！";
        QTest::newRow("quote in a number")
            << TestSheetRows{{"人员编号", "姓名"}, {"N'1", "甲"}} << prefix + "2行的编号中出现了引号，不能导入！";
        // "离职" also names the has-left column, and an empty has-left cell is refused, unlike an
        // empty number.
        QTest::newRow("has-left empty")
            << TestSheetRows{{"姓名", "离职"}, {"甲", "是"}, {"乙", ""}} << prefix + "3行的是否离职栏为空，不能导入！";
        // Row 2's "TRUE" passes, so row 3's "Y" is the one reported.
        QTest::newRow("has-left Y")
            << TestSheetRows{{"姓名", "是否离职"}, {"甲", "TRUE"}, {"乙", "Y"}}
            << prefix + "3行的是否离职栏只能填写“是”、“否”或者“True”、“False”，导入失败！";
        // "2020-3-5" passes with single-digit month and day, so only the Chinese date form is
        // refused here.
        QTest::newRow("employment date with 年月日")
            << TestSheetRows{{"姓名", "录用时间"}, {"甲", "2020-3-5"}, {"乙", "2020年3月5日"}}
            << prefix + "3行的录用时间格式不是日期型，日期格式为“yyyy-mm-dd”！";
        // The date is well shaped but has no such day, so the check tests the calendar, not only
        // the digits.
        QTest::newRow("leaving date not a date")
            << TestSheetRows{{"姓名", "离职时间"}, {"甲", "2020-02-30"}}
            << prefix + "2行的离职时间格式不是日期型，日期格式为“yyyy-mm-dd”！";
        // Both name columns are checked, although only the right one is stored.
        QTest::newRow("left one of two name columns")
            << TestSheetRows{{"员工姓名", "姓名"}, {"", "甲"}} << prefix + "2行的姓名栏为空，不能导入！";
        // Over-long cells are refused in the user's words before anything is written, counted in
        // characters; a cell's own check comes first.
        QTest::newRow("name longer than its column")
            << TestSheetRows{{"姓名", "部门"}, {"甲", "A"}, {QString(256, u'名'), "A"}}
            << prefix + "3行的姓名栏超过了255个字符，不能导入！";
        // The message names the column by its header as written, "员工编号", and the length check
        // fires before the database lookup.
        QTest::newRow("number longer than its column, before the table is asked")
            << TestSheetRows{{"员工编号", "姓名"}, {QString(256, u'N'), "甲"}}
            << prefix + "2行的员工编号栏超过了255个字符，不能导入！";
        // Each "𠮷" is one character but two UTF-16 units. Row 2's empty remark passes, and the
        // column is still length-checked though it has no other rule.
        QTest::newRow("remark longer than its column, a column without checks")
            << TestSheetRows{{"姓名", "备注"}, {"甲", ""}, {"乙", QString::fromUtf8("𠮷").repeated(256)}}
            << prefix + "3行的备注栏超过了255个字符，不能导入！";
        // This cell is far under 255 characters, so it is the date check, not the length check,
        // that refuses it.
        QTest::newRow("date too long: the date check speaks")
            << TestSheetRows{{"姓名", "录用时间"}, {"甲", "2020-01-011"}}
            << prefix + "2行的录用时间格式不是日期型，日期格式为“yyyy-mm-dd”！";
        // Headers must match exactly: with a trailing blank no name column is found, and the whole
        // sheet is refused without a row number.
        QTest::newRow("name header with a trailing blank")
            << TestSheetRows{{"姓名 ", "部门"}, {"甲", "A"}}
            << "要导入的EXCEL数据中没有“姓名”或“员工姓名”栏，不能导入！";
    }

    void refusals()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QString, refusal);
        // The staff row is added before the snapshot, so "before" includes it.
        AddStaff("E01", "老员工");
        const QStringList before = StoredRows();
        const auto message = import(rows);
        QVERIFY(message);
        QCOMPARE(message->text, refusal);
        QCOMPARE(message->caption, QStringLiteral("提示"));
        QCOMPARE(message->icon, MessageIcon::Warning);
        // Nothing is written, even when valid rows come before the refused one.
        QCOMPARE(StoredRows(), before);
    }

    void imports_data()
    {
        QTest::addColumn<TestSheetRows>("rows");
        QTest::addColumn<QStringList>("stored"); // ygbh|ygxm|xb|bmmc|lysj|sflz|lzsj|pyjm

        // The department is stored as written, whether or not it exists. An absent has-left column
        // stores 0, and pyjm holds the name's initials.
        QTest::newRow("name, department and has-left in any order")
            << TestSheetRows{{"离职", "部门", "姓名"}, {"否", "不存在的部门/二级", "王小明"}}
            << QStringList{"|王小明||不存在的部门/二级||0||WXM"};
        // "TRUE", "true" and "是" store 1, and "否", "FALSE" and "false" store 0. The last row is a
        // boolean cell rather than text, and it too stores 1.
        QTest::newRow("has-left words")
            << TestSheetRows{{"姓名", "是否离职"}, {"甲", "TRUE"}, {"乙", "true"}, {"丙", "是"},
                             {"丁", "否"}, {"戊", "FALSE"}, {"己", "false"}, {"庚", true}}
            << QStringList{"|甲||||1||J", "|乙||||1||Y", "|丙||||1||B", "|丁||||0||D", "|戊||||0||W",
                           "|己||||0||J", "|庚||||1||G"};
        // Empty numbers stay empty, and "0007" keeps its leading zeros because numbers are kept as
        // text.
        QTest::newRow("empty numbers kept empty")
            << TestSheetRows{{"编号", "姓名"}, {"", "甲"}, {"0007", "乙"}, {"", "丙"}}
            << QStringList{"|甲||||0||J", "0007|乙||||0||Y", "|丙||||0||B"};
        // Text dates and date cells both come out as yyyy-mm-dd, so "2020-3-5" becomes 2020-03-05,
        // and an empty leaving date stays empty.
        QTest::newRow("dates as text and as date cells")
            << TestSheetRows{{"姓名", "录用时间", "离职时间", "是否离职"},
                             {"甲", "2020-3-5", QDate(2023, 12, 31), "是"}, {"乙", QDate(2019, 1, 2), "", "否"}}
            << QStringList{"|甲|||2020-03-05|1|2023-12-31|J", "|乙|||2019-01-02|0||Y"};
        // A numeric cell shown with a time format, 43895.5, and a text with a time both keep only
        // their date.
        QTest::newRow("dates shown with their time")
            << TestSheetRows{{"姓名", "录用时间", "离职时间", "是否离职"},
                             {"甲", QVariant::fromValue(ShownNumber{43895.5, "yyyy-mm-dd hh:mm:ss"}),
                              "2023-12-31 08:30:00", "是"}}
            << QStringList{"|甲|||2020-03-05|1|2023-12-31|J"};
        // "部门" and "工作部门" both fill the department, and the rightmost one, "右", is stored. The
        // name " 李雷 " is trimmed to 李雷, giving pyjm LL.
        QTest::newRow("rightmost of two columns stored; sex and blanks trimmed")
            << TestSheetRows{{"部门", "姓名", "工作部门", "性别"}, {"左", " 李雷 ", "右", "男"}}
            << QStringList{"|李雷|男|右||0||LL"};
        // "职务" matches no field. "姓名 " with its trailing blank is no name header, so only 甲 is
        // stored.
        QTest::newRow("unknown columns ignored")
            << TestSheetRows{{"姓名", "职务", "姓名 "}, {"甲", "经理", "乙"}} << QStringList{"|甲||||0||J"};
        // Numbers that differ in a rare character or an emoji are three numbers.
        QTest::newRow("numbers apart in characters outside the basic plane")
            << TestSheetRows{{"编号", "姓名"}, {"W😀", "甲"}, {"W𠀀", "乙"}, {"W😁", "丙"}}
            << QStringList{"W😀|甲||||0||J", "W𠀀|乙||||0||Y", "W😁|丙||||0||B"};
        QTest::newRow("letters of one, two and three bytes in one value")
            << TestSheetRows{{"姓名", "部门"}, {"甲", "Café·北京±5°"}} << QStringList{"|甲||Café·北京±5°||0||J"};
        // Unlike a number, a name may hold a quote. Its pyjm is the name uppercased with the quote
        // kept.
        QTest::newRow("quote in a name is stored as written")
            << TestSheetRows{{"姓名"}, {"O'Brien"}} << QStringList{"|O'Brien||||0||O'BRIEN"};
    }

    void imports()
    {
        QFETCH(TestSheetRows, rows);
        QFETCH(QStringList, stored);
        const auto message = import(rows);
        // If the import refuses, its message text is shown as the failure reason.
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        QCOMPARE(StoredRows(), stored);
    }

    void allTwelveFieldsStored()
    {
        // The mobile number is a numeric cell and is expected back as "13812345678", without a
        // decimal part.
        const auto message = import({{"编号", "姓名", "性别", "部门", "录用时间", "身份证号", "联系电话", "手机", "联系地址",
                                      "是否离职", "离职时间", "备注"},
                                     {"001", "张三", "男", "总部/财务", "2010-01-01", "110101199001011234", "010-1234",
                                      13812345678.0, "北京", "是", "2020-6-1", "调走"}});
        QVERIFY(!message);
        // The query reads thirteen columns: the twelve sheet fields plus the derived pyjm.
        SqlQuery query("SELECT ygbh, ygxm, xb, bmmc, lysj, sfzh, lxdh, sj, lxdz, sflz, lzsj, bz, pyjm FROM bgry");
        query.exec();
        QVERIFY(query.next());
        QStringList values;
        for (int i = 0; i < 13; ++i)
            values << query.text(i);
        QCOMPARE(values, (QStringList{"001", "张三", "男", "总部/财务", "2010-01-01", "110101199001011234", "010-1234",
                                      "13812345678", "北京", "1", "2020-06-01", "调走", "ZS"}));
    }

    // Many rows go in several statements of one transaction; a failing last one leaves none.
    void failureInTheLastStatementWritesNothing()
    {
        TestSheetRows rows{{"编号", "姓名"}};
        for (int i = 1; i <= 2500; ++i)
            rows.append({QStringLiteral("S%1").arg(i), i == 2500 ? QStringLiteral("坏") : QStringLiteral("员工")});
        const QString path = m_dir.filePath(QStringLiteral("many.xlsx"));
        QVERIFY(WriteTestWorkbook(path, rows));
        test::FailingTrigger refuse("bgry", test::RefusedWrite::Insert, "NEW.ygxm = '坏'", "refused");
        const SheetRowSource source = SheetRowSource::FromFile(path);
        CustodianImportRules rules;
        ImportRun run(source, rules);
        // The check passes because the trigger acts only when rows are inserted.
        QVERIFY(!run.check());
        int steps = 0;
        // The progress callback is counted once for each statement that went in before the
        // failure.
        const TransactionResult result = RunInTransaction([&] { run.insertAll([&](int, int) { ++steps; }); });
        // The trigger is removed before the checks, because a failing QVERIFY or QCOMPARE returns
        // early.
        refuse.remove();
        QVERIFY(!result.ok());
        QCOMPARE(steps, 2); // two statements went in before the third failed
        // A count of zero shows that the first two statements were rolled back with the third.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry").toInt(), 0);
    }

    // A number another workstation saved after the check reaches the window as the server's
    // duplicate key, which it turns back into the check's message; the statement writes nothing.
    void bulkInsertReportsDuplicateKey()
    {
        AddStaff("E01", "老员工");
        BulkInsert insert("bgry", {"ygbh", "ygxm"});
        insert.addRow({"E02", "甲"});
        // "e01" differs from the stored "E01" only in letter case, yet the server treats it as the
        // same key.
        insert.addRow({"e01", "乙"});
        try {
            insert.exec();
            QFAIL("the duplicate was written");
        } catch (const DbError &error) {
            QVERIFY2(error.isDuplicateKey(), qPrintable(error.message()));
        }
        // Only the staff row added first is left; "E02", in the same statement, was not written
        // either.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry").toInt(), 1);
    }
};

// The tests need no GUI, so no widget application is created.
QTEST_GUILESS_MAIN(TestCustodianImport)
#include "tst_custodianimport.moc"
