// bench_baseinfo_preview: the all-rows print of the basic information list over the whole
// register, up to its first page painted, against the bare reading of the same rows; both in
// one run.
//   bench_baseinfo_preview --port <port> --database <name> --reports <report folder> [--runs 3]
#include "assetregisterquery.h"
#include "db.h"
#include "queryrowsmodel.h"
#include "registerprintdata.h"
#include "reportdocument.h"
#include "reportfile.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace lumora;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"port", "database port", "port"},
                       {"database", "database name", "name"},
                       {"reports", "folder of baseinfo.rmf", "folder"},
                       {"runs", "runs of each", "count", "3"}});
    parser.process(app);
    QTextStream out(stdout);

    DbParams params;
    params.user = QStringLiteral("root");
    params.port = parser.value("port").toInt();
    params.database = parser.value("database");
    QString error;
    if (!Db::open(params, &error)) {
        out << "cannot connect: " << error << Qt::endl;
        return 1;
    }
    const QString templatePath = parser.value("reports") + QStringLiteral("/baseinfo.rmf");

    std::vector<double> reads, firstPages;
    int rows = 0, pages = 0;
    for (int run = 0; run < parser.value("runs").toInt(); ++run) {
        QElapsedTimer timer;
        // Baseline: the register's rows read as the grid reads them, nothing else.
        timer.start();
        {
            QueryRowsModel model;
            model.setQuery(AssetRegisterQuery::SelectSql());
            rows = model.rowCount();
        }
        reads.push_back(timer.nsecsElapsed() / 1e6);

        // The print: the same read, the rows handed over, the layout of every page, page 1 painted.
        timer.restart();
        QueryRowsModel model;
        model.setQuery(AssetRegisterQuery::SelectSql());
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(model));
        ReportTemplate report = LoadReportTemplate(templatePath);
        report.setText(QStringLiteral("Meo_Name"), QStringLiteral("制表单位：基准测试单位"));
        report.setText(QStringLiteral("Meo_hj"), RecordCountText(data.rows(QStringLiteral("RMDBDataSet1")).count()));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate::currentDate());
        const QSizeF mm = document.pageSizeMm();
        QImage page(qRound(mm.width() / 25.4 * 96), qRound(mm.height() / 25.4 * 96), QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(96 / 0.0254));
        page.setDotsPerMeterY(qRound(96 / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            document.paintPage(painter, 0);
        }
        firstPages.push_back(timer.nsecsElapsed() / 1e6);
        pages = document.pageCount();
    }
    const int expectedPages = (rows + 25) / 26; // 26 rows a page; the count fits under the last
    const double read = median(reads), first = median(firstPages);
    out << "rows " << rows << ", pages " << pages << " (expected " << expectedPages << ")\n"
        << "read rows (baseline): " << read << " ms\n"
        << "first page of the print: " << first << " ms, " << first / read << " x the read\n";
    return pages == expectedPages ? 0 : 2;
}
