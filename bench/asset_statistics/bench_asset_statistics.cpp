// bench_asset_statistics: the statistics window grouping a large register, from the list click
// until the charts and the table are filled, against the same statement run by the mariadb
// client into a file; and the charts' own fill and first paint for the largest grouping.
//
//   bench_asset_statistics --port <p> [--database lumora_bench] [--runs 3] [--out /tmp]
// The database must hold the schema, the delivered rows and the assets (run.sh seeds them).
#include "assetstatistics.h"
#include "benchdatabase.h"
#include "lumoraconfig.h"
#include "queryrowsmodel.h"
#include "tfrmzcsltjfx.h"

#include <QApplication>
#include <QChartView>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPieSeries>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextStream>

using namespace lumora;

namespace {

QTextStream out(stdout);

// Chooses the grouping as a click does, even when it is the one chosen already.
void Click(QListWidget *list, int row)
{
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(-1);
    }
    list->setCurrentRow(row);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    bench::AddDatabaseOptions(parser);
    parser.addOption({"out", "folder of the client's output files", "folder", "/tmp"});
    parser.process(app);
    const QString database = parser.value("database");
    LumoraConfig::overrideDatabaseName(database);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = std::max(1, parser.value("runs").toInt());
    const QStringList client{QStringLiteral("--no-defaults"),
                             QStringLiteral("--host=127.0.0.1"),
                             QStringLiteral("--port=") + parser.value("port"),
                             QStringLiteral("--user=root"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             database};

    Tfrmzcsltjfx window;
    window.resize(800, 497);
    window.show();
    QApplication::processEvents();

    // Per grouping and measure: the click on the pie page (the statement into the window's rows
    // and the pie), the bar chart's fill when its page shows, their sum (both charts and the
    // rows the table shows), and the click on the table page (statement and table only).
    const QList<QPair<int, QString>> groupings{{0, "资产分类"}, {2, "使用部门"}, {7, "资产名称"}};
    const QList<QPair<QRadioButton *, StatisticsMeasure>> measures{
        {window.Rdo_zcsl, StatisticsMeasure::Quantity},
        {window.Rdo_yzzyl, StatisticsMeasure::OriginalValue},
        {window.Rdo_jzzyl, StatisticsMeasure::NetValue}};
    out << "grouping / measure: groups; medians in ms: pie click, bar page, both charts, mariadb client; "
           "table-page click; then the ratios of each round (rounds take the window and the client in turn)\n";
    for (const auto &[position, caption] : groupings) {
        for (const auto &[button, measure] : measures) {
            window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kPiePage);
            button->setChecked(true);
            QList<double> pies;
            QList<double> bars;
            QList<double> both;
            QList<double> tables;
            QList<double> raws;
            const QString sql = AssetStatistics::statement(position, measure);
            for (int run = 0; run < runs; ++run) {
                window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kPiePage);
                QElapsedTimer clock;
                clock.start();
                Click(window.ListBox, position);
                pies << bench::MsSince(clock);
                clock.restart();
                window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
                bars << bench::MsSince(clock);
                both << pies.last() + bars.last();
                window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kTablePage);
                clock.restart();
                Click(window.ListBox, position);
                tables << bench::MsSince(clock);
                raws << bench::TimeClientQuery(client, sql, parser.value("out") + QStringLiteral("/asset_statistics.txt"), out);
            }
            const double raw = bench::Median(raws);
            out << QStringLiteral("%1 / %2: %3 groups; %4, %5, %6, %7; %8\n  both charts and the rows / client: %9\n"
                                  "  table-page click / client: %10\n")
                       .arg(caption, AssetStatistics::texts(measure).sumCaption)
                       .arg(window.model()->rowCount())
                       .arg(bench::Median(pies), 0, 'f', 1)
                       .arg(bench::Median(bars), 0, 'f', 1)
                       .arg(bench::Median(both), 0, 'f', 1)
                       .arg(raw, 0, 'f', 1)
                       .arg(bench::Median(tables), 0, 'f', 1)
                       .arg(bench::RatioRounds(both, raws), bench::RatioRounds(tables, raws));
            out.flush();
        }
    }

    // The largest grouping on the pie page: the statement alone into the window's rows, so the
    // pie's own fill is the click less that; and the first paint of each chart.
    window.Rdo_zcsl->setChecked(true);
    QList<double> clicks;
    QList<double> reads;
    QList<double> pies;
    QList<double> bars;
    for (int run = 0; run < runs; ++run) {
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kPiePage);
        QElapsedTimer clock;
        clock.start();
        Click(window.ListBox, 7);
        clicks << bench::MsSince(clock);
        clock.restart();
        window.model()->reload();
        reads << bench::MsSince(clock);
        clock.restart();
        window.DBChart1->grab();
        pies << bench::MsSince(clock);
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
        clock.restart();
        window.DBChart2->grab();
        bars << bench::MsSince(clock);
    }
    const double click = bench::Median(clicks);
    const double read = bench::Median(reads);
    out << QStringLiteral(
               "资产名称 on the pie page: %1 slices; click %2 ms, statement alone %3 ms, so the pie's fill "
               "%4 ms; first paint pie %5 ms, bars %6 ms\n")
               .arg(window.pieSeries()->count())
               .arg(click, 0, 'f', 1)
               .arg(read, 0, 'f', 1)
               .arg(click - read, 0, 'f', 1)
               .arg(bench::Median(pies), 0, 'f', 1)
               .arg(bench::Median(bars), 0, 'f', 1);
    return 0;
}
