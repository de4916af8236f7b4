// Crafted and unusual files through every reader an import uses: each is read right or refused
// in the operator's words, naming the file, with no crash, hang or escaping exception. The table
// holds the kinds of damage an attacker or an unlucky copy makes (declared sizes past the data,
// sector shifts and chains that lead outside the file or back on themselves, references past the
// largest sheet, library errors) and the sound files other programs write that the readers must
// not mistake for damage. Setting LUMORA_CRAFTED_FILES_DIR writes every file there as well: the
// fuzzing script seeds its corpora from them.
#include "craftedzip.h"
#include "filecontent.h"
#include "importrowsource.h"
#include "spreadsheetreader.h"
#include "testdatabase.h"
#include "xlsbook.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

const QByteArray kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray Xlsx(const QByteArray &sheetData, const QByteArray &sharedStrings = QByteArray())
{
    return ZipPackageBytes(XlsxParts(sheetData, sharedStrings));
}

// The parts with one of them replaced, renamed or dropped (an empty name drops it).
QByteArray XlsxWith(const QString &part, const QString &newName, const QByteArray &data,
                    std::optional<quint64> declaredSize = std::nullopt)
{
    QList<ZipEntry> parts = XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>编号</t></is></c></row>");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].name != part)
            continue;
        if (newName.isEmpty()) {
            parts.removeAt(i);
            break;
        }
        parts[i].name = newName;
        if (!data.isNull())
            parts[i].data = data;
        parts[i].declaredSize = declaredSize;
    }
    return ZipPackageBytes(parts);
}

QByteArray Put16(QByteArray bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
    return bytes;
}

QByteArray Put32(QByteArray bytes, qsizetype at, quint32 value)
{
    return Put16(Put16(bytes, at, quint16(value & 0xFFFF)), at + 2, quint16(value >> 16));
}

// A small sound .xls: one text cell "编号" at A1.
QByteArray SmallXls()
{
    return XlsBook({xls::Dimensions(1, 1), xls::Label(0, 0, 0, QStringLiteral("编号"))});
}

QByteArray CellRow(const QByteArray &reference, const QByteArray &rowNumber = "1")
{
    return "<row r=\"" + rowNumber + "\"><c r=\"" + reference + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
}

// Library English and bare codes that once reached the operator.
bool SoundsForeign(const QString &message)
{
    static const QRegularExpression english(
        QStringLiteral("archive|inconsistent|Invalid|Premature|entity|expansion|argument|错误代码"),
        QRegularExpression::CaseInsensitiveOption);
    return message.contains(english);
}

void KeepForFuzzing(const QString &name, const QByteArray &bytes)
{
    const QString dir = qEnvironmentVariable("LUMORA_CRAFTED_FILES_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        WriteFileBytes(QDir(dir).filePath(name), bytes);
}

} // namespace

class TestCraftedFiles : public QObject {
    Q_OBJECT

private slots:
    void workbooks_data();
    void workbooks();
    void farCellsCostNothing();
    void fuzzFindings_data();
    void fuzzFindings();
    void countFiles_data();
    void countFiles();

private:
    QTemporaryDir m_dir;
};

void TestCraftedFiles::workbooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Read: the text of A1; refused: what the message holds after the file's name.
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<QString>("refusal");

    // .xlsx: the package, its parts and the references in the sheet.
    QTest::newRow("sound xlsx") << "sound.xlsx" << Xlsx(CellRow("A1")) << "x" << "";
    QTest::newRow("zip64 size of 2^63+4096")
        << "zip64.xlsx"
        << XlsxWith(QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/worksheets/sheet1.xml"), {},
                    (quint64(1) << 63) + 4096)
        << "" << "文件过大";
    QTest::newRow("a 30 GB part")
        << "huge.xlsx"
        << XlsxWith(QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/worksheets/sheet1.xml"), {},
                    quint64(30) << 30)
        << "" << "文件过大";
    QTest::newRow("a part shorter than declared")
        << "short.xlsx"
        << XlsxWith(QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/worksheets/sheet1.xml"), {}, 100000)
        << "" << "已损坏";
    QTest::newRow("not a zip after its signature") << "junk.xlsx" << QByteArray("PK\x03\x04junkjunkjunkjunkjunk")
                                                   << "" << "不是有效的压缩包";
    QTest::newRow("cut in the middle") << "cut.xlsx" << Xlsx(CellRow("A1")).left(600) << "" << "已损坏";
    QTest::newRow("column past the last")
        << "column.xlsx" << Xlsx(CellRow("ZZZZZZZZZZZZZZ2", "2")) << "" << "单元格位置无效";
    QTest::newRow("column XFE") << "xfe.xlsx" << Xlsx(CellRow("XFE1")) << "" << "单元格位置无效";
    QTest::newRow("row -2147483648")
        << "row.xlsx" << Xlsx(CellRow("A1", "-2147483648")) << "" << "单元格位置无效";
    QTest::newRow("row 1048577") << "row2.xlsx" << Xlsx(CellRow("A1048577", "1048577")) << "" << "单元格位置无效";
    QTest::newRow("sheet missing")
        << "nosheet.xlsx" << XlsxWith(QStringLiteral("xl/worksheets/sheet1.xml"), {}, {}) << ""
        << "缺少xl/worksheets/sheet1.xml";
    QTest::newRow("entity expansion in the workbook")
        << "entities.xlsx"
        << XlsxWith(QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/workbook.xml"),
                    "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaa\">"
                    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                    "<workbook><sheets><sheet name=\"&d;\" r:id=\"rId1\"/></sheets></workbook>")
        << "" << "xl/workbook.xml";
    QTest::newRow("document type in the sheet")
        << "doctype.xlsx"
        << XlsxWith(QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/worksheets/sheet1.xml"),
                    "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"b\">]><worksheet/>")
        << "" << "不支持文档类型声明";
    QTest::newRow("unknown entity in the sheet")
        << "amp.xlsx" << Xlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&a;</t></is></c></row>") << ""
        << "未知的实体引用";
    QTest::newRow("deep nesting")
        << "deep.xlsx" << Xlsx(QByteArray("<a>").repeated(200000) + CellRow("A1") + QByteArray("</a>").repeated(200000))
        << "x" << "";
    QTest::newRow("shared string past the table")
        << "sst.xlsx" << Xlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>", "<si><t>a</t></si>") << ""
        << "单元格引用了不存在的字符串";
    QTest::newRow("part names in another case")
        << "case.xlsx"
        << [] {
               QList<ZipEntry> parts = XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                                 "<si><t>编号</t></si>");
               for (ZipEntry &part : parts) {
                   if (part.name == u"xl/sharedStrings.xml")
                       part.name = QStringLiteral("xl/SharedStrings.xml");
                   if (part.name == u"xl/worksheets/sheet1.xml")
                       part.name = QStringLiteral("XL/Worksheets/Sheet1.xml");
               }
               return ZipPackageBytes(parts);
           }()
        << "编号" << "";
    QTest::newRow("workbook found by the package's relationship")
        << "elsewhere.xlsx"
        << [] {
               QList<ZipEntry> parts = XlsxParts(CellRow("A1"));
               for (ZipEntry &part : parts) {
                   if (part.name == u"_rels/.rels")
                       part.data.replace("xl/workbook.xml", "book/main.xml");
                   if (part.name == u"xl/workbook.xml")
                       part.name = QStringLiteral("book/main.xml");
                   if (part.name == u"xl/_rels/workbook.xml.rels") {
                       part.name = QStringLiteral("book/_rels/main.xml.rels");
                       part.data.replace("worksheets/sheet1.xml", "../xl/worksheets/sheet1.xml");
                   }
               }
               return ZipPackageBytes(parts);
           }()
        << "x" << "";
    QTest::newRow("chart sheet first")
        << "chartfirst.xlsx"
        << [] {
               QList<ZipEntry> parts = XlsxParts(CellRow("A1"));
               for (ZipEntry &part : parts) {
                   if (part.name == u"xl/workbook.xml")
                       part.data.replace("<sheet name=\"Sheet1\"",
                                         "<sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rId9\"/><sheet name=\"Sheet1\"");
                   if (part.name == u"xl/_rels/workbook.xml.rels")
                       part.data.replace("</Relationships>", "<Relationship Id=\"rId9\" Type=\"" + kRelationships +
                                                                 "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
                                                                 "</Relationships>");
               }
               parts.append({QStringLiteral("xl/chartsheets/sheet1.xml"), "<chartsheet/>", {}});
               return ZipPackageBytes(parts);
           }()
        << "x" << "";
    QTest::newRow("only a chart sheet")
        << "chartonly.xlsx"
        << XlsxWith(QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                    "<Relationships><Relationship Id=\"rId1\" Type=\"" + kRelationships +
                        "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>")
        << "" << "找不到第一个工作表";
    QTest::newRow("password-protected xlsx")
        << "secret.xlsx" << XlsCompoundFile(QByteArray(5000, 'e'), QStringLiteral("EncryptedPackage")) << ""
        << "设有密码";

    // .xls: the compound document's header, tables and directory, and the workbook stream.
    const QByteArray xls = SmallXls();
    QTest::newRow("sound xls") << "sound.xls" << xls << "编号" << "";
    QTest::newRow("mini-sector shift 63") << "mini63.xls" << Put16(xls, 0x20, 63) << "" << "小扇区大小无效";
    QTest::newRow("mini-sector shift 17") << "mini17.xls" << Put16(xls, 0x20, 17) << "" << "小扇区大小无效";
    QTest::newRow("mini-sector shift 31") << "mini31.xls" << Put16(xls, 0x20, 31) << "" << "小扇区大小无效";
    QTest::newRow("sector shift 64") << "shift64.xls" << Put16(xls, 0x1E, 64) << "" << "扇区大小无效";
    QTest::newRow("sector shift 0") << "shift0.xls" << Put16(xls, 0x1E, 0) << "" << "扇区大小无效";
    // The header lists every FAT sector the file needs: a DIFAT chain beyond that is not followed.
    QTest::newRow("self-looping DIFAT")
        << "difat.xls" << Put32(Put32(Put32(xls, 0x44, 0), 0x48, 0xFFFFFFFF), 0x2C, 0xFFFFFFFF) << "编号" << "";
    // FAT sector 0 holds the FAT itself; entry 1 is the directory's, made to point at itself.
    QTest::newRow("directory chain looping") << "dirloop.xls" << Put32(xls, 512 + 4, 1) << "" << "扇区链循环";
    QTest::newRow("FAT sector past the end") << "fatpast.xls" << Put32(xls, 0x4C, 0x00FFFFFF) << "" << "扇区分配表无效";
    QTest::newRow("directory past the end") << "dirpast.xls" << Put32(xls, 0x30, 5000) << "" << "扇区链无效";
    QTest::newRow("directory name of 200 bytes")
        << "dirname.xls" << Put16(xls, 1024 + 128 + 0x40, 200) << "" << "目录无效";
    QTest::newRow("stream larger than the file")
        << "bigstream.xls" << Put32(xls, 1024 + 128 + 0x78, 0x7FFFFFFF) << "" << "数据流超出文件范围";
    QTest::newRow("mini FAT past the end") << "minifat.xls" << Put32(xls, 0x3C, 4000) << "" << "扇区链无效";
    QTest::newRow("header only") << "header.xls" << xls.left(512) << "" << "已损坏";
    QTest::newRow("cut at 700 bytes") << "cut.xls" << xls.left(700) << "" << "已损坏";
    QTest::newRow("stream named in capitals")
        << "caps.xls"
        << XlsCompoundFile(XlsWorkbookStream({xls::Xf(0)}, {XlsSheet{QStringLiteral("Sheet1"),
                                                                    {xls::Dimensions(1, 1),
                                                                     xls::Label(0, 0, 0, QStringLiteral("编号"))}}}),
                           QStringLiteral("WORKBOOK"))
        << "编号" << "";
    QTest::newRow("Excel 5.0/95 Book stream")
        << "excel95.xls" << XlsCompoundFile(QByteArray(600, '\0'), QStringLiteral("Book")) << ""
        << "是Excel 5.0/95格式";
    QByteArray biff5 = XlsWorkbookStream({}, {XlsSheet{QStringLiteral("Sheet1"), {}}});
    QTest::newRow("BIFF5 version in the Workbook stream")
        << "biff5.xls" << XlsCompoundFile(Put16(biff5, 4, 0x0500)) << "" << "是Excel 5.0/95格式";
    QTest::newRow("password-protected xls")
        << "secret.xls"
        << XlsCompoundFile(XlsWorkbookStream({XlsRecord{0x002F, QByteArray(54, '\1')}},
                                             {XlsSheet{QStringLiteral("Sheet1"), {}}}))
        << "" << "设有密码";
    QTest::newRow("no workbook stream")
        << "other.xls" << XlsCompoundFile(QByteArray(600, '\0'), QStringLiteral("WordDocument")) << ""
        << "不是Excel工作簿";
    QTest::newRow("chart sheet first in an xls")
        << "chartfirst.xls"
        << XlsCompoundFile(XlsWorkbookStream({xls::Xf(0)}, {XlsSheet{QStringLiteral("Chart1"), {}, 2},
                                                            XlsSheet{QStringLiteral("Sheet1"),
                                                                     {xls::Dimensions(1, 1),
                                                                      xls::Label(0, 0, 0, QStringLiteral("编号"))}}}))
        << "编号" << "";
    // A sheet of no known kind leaves the workbook to freexl: sizes it cannot take safely are
    // refused before it sees them.
    const auto leftToFreexl = [](const QList<XlsRecord> &sizes) {
        return XlsCompoundFile(XlsWorkbookStream(
            {xls::Xf(0)}, {XlsSheet{QStringLiteral("Sheet1"), sizes + QList<XlsRecord>{xls::Label(0, 0, 0, "a")}, 0xFF}}));
    };
    QTest::newRow("sheet size stated twice")
        << "twosizes.xls" << leftToFreexl({xls::Dimensions(1, 1), xls::Dimensions(0x10000000, 0x1000)}) << ""
        << "已损坏";
    QTest::newRow("sheet size past 256 columns")
        << "widesheet.xls" << leftToFreexl({xls::Dimensions(1, 257)}) << "" << "已损坏";
    // Of several sheets, each must state its size (fuzzfindings/freexl-unsized-sheet-leak.xls);
    // one alone may leave it out.
    QTest::newRow("sound sheet without a size left to freexl")
        << "unsizedfreexl.xls" << leftToFreexl({}) << "a" << "";
    // freexl keeps every cell of every sheet's size at once: 256 MB a full sheet.
    QTest::newRow("two full sheets")
        << "fullsheets.xls"
        << XlsCompoundFile(XlsWorkbookStream(
               {xls::Xf(0)}, {XlsSheet{QStringLiteral("Sheet1"), {xls::Dimensions(65536, 256)}, 0xFF},
                              XlsSheet{QStringLiteral("Sheet2"), {xls::Dimensions(65536, 256)}, 0xFF}}))
        << "" << "已损坏";
    QTest::newRow("sound sheet left to freexl") << "freexl.xls" << leftToFreexl({xls::Dimensions(1, 1)}) << "a" << "";
    QTest::newRow("record longer than the stream")
        << "record.xls"
        << XlsCompoundFile(XlsWorkbookStream({XlsRecord{0x00FC, xls::U32(1) + xls::U32(0xFFFFFFFF)}},
                                             {XlsSheet{QStringLiteral("Sheet1"), {xls::Dimensions(1, 1)}}}))
        << "" << "已损坏";
}

void TestCraftedFiles::workbooks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstCell);
    QFETCH(QString, refusal);
    KeepForFuzzing(name, bytes);
    const QString path = m_dir.filePath(name);
    QVERIFY(WriteFileBytes(path, bytes));
    try {
        const SheetCells sheet = SpreadsheetReader::ReadFirstSheet(path);
        QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("read, not refused with ") + refusal));
        QCOMPARE(sheet.cell(0, 0), firstCell);
    } catch (const SpreadsheetError &error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("“%1”").arg(name)), qPrintable(error.message()));
        QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
        QVERIFY2(!SoundsForeign(error.message()), qPrintable(error.message()));
    }
}

// 400 cells at the sheet's last row beside a header: the rows between cost nothing.
void TestCraftedFiles::farCellsCostNothing()
{
    QByteArray header = "<row r=\"1\">";
    QByteArray last = "<row r=\"1048576\">";
    for (int column = 0; column < 400; ++column) {
        const QByteArray letters = QByteArray(1, char('A' + column / 26 % 26)) + char('A' + column % 26);
        header += "<c r=\"" + letters + "1\"><v>1</v></c>";
        last += "<c r=\"" + letters + "1048576\"><v>2</v></c>";
    }
    const QByteArray bytes = Xlsx(header + "</row>" + last + "</row>");
    KeepForFuzzing(QStringLiteral("farcells.xlsx"), bytes);
    const QString path = m_dir.filePath(QStringLiteral("far.xlsx"));
    QVERIFY(WriteFileBytes(path, bytes));
    const SheetCells sheet = SpreadsheetReader::ReadFirstSheet(path);
    QCOMPARE(sheet.rowCount(), 1048576);
    // Two letters each, from AA on.
    QCOMPARE(sheet.columnCount(), 26 + 400);
    QCOMPARE(sheet.cell(1048575, 425), QStringLiteral("2"));
    QCOMPARE(sheet.cell(0, 425), QStringLiteral("1"));
    QCOMPARE(sheet.cell(500000, 7), QString());
}

// Inputs the fuzz targets found faults with (docs/fuzzing.md), kept as they were found.
void TestCraftedFiles::fuzzFindings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("refusal"); // empty: read
    const QString dir = TestDatabase::sourceDir() + QStringLiteral("/tests/common/sheets/fuzzfindings/");
    // A Workbook stream of no bytes: its sectors were counted from a size less one.
    QTest::newRow("empty workbook stream") << dir + "empty-workbook-stream.xls" << "已损坏";
    // Records that do not hold together, in a container with a partial last sector: freexl's
    // parser freed a block twice on it, so such a file never reaches freexl.
    QTest::newRow("freexl's double free") << dir + "freexl-double-free.xls" << "已损坏";
    // A sheet that states its size twice, the second time past what freexl allocates, in a
    // workbook whose only sheet is of no known kind: freexl freed blocks of the first size as
    // cells of the second.
    QTest::newRow("freexl's double free on a second size") << dir + "freexl-double-free-2.xls" << "已损坏";
    // A sheet without a size before a full sheet: freexl allocated the full sheet's 256 MB again
    // for the first and lost the earlier block each time.
    QTest::newRow("freexl's lost full sheet") << dir + "freexl-unsized-sheet-leak.xls" << "已损坏";
    // Cells at the first and the last row, out to column JPA (7,177 columns): read at once. The
    // fuzz target built every row's whole list of cells, so that it took seconds (the target now
    // reads a bounded number of cells, as an import does).
    QTest::newRow("far cells over thousands of columns") << dir + "far-cells-thousands-of-columns.xlsx" << "";
}

void TestCraftedFiles::fuzzFindings()
{
    QFETCH(QString, path);
    QFETCH(QString, refusal);
    try {
        SpreadsheetReader::ReadFirstSheet(path);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    } catch (const SpreadsheetError &error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QFileInfo(path).fileName()), qPrintable(error.message()));
        QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
        QVERIFY2(!SoundsForeign(error.message()), qPrintable(error.message()));
    }
}

void TestCraftedFiles::countFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines"); // fields joined by "|", then "(count)" past four
    QTest::addColumn<QString>("refusal");

    const QByteArray gb = QByteArray::fromHex("d5c5c8fd"); // 张三 in GB18030
    const QByteArray utf8 = QStringLiteral("张三").toUtf8();
    QTest::newRow("UTF-8") << "A1,2," + utf8 + "\r\nB2,3\n" << QStringList{"A1|2|张三", "B2|3"} << "";
    QTest::newRow("GB18030") << "A1,2," + gb + "\nB2,3\n" << QStringList{"A1|2|张三", "B2|3"} << "";
    QTest::newRow("GB18030, then a UTF-8 line")
        << "A1,2\nA2,3," + gb + "\nA3,1," + utf8 + "\n" << QStringList() << "第3行是UTF-8文本，而前面的行是GB18030文本";
    QTest::newRow("UTF-8, then a GB18030 line")
        << "A1,2," + utf8 + "\nA2,3," + gb + "\n" << QStringList() << "第2行不是有效的UTF-8文本";
    QTest::newRow("broken GB18030") << "A1,2," + gb + "\nA2,\x81\n" << QStringList() << "第2行不是有效的GB18030文本";
    QTest::newRow("broken UTF-8 after its mark")
        << QByteArray("\xEF\xBB\xBF" "A1,2\nA2,\xC3\x28\n") << QStringList() << "第2行不是有效的UTF-8文本";
    QTest::newRow("encoded surrogate in UTF-8")
        << "A1," + utf8 + "\nA2,\xED\xA0\x80\n" << QStringList() << "第2行不是有效的UTF-8文本";
    QTest::newRow("lone surrogate in UTF-16")
        << QByteArray("\xFF\xFE" "A\0,\0" "1\0\n\0" "B\0\x00\xD8\n\0", 16) << QStringList()
        << "第2行不是有效的UTF-16文本";
    QTest::newRow("odd UTF-16") << QByteArray("\xFF\xFE" "A\0,\0" "1", 7) << QStringList() << "不是有效的UTF-16文本";
    QTest::newRow("UTF-16 big-endian")
        << QByteArray("\xFE\xFF\0A\0,\0" "1\0\n", 10) << QStringList{"A|1"} << "";
    QTest::newRow("commas only") << QByteArray(100000, ',') << QStringList{"|||(100001)"} << "";
    QTest::newRow("empty lines") << QByteArray("\n\n") << QStringList{"", ""} << "";
    QTest::newRow("no last line break") << QByteArray("A,1") << QStringList{"A|1"} << "";
}

void TestCraftedFiles::countFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);
    KeepForFuzzing(QStringLiteral("count-%1.txt").arg(QTest::currentDataTag()).replace(u' ', u'_'), bytes);
    const QString path = m_dir.filePath(QStringLiteral("count.txt"));
    QVERIFY(WriteFileBytes(path, bytes));
    try {
        const TextRowSource text = TextRowSource::FromFile(path);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QStringList read;
        for (int row = 0; row < text.rowCount(); ++row) {
            // The first four fields, as the count import reads them, then how many there are.
            QStringList fields;
            for (int field = 0; field < qMin(text.fieldCount(row), 4); ++field)
                fields << text.cell(row, field);
            read << fields.join(u'|') +
                        (text.fieldCount(row) > 4 ? QStringLiteral("(%1)").arg(text.fieldCount(row)) : QString());
        }
        QCOMPARE(read, lines);
    } catch (const SpreadsheetError &error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().startsWith(QStringLiteral("Txt文件“count.txt”")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestCraftedFiles)
#include "tst_craftedfiles.moc"
