// bench_excel_export: the register's export to an .xlsx file against a bare libxlsxwriter loop
// writing the same cells with the same formats, both in one run.
//   bench_excel_export --port <port> --database <name> [--runs 3] [--out <folder>]
// The database must hold the register to export (run.sh seeds one).
#include "assetregisterquery.h"
#include "benchdatabase.h"
#include "db.h"
#include "gridlayout.h"
#include "gridsettings.h"
#include "gridsheetexport.h"
#include "queryrowsmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <xlsxwriter.h>

#include <string>
#include <variant>
#include <vector>

using namespace lumora;

namespace {

QTextStream out(stdout);

// The cells as plain values, so the bare loop does nothing but write.
struct PlainCell {
    // monostate marks a blank cell, written with worksheet_write_blank so it still carries its
    // column's bordered format.
    std::variant<std::monostate, std::string, double> value;
    // The code indexes the formats array in bareLoop, whose order must match these four values.
    int format = 0; // 0 text, 1 integer, 2 fixed decimals, 3 general number
};

// The time covers opening the workbook, creating the formats, writing every cell and closing the
// file.
double bareLoop(const QString &path, const std::vector<std::string> &headers, const std::vector<int> &widths,
                const std::vector<PlainCell> &cells, int rows, int decimals)
{
    QElapsedTimer timer;
    timer.start();
    // constant_memory spills rows to temporary files. Pointing tmpdir at the output's own folder
    // keeps those files on the same disk as the result.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // In constant_memory mode each row is flushed once a later row is written. This only works
    // because the loops below write strictly row by row, left to right.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(folder.constData());
    // zip64 lets the archive exceed the classic zip size limits on large registers.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // Every format gets a thin border; the header's format is also bold.
    auto bordered = [book](const char *numberFormat, bool bold) {
        lxw_format *f = workbook_add_format(book);
        format_set_border(f, LXW_BORDER_THIN);
        if (numberFormat)
            format_set_num_format(f, numberFormat);
        if (bold)
            format_set_bold(f);
        return f;
    };
    // The fixed-decimal pattern is "0." followed by the given number of zeros; decimals 2 gives
    // "0.00".
    const std::string fixed = "0." + std::string(decimals, '0');
    lxw_format *header = bordered(nullptr, true);
    // The order matches PlainCell::format: "@" for text, "0" for integers, the fixed pattern, then
    // no number format for general.
    lxw_format *formats[] = {bordered("@", false), bordered("0", false), bordered(fixed.c_str(), false),
                             bordered(nullptr, false)};
    const int columns = int(headers.size());
    for (int c = 0; c < columns; ++c) {
        // Widths are in pixels; main passes 120 for every column.
        worksheet_set_column_pixels(sheet, c, c, widths[c], nullptr);
        worksheet_write_string(sheet, 0, c, headers[c].c_str(), header);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cells are stored row-major, so row r, column c sits at r * columns + c. With 10
            // columns, row 2, column 3 is index 23.
            const PlainCell &cell = cells[size_t(r) * columns + c];
            if (const auto *text = std::get_if<std::string>(&cell.value))
                worksheet_write_string(sheet, r + 1, c, text->c_str(), formats[cell.format]);
            else if (const auto *number = std::get_if<double>(&cell.value))
                worksheet_write_number(sheet, r + 1, c, *number, formats[cell.format]);
            else
                worksheet_write_blank(sheet, r + 1, c, formats[cell.format]);
        }
    }
    // A failed close is only printed; the elapsed time is still returned and counted.
    if (workbook_close(book) != LXW_NO_ERROR)
        out << "bare loop: close failed" << Qt::endl;
    return bench::MsSince(timer);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"out", "folder for the files", "folder", QDir::tempPath()});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;

    QueryRowsModel model;
    QElapsedTimer timer;
    timer.start();
    // readMs measures only the setQuery call.
    model.setQuery(AssetRegisterQuery::SelectSql());
    const double readMs = bench::MsSince(timer);
    const int rows = model.rowCount();
    const int columns = model.columnCount();

    // The register's columns as the asset export writes them: captions, widths + 20, formats.
    const GridSettings settings = GridSettingsFor(QStringLiteral("zcinfo"));
    QList<SheetColumn> sheetColumns;
    std::vector<std::string> headers;
    std::vector<int> widths;
    // decimals starts at 2 and ends with the decimals of the last column that has a format. The
    // bare loop uses that one fixed pattern for every formatted column.
    int decimals = 2;
    const GridLayout layout = GridLayout::load(QStringLiteral("zcinfo"));
    for (int c = 0; c < columns; ++c) {
        const QString field = model.fieldName(c);
        // The caption comes from the stored layout when it has the field, and is the field name
        // otherwise.
        const GridColumn *stored = layout.find(field);
        const QString caption = stored ? stored->caption : field;
        const auto format = settings.formatOf(field);
        if (format)
            decimals = format->decimals;
        // Each export column gets width 100 + 20, the same 120 the bare loop gets in pixels.
        sheetColumns.append({c, caption, true, 100 + 20, format});
        headers.push_back(caption.toStdString());
        widths.push_back(120);
    }
    // All values are copied out of the model before any timing, so the bare loop spends its time
    // only on writing.
    std::vector<PlainCell> cells(size_t(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PlainCell &cell = cells[size_t(r) * columns + c];
            const QVariant value = model.value(r, c);
            switch (model.columnKind(c)) {
            case GridRowsModel::ColumnKind::Text:
                // Empty text stays monostate and becomes a blank cell with the text format, 0.
                if (!value.toString().isEmpty())
                    cell.value = value.toString().toStdString();
                break;
            case GridRowsModel::ColumnKind::Integer:
                // Integers are written as doubles under the "0" format.
                cell.value = value.toDouble();
                cell.format = 1;
                break;
            case GridRowsModel::ColumnKind::Money:
                cell.value = value.value<Money>().toDouble();
                // Money takes the fixed-decimal format when the settings give the field a format,
                // and the general format otherwise.
                cell.format = settings.formatOf(model.fieldName(c)) ? 2 : 3;
                break;
            }
        }
    }

    const QString folder = parser.value("out");
    const QString exportPath = folder + QStringLiteral("/bench_export.xlsx");
    const QString barePath = folder + QStringLiteral("/bench_bare.xlsx");
    std::vector<double> exportMs;
    std::vector<double> bareMs;
    // In each run the bare loop goes first, then the export; each writes to its own path and
    // overwrites the previous run's file.
    for (int run = 0; run < parser.value("runs").toInt(); ++run) {
        bareMs.push_back(bareLoop(barePath, headers, widths, cells, rows, decimals));
        timer.restart();
        // Building GridSheetExport counts in the export's time.
        GridSheetExport sheet(model, sheetColumns);
        if (!sheet.write(exportPath)) {
            out << "export failed: " << sheet.error() << Qt::endl;
            return 1;
        }
        exportMs.push_back(bench::MsSince(timer));
    }
    const double exportMedian = bench::Median(exportMs);
    const double bareMedian = bench::Median(bareMs);
    out << "rows " << rows << " x columns " << columns << " (read in " << qRound(readMs) << " ms)\n"
        << "export (GridSheetExport):  " << qRound(exportMedian) << " ms, "
        << QFileInfo(exportPath).size() / 1024 << " KiB\n"
        << "bare libxlsxwriter loop:   " << qRound(bareMedian) << " ms, "
        << QFileInfo(barePath).size() / 1024 << " KiB\n"
        << "ratio " << QString::number(exportMedian / bareMedian, 'f', 2) << " (target: within 2)\n"
        << "  " << bench::RatioRounds(exportMs, bareMs) << Qt::endl;
    // Both files are removed only after their sizes have been printed.
    QFile::remove(exportPath);
    QFile::remove(barePath);
    // Exit status 0 means the export's median is at most twice the bare loop's; 2 means it is not.
    return exportMedian <= 2 * bareMedian ? 0 : 2;
}
