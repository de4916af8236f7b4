// The asset import's rules on the real database: a small good sheet, changed per case, either
// refused at the right row with nothing written or stored with its derived values; the same
// rows read from .xls and .xlsx store the same values.
#include "assetimportrules.h"
#include "db.h"
#include "importrun.h"
#include "testdatabase.h"
#include "sofficeconvert.h"
#include "testimport.h"
#include "workstations.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// One change of the good sheet: a cell (by its column's header in the good sheet and its
// spreadsheet row), a header renamed, a column dropped or a column added on the right.
struct SheetChange {
    // Cell uses column, row and value. Header uses column and takes value as the new header. Drop
    // uses only column. Add takes column as the new header and values for the data rows.
    enum Kind { Cell, Header, Drop, Add } kind = Cell;
    QString column;
    int row = 0;
    QVariant value;
    QVariantList values;
};
using SheetChanges = QList<SheetChange>;

// row is the spreadsheet row, with the header as row 1, so row 2 is the first data row; Changed
// subtracts 1 to index.
SheetChange SetCell(const QString &column, int row, const QVariant &value)
{
    return {SheetChange::Cell, column, row, value, {}};
}
SheetChange Rename(const QString &column, const QString &header)
{
    return {SheetChange::Header, column, 0, header, {}};
}
SheetChange DropColumn(const QString &column)
{
    return {SheetChange::Drop, column, 0, {}, {}};
}
SheetChange AddColumn(const QString &header, const QVariantList &values)
{
    return {SheetChange::Add, header, 0, {}, values};
}

// The good sheet's columns in order. Changed finds a column by its position here, and the short
// headers pair with these by index.
const QStringList kLongHeaders{"资产编号", "资产名称", "资产分类", "使用部门", "存放地点", "保管人员",
                               "购置日期", "资产数量", "单价",     "净残值率", "折旧方法", "使用年限",
                               "登记日期", "登记人",   "出厂日期", "数字项一", "日期项一"};
const QStringList kShortHeaders{"编号",     "名称",   "分类",     "部门",     "地点",     "保管人",
                                "购入日期", "数量",   "单价",     "残值率",   "折旧方式", "年限",
                                "登记日",   "登记人", "生产日期", "数字项一", "日期项一"};

// A header row and three data rows that mix QDate cells with date texts such as "2019-5-1", and
// leave the optional columns empty in the last two rows.
TestSheetRows GoodSheet()
{
    TestSheetRows rows{QVariantList(kLongHeaders.begin(), kLongHeaders.end())};
    rows.append({"ZC001", "台式计算机", "01.电子设备", "总部/财务部", "办公楼201", "张三", QDate(2019, 5, 1),
                 2, 0.1, 5, "平均年限法", 5, "2019-05-10", "李四", QDate(2018, 3, 1), 12.5,
                 QDate(2020, 1, 2)});
    rows.append({"ZC002", "打印机", "01.电子设备", "总部", "办公楼202", "王五", "2019-05-01", 3, 1999.99, 0,
                 "不计提折旧", 3, QDate(2019, 5, 10), "李四", "", "", ""});
    rows.append({"ZC003", "办公桌", "02.家具", "总部/行政部", "仓库", "赵六", "2019-5-1", 1, 800, 3,
                 "双倍余额递减法", 10, "2019-05-10", "", "", "", ""});
    return rows;
}

// Changes apply in order to a fresh good sheet, and a column is always found by its original long
// header, even after a Rename of that column.
TestSheetRows Changed(const SheetChanges &changes)
{
    TestSheetRows rows = GoodSheet();
    for (const SheetChange &change : changes) {
        const int column = int(kLongHeaders.indexOf(change.column));
        switch (change.kind) {
        case SheetChange::Cell:
            rows[change.row - 1][column] = change.value;
            break;
        case SheetChange::Header:
            rows[0][column] = change.value;
            break;
        case SheetChange::Drop:
            for (QVariantList &row : rows)
                row[column] = QVariant(); // an empty column: no header, no cells
            break;
        case SheetChange::Add:
            rows[0].append(change.column);
            for (int row = 1; row < rows.size(); ++row)
                rows[row].append(change.values.value(row - 1));
            break;
        }
    }
    return rows;
}

// The 20 columns StoredRows compares. The field indexes in GoodRowsWith count from 0 in this list:
// 8 zcsl, 9 dj, 10 yz, 12 jz, 18 zdysz1.
const QString kStoredColumns = QStringLiteral(
    "zcbh, zcmc, zcfl, sybm, cfdd, bgry, ccrq, gzrq, zcsl, dj, yz, ljzj, jz, jczl, zjff, yjsynx, djrq, djr, "
    "zdysz1, zdyrq1");

// The stored rows as kStoredColumns joined by "|", in id order.
QStringList StoredRows()
{
    QStringList rows;
    SqlQuery query(QStringLiteral("SELECT %1 FROM zcinfo ORDER BY id").arg(kStoredColumns));
    query.exec();
    while (query.next()) {
        QStringList fields;
        // 20 must stay equal to the number of columns in kStoredColumns.
        for (int i = 0; i < 20; ++i)
            fields << query.text(i);
        rows << fields.join(u'|');
    }
    return rows;
}

// The good sheet as stored.
QStringList GoodRows()
{
    // Derived values: yz = dj × zcsl (0.1 × 2 = 0.2000, 1999.99 × 3 = 5999.9700), ljzj is 0, so jz
    // equals yz. Amounts carry four decimals. Empty custom numbers become 0.0000, and empty dates
    // become empty text.
    return {
        "ZC001|台式计算机|01.电子设备|总部/"
        "财务部|办公楼201|张三|2018-03-01|2019-05-01|2|0.1000|0.2000|0.0000|0.2000|5.0000|"
        "平均年限法|5|2019-05-10|李四|12.5000|2020-01-02",
        "ZC002|打印机|01.电子设备|总部|办公楼202|王五||2019-05-01|3|1999.9900|5999.9700|0.0000|5999.9700|0."
        "0000|"
        "不计提折旧|3|2019-05-10|李四|0.0000|",
        "ZC003|办公桌|02.家具|总部/行政部|仓库|赵六||2019-05-01|1|800.0000|800.0000|0.0000|800.0000|3.0000|"
        "双倍余额递减法|10|2019-05-10||0.0000|"};
}

// The good rows with fields replaced: (data row from 0, field index in kStoredColumns, text).
using StoredChange = std::tuple<int, int, QString>;
QStringList GoodRowsWith(const QList<StoredChange> &changes)
{
    QStringList rows = GoodRows();
    for (const auto &[row, field, text] : changes) {
        QStringList fields = rows[row].split(u'|');
        // Example: {0, 9, "1234.5000"} replaces dj in the first data row and leaves the other
        // fields as in GoodRows.
        fields[field] = text;
        rows[row] = fields.join(u'|');
    }
    return rows;
}

QVariant Shown(double value, const char *format)
{
    // Pairs a cell's number with the number format it is shown in, so the import sees the
    // formatted cell rather than plain text.
    return QVariant::fromValue(ShownNumber{value, QString::fromUtf8(format)});
}

// Amounts with group separators and a yuan sign, a grouped count, a date with its time.
SheetChanges ShownSheet()
{
    return {SetCell("单价", 2, Shown(1234.5, "#,##0.00")),
            SetCell("单价", 3, Shown(2469, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00")),
            SetCell("净残值率", 4, Shown(3, "[$¥-804]#,##0.00")),
            SetCell("资产数量", 4, Shown(1200, "#,##0")),
            SetCell("购置日期", 2, Shown(43586.5, "yyyy-mm-dd hh:mm:ss")),
            SetCell("数字项一", 2, Shown(-12.5, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00"))};
}

QStringList ShownRows()
{
    // Traced: 1234.5 × 2 = 2469 for yz and jz, 2469 × 3 = 7407, and 1200 × 800 = 960000. The
    // grouped count is stored as 1200. The currency-formatted rate and the date with a time store
    // the same values as the good sheet.
    return GoodRowsWith({{0, 9, "1234.5000"},
                         {0, 10, "2469.0000"},
                         {0, 12, "2469.0000"},
                         {0, 18, "-12.5000"},
                         {1, 9, "2469.0000"},
                         {1, 10, "7407.0000"},
                         {1, 12, "7407.0000"},
                         {2, 8, "1200"},
                         {2, 10, "960000.0000"},
                         {2, 12, "960000.0000"}});
}

void AddAsset(const QString &number)
{
    // A bare row with a fixed name, present only so that its number is already in the register.
    Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES (?, '在册资产')", {number});
}

QString FixturePath(const QString &name)
{
    // Fixtures are read from the source tree.
    return TestDatabase::sourceDir() + QStringLiteral("/tests/assets/core/data/") + name;
}

// Every column of every stored row, in id order, for comparing two imports.
QStringList AllStoredColumns()
{
    QStringList rows;
    // Compares every column in AssetImportRules::Columns, not only the 20 StoredRows uses.
    SqlQuery query(
        QStringLiteral("SELECT %1 FROM zcinfo ORDER BY id").arg(AssetImportRules::Columns().join(u", ")));
    query.exec();
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < AssetImportRules::Columns().size(); ++i)
            fields << query.text(i);
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace

// Needed so that SheetChanges can be a QTest data column.
Q_DECLARE_METATYPE(SheetChanges)

class TestAssetImport : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the workbooks written by the tests; the directory goes away with the object.
    QTemporaryDir m_dir;

    // Writes the rows to assets.xlsx and imports them with fresh rules. betweenPasses runs between
    // the import's passes. Callers treat an empty result as success and a message as a refusal.
    std::optional<MessageText> import(const TestSheetRows &rows,
                                      const std::function<void()> &betweenPasses = {})
    {
        AssetImportRules rules;
        return ImportTestWorkbook(TestWorkbookIn(m_dir.path(), QStringLiteral("assets.xlsx"), rows), rules,
                                  betweenPasses);
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void refusals_data()
    {
        QTest::addColumn<SheetChanges>("changes");
        QTest::addColumn<QString>("takenMeanwhile"); // saved by another workstation between the passes
        // Each refusal is only the text after this prefix; refusals() prepends it before
        // comparing.
        QTest::addColumn<QString>("refusal");        // after "要导入的EXCEL数据中，第"

        const auto row = [](const char *name, SheetChanges changes, const QString &refusal) {
            QTest::newRow(name) << changes << QString() << refusal;
        };
        // Row numbers in the refusals are spreadsheet rows, with the header as row 1.
        row("quote in a number", {SetCell("资产编号", 3, "ZC'2")}, "3行的资产编号中出现了引号，不能导入！");
        row("number in the register, last row", {SetCell("资产编号", 4, "ZC900")},
            "4行的资产编号在数据库中重复，请检查！");
        // zc900 is refused against the seeded ZC900, so the register check ignores letter case.
        row("number in the register in other letters", {SetCell("资产编号", 2, "zc900")},
            "2行的资产编号在数据库中重复，请检查！");
        row("number empty", {SetCell("资产编号", 3, " ")}, "3行的资产编号栏为空，不能导入！");
        // A repeat is reported at the later row, naming the earlier one, even when only the letter
        // case differs.
        row("number repeated, letter case aside", {SetCell("资产编号", 4, "zc002")},
            "4行的资产编号与第3行重复，请检查！");
        row("name empty", {SetCell("资产名称", 3, "")}, "3行的资产名称栏为空，不能导入！");
        row("category empty", {SetCell("资产分类", 4, "")}, "4行的资产分类栏为空，不能导入！");
        row("location empty", {SetCell("存放地点", 2, "")}, "2行的存放地点栏为空，不能导入！");
        row("department empty", {SetCell("使用部门", 3, "")}, "3行的使用部门栏为空，不能导入！");
        row("custodian empty", {SetCell("保管人员", 3, "")}, "3行的保管人员栏为空，不能导入！");
        row("purchase date empty", {SetCell("购置日期", 3, "")}, "3行的购置日期栏为空，不能导入！");
        row("purchase date with 年月日", {SetCell("购置日期", 3, "2019年5月1日")},
            "3行的购置日期格式不是日期型，日期格式为“yyyy-mm-dd”！");
        row("quantity empty", {SetCell("资产数量", 4, "")}, "4行的资产数量栏为空，不能导入！");
        row("quantity not whole", {SetCell("资产数量", 4, 2.5)}, "4行的资产数量格式不是整数型数据！");
        row("price empty", {SetCell("单价", 2, "")}, "2行的单价栏为空，不能导入！");
        row("price not an amount", {SetCell("单价", 2, "12元")}, "2行的单价格式不是货币型数据！");
        row("rate empty", {SetCell("净残值率", 3, "")}, "3行的净残值率栏为空，不能导入！");
        row("rate not an amount", {SetCell("净残值率", 3, "5%")}, "3行的净残值率格式不是货币型数据！");
        row("method empty", {SetCell("折旧方法", 3, "")}, "3行的折旧方法栏为空，不能导入！");
        row("method 直线法", {SetCell("折旧方法", 3, "直线法")},
            "3行的折旧方法只能是软件规定的折旧方法：\r\r不计提折旧、平均年限法、年数总和法、双倍余额递减法，"
            "请检查！");
        row("registration date empty", {SetCell("登记日期", 4, "")}, "4行的登记日期为空，不能导入！");
        row("registration date not a date", {SetCell("登记日期", 4, "2019/05/10")},
            "4行的登记日期格式不是日期型，日期格式为“yyyy-mm-dd”！");
        row("service life empty", {SetCell("使用年限", 2, "")}, "2行的使用年限栏为空，不能导入！");
        row("service life not whole", {SetCell("使用年限", 2, "五年")}, "2行的使用年限格式不是整数型数据！");
        // What the cell shows is what is checked.
        row("quantity shown with decimals", {SetCell("资产数量", 4, Shown(3, "0.00"))},
            "4行的资产数量格式不是整数型数据！");
        // The cell holds a date, but what it shows has no day, so it is refused.
        row("purchase date shown without its day", {SetCell("购置日期", 3, Shown(43586, "yyyy-mm"))},
            "3行的购置日期格式不是日期型，日期格式为“yyyy-mm-dd”！");
        // A value shown with a date format but holding no whole day is refused.
        row("a time under a date format", {SetCell("登记日期", 2, Shown(0.5, "yyyy-mm-dd"))},
            "2行的登记日期格式不是日期型，日期格式为“yyyy-mm-dd”！");
        // A missing required column counts as empty in every row, before any column speaks.
        row("no quantity column", {DropColumn("资产数量"), SetCell("资产名称", 2, "")},
            "2行的资产数量栏为空，不能导入！");
        // Without a number column, the first data row is reported as having an empty number.
        row("no number column", {DropColumn("资产编号")}, "2行的资产编号栏为空，不能导入！");
        // A header with a trailing blank matches no column, so the number column counts as
        // missing.
        row("number header with a blank is no number column", {Rename("资产编号", "资产编号 ")},
            "2行的资产编号栏为空，不能导入！");
        // Column by column from the left: the name's row 4 before the price's row 3.
        row("two faults: the left column's", {SetCell("单价", 3, "x"), SetCell("资产名称", 4, "")},
            "4行的资产名称栏为空，不能导入！");
        // A second column headed with the short name is checked as well, and its empty cell in row
        // 3 is refused.
        row("both of two name columns checked", {AddColumn("名称", {"甲", "", "丙"})},
            "3行的资产名称栏为空，不能导入！");
        // 2147483647 × 900000000000 exceeds what the value column can store, so row 3 is refused,
        // even though each cell on its own is valid.
        row("quantity × price beyond the value column",
            {SetCell("资产数量", 3, 2147483647), SetCell("单价", 3, "900000000000")},
            "3行的资产数量与资产单价的乘积超出了能够保存的范围，请检查！");
        // The sheet itself is good. zc003 is saved by another workstation between the passes, so
        // row 4 (ZC003) is refused, which shows that the later pass checks the register again.
        QTest::newRow("number saved by another workstation between the passes")
            << SheetChanges{} << "zc003"
            << "4行的资产编号在数据库中重复，请检查！";
    }

    void refusals()
    {
        QFETCH(SheetChanges, changes);
        QFETCH(QString, takenMeanwhile);
        QFETCH(QString, refusal);
        // Every row starts with ZC900 in the register, for the duplicate checks.
        AddAsset("ZC900");
        auto meanwhile = [&] {
            if (takenMeanwhile.isEmpty())
                return;
            const QStringList outcome =
                RunAsWorkstations(m_database.name(), {[&](QSqlDatabase db) {
                                      // The insert runs on the QSqlDatabase handed to the
                                      // workstation function, not through the import.
                                      Execute("INSERT INTO zcinfo (zcbh) VALUES (?)", {takenMeanwhile}, db);
                                      return QStringLiteral("saved");
                                  }});
            QCOMPARE(outcome, QStringList{"saved"});
        };
        const QStringList before = StoredRows();
        const auto message = import(Changed(changes), meanwhile);
        QVERIFY(message);
        QCOMPARE(message->text, QStringLiteral("要导入的EXCEL数据中，第") + refusal);
        QCOMPARE(message->caption, QStringLiteral("提示"));
        QCOMPARE(message->icon, MessageIcon::Warning);
        // The register grows by one row only when another workstation saved a number meanwhile.
        QCOMPARE(StoredRows().size(), before.size() + (takenMeanwhile.isEmpty() ? 0 : 1));
        // The rows present before are unchanged; with ids in order, any row saved meanwhile comes
        // after them.
        QCOMPARE(StoredRows().mid(0, before.size()), before);
    }

    void imports_data()
    {
        QTest::addColumn<SheetChanges>("changes");
        QTest::addColumn<QStringList>("stored");

        // "stored" lists the rows the import must add after ZC900.
        QTest::newRow("the good sheet: yz = jz = dj × zcsl, ljzj 0") << SheetChanges{} << GoodRows();
        SheetChanges shortHeaders;
        for (int i = 0; i < kLongHeaders.size(); ++i)
            shortHeaders << Rename(kLongHeaders[i], kShortHeaders[i]);
        QTest::newRow("short headers import like long ones") << shortHeaders << GoodRows();
        // A custom number or date that cannot be read is not refused: it is stored as 0.0000 or as
        // empty text.
        QTest::newRow("letters in custom number and date cells")
            << SheetChanges{SetCell("数字项一", 2, "abc"), SetCell("日期项一", 2, "abc")}
            << GoodRowsWith({{0, 18, "0.0000"}, {0, 19, ""}});
        // Only a full date is kept: "2018-3-4" becomes 2018-03-04, while the other two texts are
        // stored as empty.
        QTest::newRow("manufacturing date kept only as a date")
            << SheetChanges{SetCell("出厂日期", 2, "2018年3月"), SetCell("出厂日期", 3, "2018-3-4"),
                            SetCell("出厂日期", 4, "很久以前的某一天，大约是在上个世纪")}
            << GoodRowsWith({{0, 6, ""}, {1, 6, "2018-03-04"}});
        // Not refused: 0 × 0.1 gives yz 0, and −2 × −1.5 gives 3.0000.
        QTest::newRow("quantity 0 or below and a negative price stored as read")
            << SheetChanges{SetCell("资产数量", 2, 0), SetCell("资产数量", 3, -2), SetCell("单价", 3, "-1.5")}
            << GoodRowsWith({{0, 8, "0"},
                             {0, 10, "0.0000"},
                             {0, 12, "0.0000"},
                             {1, 8, "-2"},
                             {1, 9, "-1.5000"},
                             {1, 10, "3.0000"},
                             {1, 12, "3.0000"}});
        // Because the header with a trailing blank is not the number column, its quote cells are
        // ignored rather than refused.
        QTest::newRow("\"资产编号 \" ignored")
            << SheetChanges{AddColumn("资产编号 ", {"'", "'", "'"})} << GoodRows();
        QTest::newRow("the right one of two name columns stored")
            << SheetChanges{AddColumn("名称", {"右一", "右二", "右三"})}
            << GoodRowsWith({{0, 1, "右一"}, {1, 1, "右二"}, {2, 1, "右三"}});
        QTest::newRow("amounts, counts and dates as the cells show them") << ShownSheet() << ShownRows();
        // Blanks around cells are trimmed before checking and storing, so these rows store the
        // good sheet's values.
        QTest::newRow("cells trimmed")
            << SheetChanges{SetCell("资产名称", 2, "  台式计算机 "), SetCell("资产数量", 3, " 3 ")}
            << GoodRows();
    }

    void imports()
    {
        QFETCH(SheetChanges, changes);
        QFETCH(QStringList, stored);
        AddAsset("ZC900");
        const QStringList before = StoredRows();
        const auto message = import(Changed(changes));
        // Success means no message. The message text is shown when one comes back.
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        QCOMPARE(StoredRows(), before + stored);
    }

    void headerOnlySheetDoesNothing()
    {
        // Only the header row, and no ZC900 seeded, so the register stays empty.
        const auto message = import({GoodSheet().first()});
        QVERIFY(!message);
        QCOMPARE(StoredRows(), QStringList());
    }

    // LibreOffice saves the sheet of formatted cells as .xls: the same texts, the same rows.
    void shownCellsReadAlikeFromXls()
    {
        const QString xlsx = TestWorkbookIn(m_dir.path(), QStringLiteral("shown.xlsx"), Changed(ShownSheet()));
        const std::optional<QString> xls = SofficeConvert(xlsx, QStringLiteral("xls"), m_dir.path());
        // SofficeConvert gives no path when LibreOffice is unavailable, and the test is skipped
        // rather than failed.
        if (!xls)
            QSKIP("soffice (LibreOffice) is not installed");
        QVERIFY(!xls->isEmpty());
        AssetImportRules rules;
        const auto message = ImportTestWorkbook(*xls, rules);
        QVERIFY2(!message, message ? qPrintable(message->text) : "");
        QCOMPARE(StoredRows(), ShownRows());
    }

    // The fixture is the good sheet as WriteTestWorkbook writes it, converted once to .xls by
    // LibreOffice: dates, 0.1 and the products must come out the same from both readers.
    void xlsAndXlsxStoreTheSame()
    {
        // Imports the good sheet from .xlsx first and keeps every stored column for comparing with
        // the .xls import.
        const QString xlsx = TestWorkbookIn(m_dir.path(), QStringLiteral("good.xlsx"), GoodSheet());
        AssetImportRules rules;
        QVERIFY(!ImportTestWorkbook(xlsx, rules));
        const QStringList fromXlsx = AllStoredColumns();
        QCOMPARE(StoredRows(), GoodRows());

        // Reset so the second import's numbers do not clash with the first import's rows.
        LUMORA_RESET_TEST_DATABASE(m_database);
        QVERIFY(!ImportTestWorkbook(FixturePath(QStringLiteral("goodsheet.xls")), rules));
        QCOMPARE(StoredRows(), GoodRows());
        QCOMPARE(AllStoredColumns(), fromXlsx);
    }
};

QTEST_GUILESS_MAIN(TestAssetImport)
#include "tst_assetimport.moc"
