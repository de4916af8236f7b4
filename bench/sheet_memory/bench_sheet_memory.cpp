// Peak memory of the import readers: each file read in a process of its own, the peak resident
// memory the read adds (VmHWM after less before) against what the read keeps (the cells' or
// lines' memory). Bound: 4 × kept + 64 MB, accepted or refused alike.
//   bench_sheet_memory [--rows 100000] [--dir <folder to keep the files in>]
//   bench_sheet_memory --read <file>     reads one file and prints "before peak kept outcome"
// Exits with 2 when a file misses the bound.
#include "craftedzip.h"
#include "importrowsource.h"
#include "peakmemory.h"
#include "spreadsheetreader.h"
#include "xlsbook.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

using namespace lumora;

namespace {

// The child prints one line on this stream, and the parent splits that line on spaces into exactly
// these fields: before, peak, kept, outcome.
QTextStream out(stdout);
// Fixed part of the bound. 64 << 20 is 67,108,864 bytes.
constexpr qint64 kFixedBytes = qint64(64) << 20;

// Runs in the child process. It prints the peak taken before the read, the peak after it, the
// bytes the result keeps, and the outcome. It returns 0 on a refusal as well, so a refused file
// fails only if its added peak misses the bound.
int ReadOne(const QString &path)
{
    // Taken before anything is read, so the parent's difference covers the read alone. The parent
    // treats both peaks as KB.
    const long before = PeakKb();
    qint64 kept = 0;
    QString outcome = QStringLiteral("read");
    try {
        // The test is case-sensitive. Only a ".txt" name goes to the text source, and every other
        // file goes to the spreadsheet reader.
        if (path.endsWith(QStringLiteral(".txt"))) {
            const TextRowSource text = TextRowSource::FromFile(path);
            kept = text.memoryBytes();
        } else {
            const SheetCells sheet = SpreadsheetReader::ReadFirstSheet(path);
            kept = sheet.memoryBytes();
        }
    } catch (const SpreadsheetError &error) {
        outcome = QStringLiteral("refused: ") + error.message();
    }
    // The outcome comes last because it may contain spaces. The parent joins every field from the
    // fourth onward back into it.
    out << before << ' ' << PeakKb() << ' ' << kept << ' ' << outcome << Qt::endl;
    return 0;
}

// Assets of 38 columns, text and numbers; shared strings unless constant memory writes them inline.
void WriteAssets(const QString &path, int rows, bool inlineStrings)
{
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    // Row 0 holds 38 header strings, and data rows run from 1 to rows.
    for (int column = 0; column < 38; ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), QStringLiteral("字段%1").arg(column).toUtf8().constData(), nullptr);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 0; column < 38; ++column) {
            // Columns 2, 5, …, 35 are numbers, 12 per row; the other 26 are strings. With column %
            // 7 in the text, row 5 column 9 reads "资产5-2", and texts repeat within a row.
            if (column % 3 == 2)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), row * 1.25 + column, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                       QStringLiteral("资产%1-%2").arg(row).arg(column % 7).toUtf8().constData(), nullptr);
        }
    }
    workbook_close(book);
}

// Writes 800 cells, a header in row 0 and a number in row 1048575 (the last xlsx row, 0-based)
// across 400 columns. The file stays small while the sheet spans 1,048,576 rows by 400 columns.
void WriteFarCells(const QString &path)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    for (int column = 0; column < 400; ++column) {
        worksheet_write_string(sheet, 0, lxw_col_t(column), "head", nullptr);
        worksheet_write_number(sheet, 1048575, lxw_col_t(column), column, nullptr);
    }
    workbook_close(book);
}

QByteArray XlsRows(int rows)
{
    // The dimensions record comes first and covers rows + 1 rows (0 to rows) by 10 columns. For
    // example, rows = 2 gives 3 × 10 = 30 cell records.
    QList<test::XlsRecord> cells{test::xls::Dimensions(rows + 1, 10)};
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < 10; ++column) {
            if (column % 2)
                cells << test::xls::Number(row, column, 0, row + column * 0.5);
            else
                cells << test::xls::Label(row, column, 0, QStringLiteral("资产%1").arg(row));
        }
    }
    return test::XlsBook(cells);
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Returns false if the file cannot be opened or if fewer bytes are written than given. main
    // then stops with 1.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"rows", "rows of the large workbooks", "count", "100000"},
                       {"dir", "where the files are written and kept", "folder"},
                       {"read", "read one file and print its memory", "file"}});
    parser.process(app);
    if (parser.isSet("read"))
        return ReadOne(parser.value("read"));

    // The temporary folder and its files are removed when main returns. Passing --dir keeps them
    // instead.
    QTemporaryDir temporary;
    const QDir dir(parser.isSet("dir") ? parser.value("dir") : temporary.path());
    QDir().mkpath(dir.path());
    // A value that does not parse as a number gives 0, which leaves only the header rows.
    const int rows = parser.value("rows").toInt();
    struct Case {
        QString name;
        std::function<bool(const QString &)> write;
    };
    // The lambdas capture rows by reference, so they use the value parsed above.
    const QList<Case> cases{
        {QStringLiteral("assets-shared.xlsx"), [&](const QString &p) { WriteAssets(p, rows, false); return true; }},
        {QStringLiteral("assets-inline.xlsx"), [&](const QString &p) { WriteAssets(p, rows, true); return true; }},
        {QStringLiteral("assets.xls"), [&](const QString &p) { return Write(p, XlsRows(qMin(rows, 30000))); }},
        {QStringLiteral("farcells.xlsx"), [](const QString &p) { WriteFarCells(p); return true; }},
        {QStringLiteral("part-30GB.xlsx"),
         [](const QString &p) {
             // Index 4 is given a declared size of 30 << 30 bytes (32,212,254,720) while its data
             // is a single one-cell row.
             QList<test::ZipEntry> parts = test::XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
             parts[4].declaredSize = quint64(30) << 30;
             return Write(p, test::ZipPackageBytes(parts));
         }},
        {QStringLiteral("mini-shift-63.xls"),
         [](const QString &p) {
             QByteArray book = XlsRows(10);
             book[0x20] = 63;
             return Write(p, book);
         }},
        // Workbooks left to freexl (no sheet is a worksheet) whose sizes it would keep at once:
        // two full sheets, and a sheet without a size before a full one (freexl allocated the
        // full sheet again for it).
        {QStringLiteral("freexl-full-sheets.xls"),
         [](const QString &p) {
             return Write(p, test::XlsCompoundFile(test::XlsWorkbookStream(
                                 {test::xls::Xf(0)},
                                 {test::XlsSheet{QStringLiteral("S1"), {test::xls::Dimensions(65536, 256)}, 0xFF},
                                  test::XlsSheet{QStringLiteral("S2"), {test::xls::Dimensions(65536, 256)}, 0xFF}})));
         }},
        {QStringLiteral("freexl-unsized-sheet.xls"),
         [](const QString &p) {
             return Write(p, test::XlsCompoundFile(test::XlsWorkbookStream(
                                 {test::xls::Xf(0)},
                                 {test::XlsSheet{QStringLiteral("S1"), {}, 0xFF},
                                  test::XlsSheet{QStringLiteral("S2"), {test::xls::Dimensions(65536, 128)}, 0xFF}})));
         }},
        {QStringLiteral("commas.txt"), [](const QString &p) { return Write(p, QByteArray(200 << 20, ',')); }},
        {QStringLiteral("counts.txt"),
         [&](const QString &p) {
             QByteArray text;
             // rows × 10 lines, so the default 100000 gives 1,000,000 lines of the form
             // "ZC0,1\r\n".
             for (int line = 0; line < rows * 10; ++line)
                 text += "ZC" + QByteArray::number(line) + ",1\r\n";
             return Write(p, text);
         }},
    };
    int status = 0;
    out << "file  size MB  peak added MB  kept MB  bound MB  outcome\n";
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        if (!c.write(path)) {
            out << c.name << ": could not be written\n";
            return 1;
        }
        QProcess child;
        // The same program runs again with --read, so each file is measured in a fresh process.
        // The memory used to write the files never counts toward a read's peak.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
        // -1 waits with no timeout.
        child.waitForFinished(-1);
        const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        const QStringList parts = line.split(u' ');
        // Fewer than four fields means the child printed no result line. It is counted as a
        // failure, and the loop goes on to the next file.
        if (parts.size() < 4) {
            out << c.name << ": the reading process failed (" << child.exitCode() << ")\n";
            status = 2;
            continue;
        }
        // The peaks are in KB, so the difference is scaled to bytes. For example, 20,000 before
        // and 120,000 after gives 102,400,000 bytes, about 97.7 MB.
        const qint64 added = (parts[1].toLongLong() - parts[0].toLongLong()) * 1024;
        const qint64 kept = parts[2].toLongLong();
        // Kept bytes of 10 MB give a bound of 4 × 10 + 64 = 104 MB.
        const qint64 bound = 4 * kept + kFixedBytes;
        const bool within = added <= bound;
        // The outcome is cut to 60 characters so that long refusal messages keep the table
        // readable.
        out << c.name << "  " << QString::number(QFileInfo(path).size() / 1048576.0, 'f', 1) << "  "
            << QString::number(added / 1048576.0, 'f', 1) << "  " << QString::number(kept / 1048576.0, 'f', 1)
            << "  " << QString::number(bound / 1048576.0, 'f', 1) << "  " << (within ? "" : "OVER ")
            << parts.mid(3).join(u' ').left(60) << Qt::endl;
        if (!within)
            status = 2;
    }
    // Returns 0 when every file read within its bound, and 2 when any file missed it or its child
    // failed. A write failure has already returned 1.
    return status;
}
