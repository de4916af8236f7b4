// bench_baseinfo_preview: the basic information list of the whole register, from the rows the
// grid holds to the first page on screen, beside the time the same SELECT takes into memory.
//   bench_baseinfo_preview --port <port> --database <name> [--template <file>] [--runs 3] [--pdf]
// --pdf: instead, writes the whole list to a PDF --runs times, each time from a grid read
// afresh, and compares the peak of the print with the memory the rows take in the grid.
// The database must hold the register (run.sh seeds one). Needs a GUI platform for the fonts:
// run.sh sets QT_QPA_PLATFORM=offscreen.
#include "assetregisterquery.h"
#include "benchdatabase.h"
#include "clock.h"
#include "db.h"
#include "mariadbrowstream.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportpdf.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <malloc.h>

using namespace lumora;

namespace {

QTextStream out(stdout);

// A line of /proc/self/status in KiB: VmRSS (now) or VmHWM (the peak since the last reset).
qint64 statusKiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Starts a new peak at the present resident size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The register read into the grid, then the whole list printed to a PDF file: what the grid's
// rows take, and how far the print's peak rises above the memory held while the list shows
// (peak over start, as a multiple of the grid's rows); 0 when the print failed.
double memoryPass(const QString &templateFile)
{
    malloc_trim(0);
    const qint64 before = statusKiB("VmRSS");
    QueryRowsModel model;
    model.setQuery(AssetRegisterQuery::SelectSql());
    model.waitUntilLoaded();
    malloc_trim(0);
    const qint64 showing = statusKiB("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    QTemporaryDir folder;
    int pages = 0;
    try {
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(model));
        ReportTemplate report = LoadReportTemplate(templateFile);
        const ReportDocument document = ReportDocument::layOut(report, data, Clock::today());
        pages = document.pageCount();
        const QString error = WriteReportPdf(document, folder.filePath(QStringLiteral("list.pdf")), QStringLiteral("list"));
        if (!error.isEmpty()) {
            out << "pdf failed: " << error << Qt::endl;
            return 0;
        }
    } catch (const ReportError &failure) {
        out << "report failed: " << failure.message() << Qt::endl;
        return 0;
    }
    const double seconds = double(timer.elapsed()) / 1000;
    const qint64 peak = std::max(statusKiB("VmHWM"), showing);
    const qint64 grid = showing - before;
    const double ratio = double(peak - before) / double(std::max<qint64>(grid, 1));
    out << "whole list to PDF: " << model.rowCount() << " rows, " << pages << " pages, "
        << QString::number(seconds, 'f', 1) << " s; the rows in the grid " << grid / 1024
        << " MiB, the print adds up to " << (peak - showing) / 1024 << " MiB: print peak over start "
        << QString::number(ratio, 'f', 3) << "x the grid's rows; process " << showing / 1024 << " MiB showing, "
        << peak / 1024 << " MiB at the print's peak" << Qt::endl;
    return ratio;
}

// The memory pass --runs times: min / median / max of the ratio; exits 2 above 1.2x.
int memoryPasses(const QString &templateFile, int runs)
{
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        const double ratio = memoryPass(templateFile);
        if (ratio <= 0)
            return 1;
        ratios.push_back(ratio);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = bench::Median(ratios);
    out << "print peak over start, min / median / max: " << QString::number(ratios.front(), 'f', 3) << " / "
        << QString::number(median, 'f', 3) << " / " << QString::number(ratios.back(), 'f', 3)
        << "x the grid's rows (target: 1.2x at most)" << Qt::endl;
    return median <= 1.2 ? 0 : 2;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The bare read: the register's statement straight off the connection, every value's bytes
// copied into memory, nothing else.
double bareRead(int *rows)
{
    QElapsedTimer timer;
    timer.start();
    MariaDbRowStream stream(Db::database(), AssetRegisterQuery::SelectSql(), {});
    const int columns = int(stream.fields().size());
    std::string values;
    std::vector<size_t> ends;
    int count = 0;
    while (stream.next()) {
        for (int c = 0; c < columns; ++c) {
            const QByteArrayView bytes = stream.bytes(c);
            values.append(bytes.data(), size_t(bytes.size()));
            ends.push_back(values.size());
        }
        ++count;
    }
    *rows = count;
    return msSince(timer);
}

double bandHeight(const ReportTemplate &report, ReportBandKind kind)
{
    double height = 0;
    for (const ReportBand &band : report.bands)
        height += band.kind == kind ? band.heightMm : 0;
    return height;
}

// The pages a list of fixed-height bands needs: title on the first page, headers and footers on
// every page, the summary after the last row.
int expectedPages(const ReportTemplate &report, int rows)
{
    const ReportPageSetup &page = report.page;
    const double body = page.pageHeightMm() - page.topMm - page.bottomMm - bandHeight(report, ReportBandKind::PageFooter);
    const double headers = bandHeight(report, ReportBandKind::PageHeader) + bandHeight(report, ReportBandKind::ColumnHeader);
    const double row = bandHeight(report, ReportBandKind::Data);
    const double summary = bandHeight(report, ReportBandKind::Summary);
    int pages = 1;
    double y = bandHeight(report, ReportBandKind::Title) + headers;
    for (int i = 0; i < rows; ++i) {
        if (y + row > body + 1e-6) {
            ++pages;
            y = headers;
        }
        y += row;
    }
    return summary > 0 && y + summary > body + 1e-6 ? pages + 1 : pages;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"template", "the list's template", "file"});
    parser.addOption({"pdf", "print the whole list to a PDF --runs times and measure its memory"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    if (parser.isSet("pdf"))
        return memoryPasses(parser.value("template"), parser.value("runs").toInt());

    std::vector<double> bareMs, gridMs, bindMs, layoutMs, paintMs, firstPageMs;
    int rows = 0;
    int pages = 0;
    ReportTemplate report;
    for (int run = 0; run < parser.value("runs").toInt(); ++run) {
        bareMs.push_back(bareRead(&rows));

        // What the main window holds before the print: the register read into the grid's model.
        QElapsedTimer timer;
        timer.start();
        QueryRowsModel model;
        model.setQuery(AssetRegisterQuery::SelectSql());
        model.waitUntilLoaded();
        gridMs.push_back(msSince(timer));

        // The print: rows from the grid, the template and its texts, the layout, page 1 painted
        // at the preview's 100 %.
        try {
            timer.restart();
            ReportData data;
            data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(model));
            report = LoadReportTemplate(parser.value("template"));
            report.setText(QStringLiteral("Meo_Name"), QStringLiteral("制表单位：本单位"));
            report.setText(QStringLiteral("Meo_hj"),
                           QStringLiteral("合    计：  共有记录数：%1条").arg(model.rowCount()));
            bindMs.push_back(msSince(timer));
            timer.restart();
            const ReportDocument document = ReportDocument::layOut(report, data, Clock::today());
            layoutMs.push_back(msSince(timer));
            timer.restart();
            const double pxPerMm = 96 / 25.4;
            const QSizeF mm = document.pageSizeMm();
            QImage image(int(std::lround(mm.width() * pxPerMm)), int(std::lround(mm.height() * pxPerMm)),
                         QImage::Format_RGB32);
            image.setDotsPerMeterX(int(std::lround(pxPerMm * 1000)));
            image.setDotsPerMeterY(int(std::lround(pxPerMm * 1000)));
            image.fill(Qt::white);
            QPainter painter(&image);
            document.paintPage(painter, 0);
            painter.end();
            paintMs.push_back(msSince(timer));
            firstPageMs.push_back(bindMs.back() + layoutMs.back() + paintMs.back());
            pages = document.pageCount();
        } catch (const ReportError &failure) {
            out << "report failed: " << failure.message() << Qt::endl;
            return 1;
        }
    }

    const double bare = bench::Median(bareMs);
    const double firstPage = bench::Median(firstPageMs);
    const int expected = expectedPages(report, rows);
    out << "rows " << rows << ", pages " << pages << " (expected " << expected << ")\n"
        << "bare SELECT into memory:        " << qRound(bare) << " ms\n"
        << "register read into the grid:    " << qRound(bench::Median(gridMs)) << " ms\n"
        << "print: rows from grid+template: " << qRound(bench::Median(bindMs)) << " ms\n"
        << "print: layout pass:             " << qRound(bench::Median(layoutMs)) << " ms\n"
        << "print: first page painted:      " << qRound(bench::Median(paintMs)) << " ms\n"
        << "click to first page:            " << qRound(firstPage) << " ms (target: under 2000)\n"
        << "first page / bare SELECT:       " << bench::RatioRounds(firstPageMs, bareMs) << Qt::endl;
    return pages == expected && firstPage < 2000 ? 0 : 2;
}
