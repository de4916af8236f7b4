// The spreadsheet reader: cells as the sheet displays them, from workbooks made by LibreOffice
// (committed, converted from reader.fods) and by libxlsxwriter (made here, inline strings),
// and a clear reason for a file it cannot read.
#include "cellformat.h"
#include "filecontent.h"
#include "sofficeconvert.h"
#include "spreadsheetreader.h"
#include "testdatabase.h"
#include "xmlscanner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>
#include <zip.h>

using namespace lumora;

namespace {

// Drives SpreadsheetReader::ReadFirstSheet on three sources and compares the text each cell shows:
// LibreOffice fixtures committed under the source tree, workbooks written here with libxlsxwriter,
// and sheet XML patched into a package with libzip. Other tables call DisplayedNumber directly on
// a value, a format code and a date system. They also feed XmlScanner raw bytes, whole or in
// pieces, and fill SheetCells out of order. Fixtures are read in place and never changed. Every
// written file goes into m_dir under a fixed name, so later rows overwrite earlier files. Failures
// must arrive as SpreadsheetError, whose message is checked only by its start.
QString Fixture(const QString &name)
{
    return test::TestDatabase::sourceDir() + QStringLiteral("/tests/common/sheets/data/spreadsheet/") + name;
}

} // namespace

// Each slot with a _data partner runs once per row its table adds, and QFETCH in the slot takes
// that row's columns by name and type.
class TestSpreadsheetReader : public QObject {
    Q_OBJECT

private slots:
    void libreOfficeCells_data();
    void libreOfficeCells();
    void libreOfficeShape_data();
    void libreOfficeShape();
    void emptyTextCell_data();
    void emptyTextCell();
    void emptyTextInLongTable();
    void inlineAndSharedStrings_data();
    void inlineAndSharedStrings();
    void generalNumbers_data();
    void generalNumbers();
    void unreadableFiles_data();
    void unreadableFiles();
    void numberFormats_data();
    void numberFormats();
    void sheetXmlValues_data();
    void sheetXmlValues();
    void xmlScanner_data();
    void xmlScanner();
    void xmlElementText_data();
    void xmlElementText();
    void xmlArrivingInPieces_data();
    void xmlArrivingInPieces();
    void sheetCellsInAnyOrder();
    void largeSheet_data();
    void largeSheet();

private:
    // One folder serves the whole test object and is removed with it. Tests write into it under
    // fixed names, so a later row or test overwrites an earlier file.
    QTemporaryDir m_dir;
};

void TestSpreadsheetReader::libreOfficeCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // Cells the two formats show alike: text, whole numbers, dates in any date format, numbers
    // under their formats.
    const struct {
        const char *name;
        int row;
        int column;
        const char *text;
    } common[] = {
        {"header", 0, 0, "编号"},
        {"leading zeros kept", 1, 0, "000123"},
        {"Chinese text", 1, 1, "张三"},
        {"whole number without .0", 1, 2, "42"},
        {"date in yyyy/mm/dd", 1, 4, "2024-03-05"},
        {"quote kept", 1, 5, "A'B"},
        {"short text with zeros", 2, 0, "0042"},
        {"gap", 2, 1, ""},
        {"negative", 2, 2, "-12"},
        {"date in Chinese format", 2, 4, "1999-12-31"},
        {"empty row", 3, 0, ""},
        {"decimals as stored", 4, 2, "1234567.25"},
        {"blanks kept", 4, 5, "  留空格 "},
        {"outside the sheet", 9, 20, ""},
        // Both apply the number formats.
        {"fixed decimals", 1, 3, "3.50"},
        {"zero padding", 1, 6, "000007"},
        {"percent", 1, 7, "25%"},
        {"grouping", 4, 3, "1,234.50"},
    };
    // Both fixtures get the same rows, since the table lists cells the two formats show alike. Row
    // names carry the file, as in "reader.xls: percent".
    for (const QString &file : {QStringLiteral("reader.xlsx"), QStringLiteral("reader.xls")}) {
        for (const auto &c : common)
            QTest::addRow("%s: %s", qPrintable(file), c.name) << file << c.row << c.column << QString::fromUtf8(c.text);
    }
}

void TestSpreadsheetReader::libreOfficeCells()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    // Rows and columns are zero-based, so (1, 4) is the fifth cell of the first row under the
    // header. The row (9, 20) lies outside the sheet and expects an empty string, not an
    // exception.
    const SheetCells sheet = SpreadsheetReader::ReadFirstSheet(Fixture(file));
    QCOMPARE(sheet.cell(row, column), expected);
}

void TestSpreadsheetReader::libreOfficeShape_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "reader.xlsx";
    QTest::newRow("xls") << "reader.xls";
    // The kind comes from the content: an .xlsx package under an .xls name still reads.
    QTest::newRow("xlsx named .xls") << "renamed";
}

void TestSpreadsheetReader::libreOfficeShape()
{
    QFETCH(QString, file);
    QString path = Fixture(file);
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first.
    if (file == u"renamed") {
        path = m_dir.filePath(QStringLiteral("named.xls"));
        QFile::remove(path);
        QVERIFY(QFile::copy(Fixture(QStringLiteral("reader.xlsx")), path));
    }
    const SheetCells sheet = SpreadsheetReader::ReadFirstSheet(path);
    // Header + four rows; the three formatted but empty rows below do not count.
    QCOMPARE(sheet.rowCount(), 5);
    // Eight columns, matching the eight header captions checked on the next line.
    QCOMPARE(sheet.columnCount(), 8);
    QCOMPARE(sheet.row(0), (QStringList{"编号", "姓名", "数量", "单价", "日期", "备注", "补零", "比例"}));
    // Only the first sheet is read.
    for (int row = 0; row < sheet.rowCount(); ++row)
        QVERIFY(!sheet.row(row).contains(QStringLiteral("不读")));
}

void TestSpreadsheetReader::emptyTextCell_data()
{
    QTest::addColumn<QString>("file");
    // A text cell without characters (emptytext.fods): the .xls keeps it as an empty shared
    // string, which freexl alone refuses.
    QTest::newRow("xls") << "emptytext.xls";
    QTest::newRow("xlsx") << "emptytext.xlsx";
}

void TestSpreadsheetReader::emptyTextCell()
{
    QFETCH(QString, file);
    // Declared outside the try so the comparisons below can use it. A SpreadsheetError becomes a
    // test failure carrying the reader's message instead of escaping the slot.
    SheetCells sheet;
    try {
        sheet = SpreadsheetReader::ReadFirstSheet(Fixture(file));
    } catch (const SpreadsheetError &error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(sheet.rowCount(), 2);
    QCOMPARE(sheet.row(0), (QStringList{"编号", "姓名", "备注"}));
    // The shared strings after the empty one keep their places.
    QCOMPARE(sheet.row(1), (QStringList{"0001", "", "张三"}));
}

// Enough text that the shared strings run on over several records, with empty ones in the middle
// and at the end of the table.
void TestSpreadsheetReader::emptyTextInLongTable()
{
    // Row 1500 sits in the middle of the table and 2999 is the last row. One empty string
    // therefore falls between records and one ends the table.
    const QList<int> emptyRows{1500, 2999};
    QString rows;
    for (int row = 0; row < 3000; ++row) {
        // Each row holds a name zero-padded to five digits (row 7 gives 名称00007) and then either x
        // plus the row number or nothing for the two empty rows.
        rows += QStringLiteral(
                    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>名称%1"
                    "</text:p></table:table-cell><table:table-cell office:value-type=\"string\"><text:p>%2"
                    "</text:p></table:table-cell></table:table-row>\n")
                    .arg(row, 5, 10, QLatin1Char('0'))
                    .arg(emptyRows.contains(row) ? QString() : QStringLiteral("x%1").arg(row));
    }
    QString source = QString::fromUtf8(test::ReadFileBytes(Fixture(QStringLiteral("emptytext.fods"))));
    // Everything from the first row's opening tag to the end of the last row is replaced. The
    // fixture's own rows, header included, give way to the 3000 generated ones, while the document
    // around them stays.
    const qsizetype first = source.indexOf(QStringLiteral("<table:table-row>"));
    const QString lastEnd = QStringLiteral("</table:table-row>");
    source.replace(first, source.lastIndexOf(lastEnd) + lastEnd.size() - first, rows);
    const QString fods = m_dir.filePath(QStringLiteral("long.fods"));
    QVERIFY(test::WriteFileBytes(fods, source.toUtf8()));
    // No value means soffice could not be run, and the test is skipped. An empty path from a run
    // that produced no file fails the test instead.
    const std::optional<QString> xls = test::SofficeConvert(fods, QStringLiteral("xls"), m_dir.path());
    if (!xls)
        QSKIP("soffice (LibreOffice) is not installed");
    QVERIFY(!xls->isEmpty());

    SheetCells sheet;
    try {
        sheet = SpreadsheetReader::ReadFirstSheet(*xls);
    } catch (const SpreadsheetError &error) {
        QFAIL(qPrintable(error.message()));
    }
    // Exactly the 3000 generated rows, so an empty shared string neither drops a row nor shifts
    // the strings after it.
    QCOMPARE(sheet.rowCount(), 3000);
    for (int row = 0; row < 3000; ++row) {
        const QStringList expected{QStringLiteral("名称%1").arg(row, 5, 10, QLatin1Char('0')),
                                   emptyRows.contains(row) ? QString() : QStringLiteral("x%1").arg(row)};
        QCOMPARE(sheet.row(row), expected);
    }
}

void TestSpreadsheetReader::inlineAndSharedStrings_data()
{
    QTest::addColumn<bool>("constantMemory"); // libxlsxwriter then writes inline strings
    QTest::newRow("inline strings") << true;
    QTest::newRow("shared strings") << false;
}

void TestSpreadsheetReader::inlineAndSharedStrings()
{
    QFETCH(bool, constantMemory);
    const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
    const QByteArray name = QFile::encodeName(path);
    // Value-initialised, so every option not set here keeps libxlsxwriter's default.
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    // tmp stays in scope until workbook_close, so the pointer handed over as tmpdir stays valid
    // for as long as the workbook is open.
    const QByteArray tmp = QFile::encodeName(m_dir.path());
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *twoDecimals = workbook_add_format(book);
    format_set_num_format(twoDecimals, "0.00");
    // Column 2 of the header is never written and reads back as an empty string between 姓名 and
    // 录用时间.
    worksheet_write_string(sheet, 0, 0, "编号", nullptr);
    worksheet_write_string(sheet, 0, 1, "姓名", nullptr);
    worksheet_write_string(sheet, 0, 3, "录用时间", nullptr);
    worksheet_write_string(sheet, 1, 0, "007", nullptr);
    worksheet_write_string(sheet, 1, 1, "王五", nullptr);
    worksheet_write_number(sheet, 1, 2, 12.0, nullptr);
    // 2020-02-29 is a real leap day and must come back unchanged under the yyyy-mm-dd format.
    lxw_datetime day = {2020, 2, 29, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 3, &day, date);
    worksheet_write_number(sheet, 3, 2, 2.5, twoDecimals);
    worksheet_write_boolean(sheet, 3, 1, 1, nullptr);
    // Row 6 carries only a format. The expected row count of 4 shows that such a row does not
    // lengthen the sheet.
    worksheet_write_blank(sheet, 6, 0, date); // formatted, no value
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);

    const SheetCells cells = SpreadsheetReader::ReadFirstSheet(path);
    QCOMPARE(cells.rowCount(), 4);
    QCOMPARE(cells.row(0), (QStringList{"编号", "姓名", "", "录用时间"}));
    QCOMPARE(cells.row(1), (QStringList{"007", "王五", "12", "2020-02-29"}));
    // Row 2 was never written, yet it reads as four empty strings, padded to the sheet's column
    // count.
    QCOMPARE(cells.row(2), (QStringList{"", "", "", ""}));
    QCOMPARE(cells.row(3), (QStringList{"", "TRUE", "2.50", ""}));
}

// Numbers under General show at most 15 significant digits, without an exponent from 1E-4 to
// below 1E15: most are shown as stored, the rest converted through the double.
void TestSpreadsheetReader::generalNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimals") << 1234567.25 << "1234567.25";
    QTest::newRow("negative fraction") << -0.5 << "-0.5";
    QTest::newRow("fifteen digits") << 12345678901234.5 << "12345678901234.5";
    // Sixteen significant digits are cut to fifteen and the trailing .6 rounds up, so
    // 123456789012345.6 shows as 123456789012346.
    QTest::newRow("sixteen digits rounded") << 123456789012345.6 << "123456789012346";
    QTest::newRow("third rounded") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("small without exponent") << 0.00012345 << "0.00012345";
    QTest::newRow("smaller with exponent") << 0.00001 << "1E-05";
    QTest::newRow("large with exponent") << 1.5e20 << "1.5E+20";
    // 0.1 + 0.2 is stored as 0.30000000000000004; at fifteen significant digits it shows as 0.3.
    QTest::newRow("sum off in the last place") << 0.1 + 0.2 << "0.3";
}

void TestSpreadsheetReader::generalNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("numbers.xlsx"));
    // No options are set here, so libxlsxwriter writes with its defaults. Each row of the table
    // overwrites numbers.xlsx.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_number(sheet, 0, 0, value, nullptr);
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    QCOMPARE(SpreadsheetReader::ReadFirstSheet(path).cell(0, 0), expected);
}

void TestSpreadsheetReader::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("reason");

    // The fixtures are read whole so that the damaged copies below start from their real bytes.
    QFile xlsx(Fixture(QStringLiteral("reader.xlsx")));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    const QByteArray package = xlsx.readAll();
    QFile xls(Fixture(QStringLiteral("reader.xls")));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    const QByteArray compound = xls.readAll();

    QTest::newRow("missing") << "missing.xlsx" << QByteArray() << "无法打开文件“missing.xlsx”。";
    QTest::newRow("text file") << "notes.xlsx" << QByteArray("编号,姓名\n1,张三\n")
                               << "文件“notes.xlsx”不是Excel工作簿（.xls或.xlsx）。";
    // Half a package, cut off mid-archive, must read as a damaged workbook, not as a different
    // kind of file.
    QTest::newRow("cut-off xlsx") << "cut.xlsx" << package.left(package.size() / 2) << "Excel文件“cut.xlsx”已损坏";
    QByteArray scrambled = compound;
    // The first 512 bytes stay intact and every seventh byte after them is overwritten. The file
    // still begins as the .xls did, but its contents no longer hold together.
    for (qsizetype i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xA5);
    QTest::newRow("scrambled xls") << "scrambled.xls" << scrambled << "Excel文件“scrambled.xls”已损坏";
    QTest::newRow("zip without a workbook") << "other.xlsx" << QByteArray::fromHex("504b0506000000000000000000000000000000000000")
                                            << "文件“other.xlsx”不是Excel工作簿";
}

void TestSpreadsheetReader::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    // An empty byte array writes nothing, so the "missing" row asks for a path that does not
    // exist.
    if (!bytes.isEmpty())
        QVERIFY(test::WriteFileBytes(path, bytes));
    try {
        SpreadsheetReader::ReadFirstSheet(path);
        QFAIL("the file was read");
    } catch (const SpreadsheetError &error) {
        // The message only has to begin with the reason, and the full message is printed if it
        // does not.
        QVERIFY2(error.message().startsWith(reason), qPrintable(error.message()));
    }
}

void TestSpreadsheetReader::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("expected");

    QTest::newRow("general whole") << 12.0 << "General" << false << "12";
    QTest::newRow("general binary fraction") << 0.1 + 0.2 << "General" << false << "0.3";
    QTest::newRow("general mobile number") << 13812345678.0 << "General" << false << "13812345678";
    QTest::newRow("fixed decimals round") << 2.345 << "0.00" << false << "2.35";
    QTest::newRow("zero padding") << 42.0 << "000000" << false << "000042";
    QTest::newRow("negative section") << -5.0 << "0.00;(0.00)" << false << "(5.00)";
    QTest::newRow("negative without section") << -1234.5 << "#,##0.00" << false << "-1,234.50";
    QTest::newRow("literal text") << 3.0 << "\"第\"0\"名\"" << false << "第3名";
    QTest::newRow("text format") << 7.0 << "@" << false << "7";
    // Serial 45356 is 2024-03-05. Format 14 comes from the built-in table rather than from a
    // format string.
    QTest::newRow("built-in short date") << 45356.0 << BuiltInNumberFormat(14) << false << "2024-03-05";
    // The .5 adds half a day, so the time is 12:00. The expected text carries seconds although the
    // format has none.
    QTest::newRow("date and time") << 45356.5 << "yyyy-mm-dd hh:mm" << false << "2024-03-05 12:00:00";
    QTest::newRow("time only") << 0.75 << "h:mm:ss" << false << "18:00:00";
    // Serial 60 is the 1900 leap day counted by the 1900 system (tested further down), so 59 is 28
    // February and 61 is 1 March.
    QTest::newRow("before the 1900 leap day") << 59.0 << "yyyy-mm-dd" << false << "1900-02-28";
    QTest::newRow("after the 1900 leap day") << 61.0 << "yyyy-mm-dd" << false << "1900-03-01";
    // Under the 1904 system day 0 is 1904-01-01, so day 1 is the 2nd.
    QTest::newRow("1904 system") << 1.0 << "yyyy-mm-dd" << true << "1904-01-02";
    QTest::newRow("minutes beside hours") << 0.5 << "[h]:mm" << false << "12:00:00";
    // Conditions choose the section; a section chosen by a condition other than "below zero"
    // keeps the minus.
    const QString millions = QStringLiteral("[>999999]#,,\"M\";#,##0");
    // Two trailing commas divide by a million: 1234567 becomes 1.234567, shown as 1 under # and
    // followed by the literal M.
    QTest::newRow("condition met, scaled") << 1234567.0 << millions << false << "1M";
    QTest::newRow("condition not met") << 5000.0 << millions << false << "5,000";
    // -1234567 fails [>999999], so the second section formats it and the minus stays.
    QTest::newRow("negative under the other section") << -1234567.0 << millions << false << "-1,234,567";
    const QString bands = QStringLiteral("[<=-25]General;[>=25]General;0.0");
    QTest::newRow("first condition keeps the sign") << -30.0 << bands << false << "-30";
    QTest::newRow("second condition") << 30.0 << bands << false << "30";
    QTest::newRow("neither condition") << 5.0 << bands << false << "5.0";
    QTest::newRow("neither condition, negative") << -5.0 << bands << false << "-5.0";
    // A [<0] condition acts as a negative section, so its minus is dropped and -5 shows as 5.
    QTest::newRow("below zero by condition") << -5.0 << "[<0]0;0" << false << "5";
    QTest::newRow("rest after zero and up") << -5.0 << "[>=0]0;0" << false << "5";
    QTest::newRow("one section, condition not met") << -5.0 << "[>0]0.00" << false << "-5";
    // The empty middle section is the negative one, so any negative value shows as an empty
    // string.
    QTest::newRow("empty negative section") << -5.0 << "0;;0" << false << "";
    // One trailing comma divides by a thousand: 1234567 becomes 1234.567, which is grouped and
    // rounded to 1,235.
    QTest::newRow("thousands scaled") << 1234567.0 << "#,##0," << false << "1,235";
    QTest::newRow("millions scaled") << 1234567.0 << "0.0,," << false << "1.2";
    QTest::newRow("yuan in quotes, negative") << -2469.0 << "\"¥\"#,##0.00;\"¥\"\\-#,##0.00" << false << "¥-2,469.00";
    QTest::newRow("currency bracket") << 2469.0 << "[$¥-804]#,##0.00;[RED]-[$¥-804]#,##0.00" << false << "¥2,469.00";
    QTest::newRow("currency bracket, negative") << -2469.0 << "[$¥-804]#,##0.00;[RED]-[$¥-804]#,##0.00" << false << "-¥2,469.00";
    QTest::newRow("percent with decimals") << 0.1234 << "0.00%" << false << "12.34%";
    // Elapsed time goes past a day; a time of day wraps.
    QTest::newRow("elapsed hours") << 1.5 << "[h]:mm:ss" << false << "36:00:00";
    QTest::newRow("elapsed minutes") << 1.5 << "[mm]:ss" << false << "36:00:00";
    QTest::newRow("time of day wraps") << 1.5 << "h:mm:ss" << false << "12:00:00";
    // Formats without a whole date show what they show.
    QTest::newRow("year alone") << 45356.5 << "yy" << false << "24";
    QTest::newRow("day alone") << 45356.5 << "d" << false << "5";
    QTest::newRow("month and year") << 45356.0 << "mmm-yy" << false << "Mar-24";
    QTest::newRow("month and day") << 45356.0 << "m/d" << false << "3/5";
    QTest::newRow("weekday") << 45356.0 << "dddd" << false << "Tuesday";
    QTest::newRow("month, day and twelve-hour time") << 45356.5 << "m/d h:mm AM/PM" << false << "3/5 12:00 PM";
    // Below 1 a date format shows day 0 of January 1900, which is no date.
    QTest::newRow("zero as a date") << 0.0 << "yyyy-mm-dd" << false << "1900-01-00";
    QTest::newRow("a time as a date and time") << 0.25 << "yyyy-mm-dd hh:mm" << false << "1900-01-00 06:00:00";
    QTest::newRow("the 1900 leap day") << 60.0 << "yyyy-mm-dd" << false << "1900-02-29";
    QTest::newRow("1904 day 0") << 0.0 << "yyyy-mm-dd" << true << "1904-01-01";
    QTest::newRow("late in the day, date alone") << 45356.999999 << "yyyy-mm-dd" << false << "2024-03-05";
    // 45356.99999999 is less than a second before midnight, so rounding to whole seconds carries
    // it into the next day. 45356.999999 shown as a date alone stays on the 5th.
    QTest::newRow("rounds into the next day") << 45356.99999999 << "yyyy-mm-dd h:mm:ss" << false << "2024-03-06 00:00:00";
    // 2958466 lies past the year 9999 and -1 lies before the epoch. Both fall back to the plain
    // number.
    QTest::newRow("beyond 9999") << 2958466.0 << "yyyy-mm-dd" << false << "2958466";
    QTest::newRow("negative date") << -1.0 << "yyyy-mm-dd" << false << "-1";
}

void TestSpreadsheetReader::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(bool, date1904);
    QFETCH(QString, expected);
    // Called directly, without any workbook, on the value, the format code and the date system.
    QCOMPARE(DisplayedNumber(value, format, date1904), expected);
}

// Cells as a program other than libxlsxwriter writes them into the sheet's XML: ISO dates
// (t="d"), carriage returns escaped as "_x000D_" before the line end, errors.
void TestSpreadsheetReader::sheetXmlValues_data()
{
    QTest::addColumn<QByteArray>("cell"); // the <c> element of A1
    QTest::addColumn<QString>("expected");
    QTest::newRow("ISO date") << QByteArray("<c r=\"A1\" t=\"d\"><v>2024-03-05</v></c>") << "2024-03-05";
    QTest::newRow("ISO date keeps its time")
        << QByteArray("<c r=\"A1\" t=\"d\"><v>2024-03-05T08:30:00</v></c>") << "2024-03-05 08:30:00";
    QTest::newRow("ISO date at midnight, zone mark")
        << QByteArray("<c r=\"A1\" t=\"d\"><v>2024-03-05T00:00:00Z</v></c>") << "2024-03-05";
    QTest::newRow("ISO date under a date-and-time style")
        << QByteArray("<c r=\"A1\" t=\"d\" s=\"1\"><v>2024-03-05</v></c>") << "2024-03-05 00:00:00";
    QTest::newRow("ISO date under a year style") << QByteArray("<c r=\"A1\" t=\"d\" s=\"2\"><v>2024-03-05</v></c>")
                                                 << "24";
    QTest::newRow("ISO time") << QByteArray("<c r=\"A1\" t=\"d\"><v>08:30:00</v></c>") << "08:30:00";
    QTest::newRow("not an ISO date kept as written")
        << QByteArray("<c r=\"A1\" t=\"d\"><v>2024-13-05</v></c>") << "2024-13-05";
    QTest::newRow("escaped carriage return before a line end")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>ABC_x000D_\r\nDEF</t></is></c>") << "ABC\r\nDEF";
    QTest::newRow("bare line ends read as XML reads them")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>A\r\nB\rC</t></is></c>") << "A\nB\nC";
    QTest::newRow("a character reference keeps its carriage return")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>A&#13;\nB</t></is></c>") << "A\r\nB";
    QTest::newRow("error") << QByteArray("<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>") << "#DIV/0!";
    QTest::newRow("boolean") << QByteArray("<c r=\"A1\" t=\"b\"><v>0</v></c>") << "FALSE";
    QTest::newRow("number under a condition")
        << QByteArray("<c r=\"A1\" s=\"3\"><v>-1234567</v></c>") << "-1,234,567";
}

void TestSpreadsheetReader::sheetXmlValues()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, expected);
    // libxlsxwriter writes the package and the styles (1: date and time, 2: year alone,
    // 3: millions by condition); the sheet's XML is then put in by hand.
    const QString path = m_dir.filePath(QStringLiteral("values.xlsx"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    int column = 0;
    // Using each format on a cell of row 1 gives it a place in the styles. The sheet XML written
    // below drops these cells and leaves only A1.
    for (const char *code : {"yyyy-mm-dd hh:mm:ss", "yy", "[>999999]#,,\"M\";#,##0"}) {
        lxw_format *format = workbook_add_format(book);
        format_set_num_format(format, code);
        worksheet_write_number(sheet, 1, lxw_col_t(column++), 1, format);
    }
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    // A minimal worksheet whose row 1 holds only the <c> element under test.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                           "<row r=\"1\">" + cell + "</row></sheetData></worksheet>";
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    QVERIFY(zip);
    // With a zero freep, zip_source_buffer neither copies nor frees the bytes, so xml must stay
    // alive until zip_close writes the archive.
    zip_source_t *source = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
    // ZIP_FL_OVERWRITE replaces the sheet entry libxlsxwriter wrote under the same name.
    QVERIFY(zip_file_add(zip, "xl/worksheets/sheet1.xml", source, ZIP_FL_OVERWRITE) >= 0);
    QCOMPARE(zip_close(zip), 0);
    QCOMPARE(SpreadsheetReader::ReadFirstSheet(path).cell(0, 0), expected);
}

// The sheet's own XML scanner: what it hands out as "name[attribute=value]" and texts, or why it stops.
void TestSpreadsheetReader::xmlScanner_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");

    QTest::newRow("prefixes dropped, self-closing ends")
        << QByteArray("<?xml version=\"1.0\"?><x:c r=\"B2\" t='s'><x:v>3</x:v></x:c><c r=\"C2\"/>")
        << "<c r=B2>|<v>|3|</v>|</c>|<c r=C2>|</c>";
    QTest::newRow("entities and characters")
        << QByteArray("<t>A&amp;B &lt;&gt; &quot;&apos; &#20013;&#x6587;</t>") << "<t>|A&B <> \"' 中文|</t>";
    QTest::newRow("CDATA and comments") << QByteArray("<t><!-- note --><![CDATA[a<b]]></t>") << "<t>|a<b|</t>";
    QTest::newRow("attribute entity") << QByteArray("<c r=\"A&amp;1\"></c>") << "<c r=A&1>|</c>";
    // The document type declaration is refused before any token, so the output is the error alone.
    QTest::newRow("document type refused") << QByteArray("<!DOCTYPE x [<!ENTITY a \"b\">]><t>&a;</t>")
                                           << "error: 不支持文档类型声明";
    QTest::newRow("unknown entity refused") << QByteArray("<t>&nbsp;</t>") << "<t>|error: 未知的实体引用";
    // The input ends inside an attribute. The row start is still handed out, and then the scanner
    // fails.
    QTest::newRow("cut-off tag") << QByteArray("<row r=\"1\"><c r=") << "<row r=1>|error: 属性格式错误";
}

namespace {

// What the scanner hands out, as "<name r=value>", "</name>" and texts, up to its end or failure.
QString ScannedTokens(XmlScanner &scanner)
{
    QStringList seen;
    // Tokens are read until EndDocument. An Invalid token records the error text and stops the
    // loop, so nothing after a failure is shown.
    for (XmlScanner::Token token = scanner.next(); token != XmlScanner::EndDocument; token = scanner.next()) {
        if (token == XmlScanner::Invalid) {
            seen << QStringLiteral("error: ") + scanner.errorString();
            break;
        }
        const QString name = QString::fromUtf8(scanner.name());
        // Only the r attribute is shown, and only when present, so <c> and <c r=...> differ in the
        // output.
        if (token == XmlScanner::StartElement)
            seen << u'<' + name + (scanner.hasAttribute("r") ? QStringLiteral(" r=") + scanner.attribute("r") : QString()) + u'>';
        else if (token == XmlScanner::EndElement)
            seen << QStringLiteral("</") + name + u'>';
        else
            seen << scanner.text();
    }
    // Tokens are joined with |, as in <t>|A|</t> for a text between a start and an end.
    return seen.join(u'|');
}

} // namespace

void TestSpreadsheetReader::xmlScanner()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    XmlScanner scanner(xml);
    QCOMPARE(ScannedTokens(scanner), expected);
}

// An element's text in pieces (comments, CDATA, entities between them) reads as one, the same as
// UTF-8 and as text.
void TestSpreadsheetReader::xmlElementText_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one piece") << QByteArray("<t>张三</t><t>x</t>") << "张三";
    QTest::newRow("one piece with entities") << QByteArray("<t>a&amp;b</t><t>x&lt;</t>") << "a&b";
    QTest::newRow("two pieces") << QByteArray("<t>ab<!-- c -->cd</t><t>x</t>") << "abcd";
    QTest::newRow("entities in both pieces")
        << QByteArray("<t>&amp;x<!-- c -->y&lt;z</t><t>&gt;</t>") << "&xy<z";
    QTest::newRow("entities in the first piece only") << QByteArray("<t>&amp;x<!-- c -->yz</t><t>&gt;</t>") << "&xyz";
    QTest::newRow("entities in the second piece only") << QByteArray("<t>x<!-- c -->y&lt;z</t><t>&gt;</t>") << "xy<z";
    QTest::newRow("CDATA between") << QByteArray("<t>a<![CDATA[<b>]]>c</t><t>x</t>") << "a<b>c";
    QTest::newRow("empty") << QByteArray("<t></t><t>x</t>") << "";
}

void TestSpreadsheetReader::xmlElementText()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    // The same document is scanned twice, once for each way of reading the element. Each pass uses
    // a fresh scanner placed on the first start element.
    for (const bool asUtf8 : {true, false}) {
        XmlScanner scanner(xml);
        QCOMPARE(scanner.next(), XmlScanner::StartElement);
        // Reading stops at the first element's end, so the second <t> in each row never reaches
        // the text.
        const QString text = asUtf8 ? QString::fromUtf8(scanner.readElementUtf8()) : scanner.readElementText();
        QCOMPARE(text, expected);
        // A complete read must leave no error behind.
        QVERIFY(!scanner.hasError());
    }
}

// A document whose bytes arrive one at a time reads as the whole one does: no token is decided
// on a part of it. One whose bytes stop coming ends where they stop.
void TestSpreadsheetReader::xmlArrivingInPieces_data()
{
    // Reuses every row of the scanner table, errors included, and adds two whose multibyte text,
    // entity, comment and self-closing tag all get split when bytes arrive one at a time.
    xmlScanner_data();
    QTest::newRow("text cut by the arrival")
        << QByteArray("<t>张三 &amp; 李四</t><v>12</v>") << "<t>|张三 & 李四|</t>|<v>|12|</v>";
    QTest::newRow("comment and self-closing")
        << QByteArray("<r><!-- a --><c r=\"A1\"/></r>") << "<r>|<c r=A1>|</c>|</r>";
}

void TestSpreadsheetReader::xmlArrivingInPieces()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    qsizetype calls = 0;
    // The callback gets the count the scanner wants and returns it capped at the document's size.
    // calls counts how often it was asked.
    XmlScanner oneByOne(xml, [&](qsizetype wanted) {
        ++calls;
        return std::min(wanted, xml.size());
    });
    QCOMPARE(ScannedTokens(oneByOne), expected);
    // More than one call shows the document was taken in several steps rather than all at once.
    QVERIFY(calls > 1);

    // Cut in the middle: the scanner ends on the bytes that came, as it does on the shorter document.
    const qsizetype cut = xml.size() / 2;
    XmlScanner stopped(xml, [&](qsizetype wanted) { return std::min(wanted, cut); });
    XmlScanner shorter(xml.left(cut));
    QCOMPARE(ScannedTokens(stopped), ScannedTokens(shorter));
}

// Readers set cells row by row, but a cell may come again or come after the rows below it.
void TestSpreadsheetReader::sheetCellsInAnyOrder()
{
    SheetCells sheet;
    sheet.setCell(0, 0, u"编号");
    sheet.setCell(0, 2, u"备注");
    sheet.setCell(3, 0, u"0004");
    sheet.setCell(1, 0, u"0002");  // above a row already set
    sheet.setCell(3, 0, u"0004B"); // set again
    sheet.setCell(2, 1, u"");      // empty: not stored
    sheet.setCell(5, 1, u"");      // nor does it make the sheet longer
    // Four rows, because the last stored cell is in row 3 and the empty cells in rows 2 and 5 add
    // nothing. Three columns, because of the cell in column 2.
    QCOMPARE(sheet.rowCount(), 4);
    QCOMPARE(sheet.columnCount(), 3);
    QCOMPARE(sheet.row(0), (QStringList{"编号", "", "备注"}));
    QCOMPARE(sheet.row(1), (QStringList{"0002", "", ""}));
    QCOMPARE(sheet.row(2), (QStringList{"", "", ""}));
    QCOMPARE(sheet.row(3), (QStringList{"0004B", "", ""}));
    // Row 4 lies past rowCount, yet it still returns a full row of empty strings.
    QCOMPARE(sheet.row(4), (QStringList{"", "", ""}));
    QCOMPARE(sheet.cell(3, 7), QString());
    // Out-of-range cells, negative indexes included, read as empty rather than failing.
    QCOMPARE(sheet.cell(-1, 0), QString());
}

// A sheet many times the size of the pieces it is unpacked in reads whole, in both string kinds;
// one damaged far into its compressed bytes is refused, not read in part.
void TestSpreadsheetReader::largeSheet_data()
{
    QTest::addColumn<bool>("constantMemory");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("inline strings") << true << false;
    QTest::newRow("shared strings") << false << false;
    QTest::newRow("damaged") << true << true;
}

void TestSpreadsheetReader::largeSheet()
{
    QFETCH(bool, constantMemory);
    QFETCH(bool, damaged);
    // 40000 rows, each with a padded code, a name and a number.
    constexpr int kRows = 40000;
    // Each name carries &, <, ", ' and >, so every one of them must survive XML escaping and come
    // back literally.
    auto name = [](int row) { return QStringLiteral("资产名称%1 &<\"'>").arg(row); };
    const QString path = m_dir.filePath(QStringLiteral("large.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmp = QFile::encodeName(m_dir.path());
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int row = 0; row < kRows; ++row) {
        // Codes are padded to seven digits, so row 12 writes ZC0000012.
        worksheet_write_string(sheet, lxw_row_t(row), 0,
                               QStringLiteral("ZC%1").arg(row, 7, 10, QLatin1Char('0')).toUtf8().constData(),
                               nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 1, name(row).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, lxw_row_t(row), 2, row + 0.25, nullptr);
    }
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    if (damaged) {
        // The sheet's compressed bytes come first in what libxlsxwriter writes; scramble some far in.
        QByteArray bytes = test::ReadFileBytes(path);
        // The first match of the entry name is its local header, which the ZIP layout puts before
        // that entry's compressed data.
        const qsizetype sheetEntry = bytes.indexOf("xl/worksheets/sheet1.xml");
        // indexOf returns -1 when the name is absent; requiring more than 0 also rejects a match
        // at the very start.
        QVERIFY(sheetEntry > 0);
        // XORs 400 bytes starting 200000 past the entry name, flipping bits far into the
        // compressed stream.
        for (qsizetype i = sheetEntry + 200000; i < sheetEntry + 200400; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
        QVERIFY(test::WriteFileBytes(path, bytes));
        try {
            SpreadsheetReader::ReadFirstSheet(path);
            QFAIL("the damaged sheet was read");
        } catch (const SpreadsheetError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Excel文件“large.xlsx”已损坏")),
                     qPrintable(error.message()));
        }
        // The damaged row ends here; the full comparison below is only for sheets that should
        // read.
        return;
    }
    const SheetCells cells = SpreadsheetReader::ReadFirstSheet(path);
    QCOMPARE(cells.rowCount(), kRows);
    for (int row = 0; row < kRows; ++row) {
        const QStringList expected{QStringLiteral("ZC%1").arg(row, 7, 10, QLatin1Char('0')), name(row),
                                   QString::number(row + 0.25, 'f', 2)};
        // QCOMPARE runs only on a mismatch. Each passing row costs one list comparison, and a
        // failing one is reported with its contents.
        if (cells.row(row) != expected)
            QCOMPARE(cells.row(row), expected);
    }
}

// Runs the tests without a GUI application. The .moc include supplies the meta-object code for the
// class defined in this file.
QTEST_GUILESS_MAIN(TestSpreadsheetReader)
#include "tst_spreadsheetreader.moc"
