// The BIFF8 reader against freexl: texts and General numbers of every .xls the project ships and
// of books written record by record read the same through both, the reader takes them itself (not
// through its fallback), and a file it does not understand gets freexl's answer, message included.
// Numbers under a format show as the .xlsx reader shows them (cellformat.h); booleans and errors
// as their words.
#include "biff8cells.h"
#include "cellformat.h"
#include "filecontent.h"
#include "sofficeconvert.h"
#include "spreadsheetreader.h"
#include "testdatabase.h"
#include "xlsbook.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lumora;
using namespace lumora::test;

namespace {

QStringList Lines(const SheetCells &sheet)
{
    QStringList lines;
    for (int row = 0; row < sheet.rowCount(); ++row)
        lines << sheet.row(row).join(u'|');
    return lines;
}

// The text of the reader's answer: the rows, or the reason it gave.
QStringList Outcome(const std::function<SheetCells()> &read)
{
    try {
        return Lines(read());
    } catch (const SpreadsheetError &error) {
        return {QStringLiteral("error: ") + error.message()};
    }
}

QString SourceDir()
{
    return TestDatabase::sourceDir();
}

QList<double> DateValues()
{
    // Day one and before it, the 1900 leap day, leap years, fractions that round to the next
    // second or up to 24:00:00, the last day of 9999.
    QList<double> values{0,           0.25,       1,     2,       59,           59.5,          60,
                         61,          365,        366,   367,     1461,         1462,          36525,
                         36526,       36585,      36586, 45356.5, 45356.999999, 45356.0000057, 45356.0000058,
                         45356.49999, 0.99999999, -0.25, -2.5,    2954000.75};
    QRandomGenerator random(35);
    for (int i = 0; i < 2000; ++i)
        values << random.bounded(100000) + random.generateDouble();
    // Exactly half a second past a whole second.
    for (int i = 0; i < 200; ++i)
        values << random.bounded(100000) + (random.bounded(86400) + 0.5) / 86400.0;
    return values;
}

} // namespace

class TestBiff8Cells : public QObject {
    Q_OBJECT

private slots:
    void shippedWorkbooks_data();
    void shippedWorkbooks();
    void writtenBooks_data();
    void writtenBooks();
    void formattedNumbers_data();
    void formattedNumbers();
    void dates1904_data();
    void dates1904();
    void sharedStringsOverContinue();
    void booleansAndErrors_data();
    void booleansAndErrors();
    void formulaResults();
    void readsWhatFreexlRefused_data();
    void readsWhatFreexlRefused();
    void unreadableFiles_data();
    void unreadableFiles();

private:
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("book%1.xls").arg(++m_files));
        if (!WriteFileBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestBiff8Cells::shippedWorkbooks_data()
{
    QTest::addColumn<QString>("path");
    const QString root = SourceDir();
    QStringList files;
    QDirIterator tests(root + QStringLiteral("/tests"), {QStringLiteral("*.xls")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (tests.hasNext()) {
        const QString file = tests.next();
        if (file.contains(QStringLiteral("/data/")))
            files << file;
    }
    QDirIterator templates(root + QStringLiteral("/data"), {QStringLiteral("*.xls")}, QDir::Files);
    while (templates.hasNext())
        files << templates.next();
    files.sort();
    QVERIFY(!files.isEmpty());
    for (const QString &file : std::as_const(files))
        QTest::newRow(qPrintable(QDir(root).relativeFilePath(file))) << file;
}

// One sheet, one reading: a workbook with an .xlsx twin beside it (both saved by LibreOffice
// from one sheet) reads as its twin; the templates, texts and General numbers, read as freexl
// reads them.
void TestBiff8Cells::shippedWorkbooks()
{
    QFETCH(QString, path);
    const auto cells = ReadBiff8Cells(ReadFileBytes(path));
    QVERIFY2(cells, "left to freexl");
    QCOMPARE(Lines(SpreadsheetReader::ReadXls(path)), Lines(*cells));
    const QString twin = path.chopped(4) + QStringLiteral(".xlsx");
    if (QFileInfo::exists(twin))
        QCOMPARE(Lines(*cells), Lines(SpreadsheetReader::ReadXlsx(twin)));
    else
        QCOMPARE(Lines(*cells), Lines(SpreadsheetReader::ReadXlsThroughFreexl(path)));
}

void TestBiff8Cells::writtenBooks_data()
{
    QTest::addColumn<QByteArray>("book");
    using namespace xls;

    QTest::newRow("numbers") << XlsBook(
        {Number(0, 0, 0, 42), Number(0, 1, 0, 1234567.25), Number(0, 2, 0, 0.1 + 0.2),
         Number(0, 3, 0, 1.5e20), Number(0, 4, 0, -0.00001), Number(0, 5, 0, 1.0 / 0.0),
         Rk(1, 0, 0, RkInteger(-5)), Rk(1, 1, 0, RkInteger(-5, true)), Rk(1, 2, 0, RkDouble(-0.5, true)),
         Rk(1, 3, 0, RkInteger(0x1FFFFFFF)), Rk(1, 4, 1, RkInteger(45356, true)),
         MulRk(2, 1, {{0, RkInteger(1)}, {1, RkInteger(45356)}, {0, RkDouble(0.5)}}), MulBlank(3, 0, {0, 1}),
         Blank(3, 4, 1)},
        {0, 14});

    const QList<XlsSharedString> strings{{QStringLiteral("é")},
                                         {QStringLiteral("rich"), 2, 5},
                                         {QStringLiteral("长")},
                                         {QStringLiteral("a\r\nb\tc")}};
    QTest::newRow("labels and shared strings")
        << XlsBook({Label(0, 0, 0, QStringLiteral("é€")), Label(0, 1, 0, QStringLiteral("éa")),
                    LabelSst(1, 0, 0, 0), LabelSst(1, 1, 0, 1), LabelSst(1, 2, 0, 2), LabelSst(1, 3, 0, 3),
                    Label(2, 5, 0, QStringLiteral("x"))},
                   {0}, {}, strings);

    // Strings cut over CONTINUE records at every kind of place: in the characters (each piece
    // with its own byte width), in the formatting runs, in the phonetic text.
    QList<XlsSharedString> split;
    QList<XlsRecord> cells;
    const QList<QChar> letters{u'x', u'中', u'é'};
    for (int i = 0; i < 400; ++i) {
        QString text = QStringLiteral("行%1-").arg(i) + QString(i % 50, letters[i % 3]);
        if (i % 7 == 0)
            text += QStringLiteral("尾");
        split << XlsSharedString{text, i % 5 == 0 ? 3 : 0, i % 11 == 0 ? 37 : 0};
        cells << LabelSst(i, 0, 0, quint32(i));
    }
    QList<XlsRecord> globals{Xf(0)};
    globals += SharedStrings(split, 300);
    QList<XlsRecord> sheet{Dimensions(400, 1)};
    sheet += cells;
    QTest::newRow("shared strings over CONTINUE")
        << XlsCompoundFile(XlsWorkbookStream(globals, {XlsSheet{QStringLiteral("S"), sheet}}));

    // Some writers leave the sheet's size out: it is as large as its cells.
    QTest::newRow("no size stated") << XlsCompoundFile(XlsWorkbookStream(
        {Xf(0)}, {XlsSheet{QStringLiteral("S"), {Label(0, 0, 0, "a"), Number(3, 2, 0, 7), Label(1, 255, 0, "z")}}}));

    // Small enough for the mini stream; the first sheet hidden is still the first.
    QTest::newRow("mini stream, hidden first sheet") << XlsCompoundFile(XlsWorkbookStream(
        {Xf(0)}, {XlsSheet{QStringLiteral("H"), {Dimensions(1, 1), Label(0, 0, 0, "hidden")}, 0, 1},
                  XlsSheet{QStringLiteral("V"), {Dimensions(1, 1), Label(0, 0, 0, "shown")}}}));
}

void TestBiff8Cells::writtenBooks()
{
    QFETCH(QByteArray, book);
    const QString path = write(book);
    const auto cells = ReadBiff8Cells(book);
    QVERIFY2(cells, "left to freexl");
    QCOMPARE(Lines(*cells), Lines(SpreadsheetReader::ReadXlsThroughFreexl(path)));
}

// Numbers under every built-in format and under codes of the workbook's own show as the shared
// formatter shows them: the reader finds each cell's XF, its format and the date system.
void TestBiff8Cells::formattedNumbers_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QStringList>("expected");
    using namespace xls;

    // Each row's cells under one format (XF i uses ids[i]); codes maps the workbook's own ids.
    const auto add = [](const char *name, const QList<int> &ids, const QHash<int, QString> &codes,
                        const QList<double> &values, bool date1904) {
        QList<XlsRecord> formats;
        for (auto it = codes.begin(); it != codes.end(); ++it)
            formats << Format(it.key(), it.value());
        QList<XlsRecord> cells;
        QStringList expected;
        for (int row = 0; row < ids.size(); ++row) {
            const NumberFormat format(codes.value(ids[row], BuiltInNumberFormat(ids[row])));
            QStringList line;
            for (int column = 0; column < values.size(); ++column) {
                cells << Number(row, column, row, values[column]);
                line << format.display(values[column], date1904);
            }
            expected << line.join(u'|');
        }
        QTest::newRow(name) << XlsBook(cells, ids, formats, {}, date1904) << expected;
    };

    const QList<double> values{45356.25, 45356, 0.75, -1.5, 2.5, 0, 1234567.891, -0.004, 60, 1.5};
    QList<int> builtIns;
    for (int id = 0; id <= 60; ++id)
        builtIns << id;
    add("built-in formats", builtIns, {}, values, false);

    const QStringList codes{"yyyy-mm-dd",
                            "yyyy/m/d",
                            "d-mmm-yy",
                            "mmm-yy",
                            "M/D",
                            "yyyy\"年\"m\"月\"d\"日\"",
                            "[$-804]yyyy\"年\"m\"月\"d\"日\"",
                            "[$-F800]dddd, mmmm dd, yyyy",
                            "h:mm",
                            "hh:mm:ss",
                            "[h]:mm:ss",
                            "mm:ss",
                            "AM/PM h",
                            "yyyy-mm-dd hh:mm:ss",
                            "d/m h:s",
                            "0.00",
                            "#,##0",
                            "0%",
                            "@",
                            "General",
                            "d",
                            "yy",
                            "\"Today\"",
                            "[Red]0.00",
                            "0;dd/mm",
                            "[>999999]#,,\"M\";#,##0",
                            "[<=-25]General;[>=25]General;0.0",
                            "\"¥\"#,##0.00;\"¥\"\\-#,##0.00",
                            "[$¥-804]#,##0.00;[RED]-[$¥-804]#,##0.00",
                            "#,##0.00_);(#,##0.00)"};
    QHash<int, QString> own;
    QList<int> ids;
    for (int i = 0; i < codes.size(); ++i) {
        own.insert(164 + i, codes[i]);
        ids << 164 + i;
    }
    // A code the workbook gives for a built-in id replaces the built-in one; an XF without a
    // format record of its own falls back on the built-in one.
    own.insert(14, QStringLiteral("0.00"));
    own.insert(2, QStringLiteral("yyyy-mm-dd"));
    ids << 14 << 2 << 22 << 200;
    add("format codes", ids, own, values, false);

    for (const bool date1904 : {false, true}) {
        const QList<int> dateIds{14, 22, 21, 46, 0};
        QList<double> dates = DateValues();
        add(date1904 ? "dates and times, 1904 system" : "dates and times, 1900 system", dateIds, {}, dates,
            date1904);
    }
}

void TestBiff8Cells::formattedNumbers()
{
    QFETCH(QByteArray, book);
    QFETCH(QStringList, expected);
    const auto cells = ReadBiff8Cells(book);
    QVERIFY2(cells, "left to freexl");
    const QStringList lines = Lines(*cells);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Trailing empty cells are not stored.
        QString wanted = expected[i];
        while (wanted.endsWith(u'|'))
            wanted.chop(1);
        QString read = lines[i];
        while (read.endsWith(u'|'))
            read.chop(1);
        QCOMPARE(read, wanted);
    }
}

void TestBiff8Cells::dates1904_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day 0") << 0.0 << 14 << "1904-01-01";
    QTest::newRow("day 1") << 1.0 << 14 << "1904-01-02";
    QTest::newRow("leap day") << 59.0 << 14 << "1904-02-29";
    QTest::newRow("this century") << 45356.0 << 14 << "2028-03-06";
    QTest::newRow("date and time") << 45356.75 << 22 << "2028-03-06 18:00:00";
    QTest::newRow("midnight") << 45356.0 << 22 << "2028-03-06 00:00:00";
    QTest::newRow("time alone") << 45356.75 << 21 << "18:00:00";
}

void TestBiff8Cells::dates1904()
{
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(QString, expected);
    const QByteArray book = XlsBook({xls::Number(0, 0, 0, value)}, {format}, {}, {}, true);
    const auto cells = ReadBiff8Cells(book);
    QVERIFY(cells);
    QCOMPARE(cells->cell(0, 0), expected);
}

// A BOOLERR cell shows TRUE or FALSE, or its error's text, as an .xlsx shows them: an amount cell
// holding "#DIV/0!" is then refused by the import's check rather than read as 1.
void TestBiff8Cells::booleansAndErrors_data()
{
    QTest::addColumn<quint8>("sheetKind");
    QTest::newRow("read here") << quint8(0);
    // A sheet of no known kind is left to freexl, which gives booleans and errors as 1 and 0.
    QTest::newRow("read through freexl") << quint8(0xFF);
}

void TestBiff8Cells::booleansAndErrors()
{
    QFETCH(quint8, sheetKind);
    using namespace xls;
    const QList<std::pair<int, QString>> errors{{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                                {0x17, "#REF!"},  {0x1D, "#NAME?"},  {0x24, "#NUM!"},
                                                {0x2A, "#N/A"}};
    QList<XlsRecord> cells{Dimensions(3, int(errors.size())), BoolErr(0, 0, 0, 1, false), BoolErr(0, 1, 0, 0, false),
                           FormulaResult(0, 2, 0, 1, 1), FormulaResult(0, 3, 0, 1, 0)};
    QStringList expected{"TRUE", "FALSE", "TRUE", "FALSE"};
    for (int i = 0; i < errors.size(); ++i) {
        cells << BoolErr(1, i, 0, errors[i].first, true) << FormulaResult(2, i, 0, 2, errors[i].first);
        expected << errors[i].second;
    }
    const QByteArray book =
        XlsCompoundFile(XlsWorkbookStream({Xf(0)}, {XlsSheet{QStringLiteral("Sheet1"), cells, sheetKind}}));
    QCOMPARE(bool(ReadBiff8Cells(book)), sheetKind == 0);
    const SheetCells read = SpreadsheetReader::ReadFirstSheet(write(book));
    QCOMPARE(read.row(0).mid(0, 4), expected.mid(0, 4));
    QCOMPARE(read.row(1), expected.mid(4));
    QCOMPARE(read.row(2), expected.mid(4));
}

// LibreOffice's own long table: its shared strings run over many CONTINUE records.
void TestBiff8Cells::sharedStringsOverContinue()
{
    const auto text = [](int row) {
        return QStringLiteral("资产名称%1 Lumière ").arg(row) + QString(row % 40, row % 2 ? u'长' : u'x');
    };
    QString rows;
    for (int row = 0; row < 3000; ++row) {
        rows += QStringLiteral(
                    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>%1</text:p>"
                    "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"%2\">"
                    "<text:p>%2</text:p></table:table-cell></table:table-row>\n")
                    .arg(text(row))
                    .arg(row);
    }
    QString source = QString::fromUtf8(
        ReadFileBytes(SourceDir() + QStringLiteral("/tests/common/sheets/data/spreadsheet/emptytext.fods")));
    const qsizetype first = source.indexOf(QStringLiteral("<table:table-row>"));
    const QString lastEnd = QStringLiteral("</table:table-row>");
    QVERIFY(first > 0);
    source.replace(first, source.lastIndexOf(lastEnd) + lastEnd.size() - first, rows);
    const QString fods = m_dir.filePath(QStringLiteral("longtable.fods"));
    QVERIFY(WriteFileBytes(fods, source.toUtf8()));
    const std::optional<QString> xls = SofficeConvert(fods, QStringLiteral("xls"), m_dir.path());
    if (!xls)
        QSKIP("soffice (LibreOffice) is not installed");
    QVERIFY(!xls->isEmpty());

    const auto cells = ReadBiff8Cells(ReadFileBytes(*xls));
    QVERIFY2(cells, "left to freexl");
    QCOMPARE(cells->rowCount(), 3000);
    for (int row = 0; row < 3000; ++row)
        QCOMPARE(cells->row(row), (QStringList{text(row), QString::number(row)}));
    QCOMPARE(Lines(*cells), Lines(SpreadsheetReader::ReadXlsThroughFreexl(*xls)));
}

// freexl leaves formula cells empty; their cached results read as the same values in plain cells.
void TestBiff8Cells::formulaResults()
{
    using namespace xls;
    const QString longText = QString(300, u'长') + QString(100, u'x');
    QList<XlsRecord> cells{Formula(0, 0, 0, 6),
                           Formula(0, 1, 1, 45356.5),
                           FormulaResult(0, 2, 0, 0),
                           String("abcd"),
                           FormulaResult(0, 3, 0, 1, 1),
                           FormulaResult(0, 4, 0, 1, 0),
                           FormulaResult(0, 5, 0, 2, 0x07),
                           FormulaResult(0, 6, 0, 3),
                           FormulaResult(1, 0, 0, 0),
                           XlsRecord{0x04BC, QByteArray(10, '\0')},
                           String("after a shared formula")};
    // A long text result carried on in a CONTINUE record, its characters a byte each there.
    XlsRecord string = String(longText);
    string.body.truncate(3 + 300 * 2);
    cells << FormulaResult(1, 1, 0, 0) << string
          << XlsRecord{0x003C, QByteArray(1, '\0') + QByteArray(100, 'x')};
    const auto read = ReadBiff8Cells(XlsBook(cells, {0, 22}));
    QVERIFY(read);
    // An error shows its text, an empty text nothing.
    QCOMPARE(read->row(0), (QStringList{"6", "2024-03-05 12:00:00", "abcd", "TRUE", "FALSE", "#DIV/0!"}));
    QCOMPARE(read->cell(1, 0), "after a shared formula");
    QCOMPARE(read->cell(1, 1), longText);
}

// Sound files freexl refuses whole: an empty text cell, an empty shared string that the
// placeholder fill cannot reach (no EXTSST after the table).
void TestBiff8Cells::readsWhatFreexlRefused_data()
{
    QTest::addColumn<QByteArray>("book");
    using namespace xls;
    QTest::newRow("empty label") << XlsBook({Label(0, 0, 0, "a"), Label(0, 1, 0, ""), Label(0, 2, 0, "c")});
    QTest::newRow("empty shared string")
        << XlsBook({LabelSst(0, 0, 0, 0), LabelSst(0, 1, 0, 1), LabelSst(0, 2, 0, 2)}, {0}, {},
                   {{QStringLiteral("a")}, {QString()}, {QStringLiteral("c")}});
}

void TestBiff8Cells::readsWhatFreexlRefused()
{
    QFETCH(QByteArray, book);
    const QString path = write(book);
    QCOMPARE(Lines(SpreadsheetReader::ReadFirstSheet(path)), (QStringList{"a||c"}));
}

void TestBiff8Cells::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    using namespace xls;
    const QByteArray shipped =
        ReadFileBytes(SourceDir() + QStringLiteral("/tests/common/sheets/data/spreadsheet/reader.xls"));
    QVERIFY(shipped.size() > 4096);
    for (const qsizetype size : {qsizetype(600), qsizetype(2048), shipped.size() / 2, shipped.size() - 512})
        QTest::addRow("cut at %lld bytes", qint64(size)) << shipped.left(size);
    QByteArray scrambled = shipped;
    for (qsizetype i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xA5);
    QTest::newRow("scrambled") << scrambled;

    const QByteArray stream = XlsWorkbookStream(
        {Xf(0)},
        {XlsSheet{QStringLiteral("S"), {Dimensions(1, 2), Label(0, 0, 0, "a"), Number(0, 1, 0, 2)}}});
    QTest::newRow("stream cut in a record") << XlsCompoundFile(stream.left(stream.size() - 6));
    QByteArray overlong = stream;
    overlong[overlong.lastIndexOf(QByteArray::fromHex("0302")) + 2] = char(0x40); // NUMBER's length
    QTest::newRow("record longer than the stream") << XlsCompoundFile(overlong);
    QTest::newRow("cell past the sheet's size") << XlsCompoundFile(XlsWorkbookStream(
        {Xf(0)},
        {XlsSheet{QStringLiteral("S"), {Dimensions(1, 1), Label(0, 0, 0, "in"), Label(3, 2, 0, "out")}}}));
    QTest::newRow("shared string past the table")
        << XlsBook({LabelSst(0, 0, 0, 5)}, {0}, {}, {{QStringLiteral("a")}});
    QTest::newRow("no sheet") << XlsCompoundFile(XlsWorkbookStream({Xf(0)}, {}));
    QTest::newRow("encrypted") << XlsCompoundFile(
        XlsWorkbookStream({{0x002F, QByteArray(54, '\x01')}, Xf(0)},
                          {XlsSheet{QStringLiteral("S"), {Dimensions(1, 1), Label(0, 0, 0, "a")}}}));
}

// A file that still reads must read alike. The container and an encryption are judged before
// freexl sees the file, so a refusal says what is wrong in words of its own (a document cut
// inside its directory is refused, though freexl finds the workbook's entry before the cut).
void TestBiff8Cells::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(bytes);
    const QStringList freexl = Outcome([&] { return SpreadsheetReader::ReadXlsThroughFreexl(path); });
    const QStringList ours = Outcome([&] { return SpreadsheetReader::ReadFirstSheet(path); });
    if (ours.size() == 1 && ours[0].startsWith(QStringLiteral("error: ")))
        QVERIFY2(ours[0].contains(QStringLiteral("已损坏")) || ours[0].contains(QStringLiteral("设有密码")),
                 qPrintable(ours[0]));
    else
        QCOMPARE(ours, freexl);
}

QTEST_GUILESS_MAIN(TestBiff8Cells)
#include "tst_biff8cells.moc"
