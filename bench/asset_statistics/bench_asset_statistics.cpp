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

double RawClient(const QStringList &arguments, const QString &sql, const QString &file)
{
    QProcess client;
    client.setStandardOutputFile(file);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("mariadb"),
                 arguments + QStringList{QStringLiteral("--batch"), QStringLiteral("-e"), sql});
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        out << "mariadb failed: " << client.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    return bench::MsSince(clock);
}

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
    window.show();
    QApplication::processEvents();
    window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kTablePage); // the table fills with each click

    const QList<QPair<int, QString>> groupings{{0, "资产分类"}, {2, "使用部门"}, {7, "资产名称"}};
    const QList<QPair<QRadioButton *, StatisticsMeasure>> measures{
        {window.Rdo_zcsl, StatisticsMeasure::Quantity},
        {window.Rdo_yzzyl, StatisticsMeasure::OriginalValue},
        {window.Rdo_jzzyl, StatisticsMeasure::NetValue}};
    out << "grouping / measure: groups, click until filled (median ms), mariadb client (median ms), ratio\n";
    for (const auto &[position, caption] : groupings) {
        for (const auto &[button, measure] : measures) {
            button->setChecked(true);
            QList<double> clicks;
            QList<double> raws;
            const QString sql = AssetStatistics::statement(position, measure);
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer clock;
                clock.start();
                Click(window.ListBox, position);
                clicks << bench::MsSince(clock);
                raws << RawClient(client, sql, parser.value("out") + QStringLiteral("/asset_statistics.txt"));
            }
            const double click = bench::Median(clicks);
            const double raw = bench::Median(raws);
            out << QStringLiteral("%1 / %2: %3 groups, %4 ms, %5 ms, %6\n")
                       .arg(caption, AssetStatistics::texts(measure).sumCaption)
                       .arg(window.model()->rowCount())
                       .arg(click, 0, 'f', 1)
                       .arg(raw, 0, 'f', 1)
                       .arg(click / raw, 0, 'f', 2);
            out.flush();
        }
    }

    // The charts for the largest grouping: the click on a chart page (statement and charts), the
    // statement alone into the window's rows, and the first paint of each chart.
    window.Rdo_zcsl->setChecked(true);
    window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kPiePage);
    QList<double> clicks;
    QList<double> reads;
    QList<double> pies;
    QList<double> bars;
    for (int run = 0; run < runs; ++run) {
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
        clock.restart();
        window.DBChart2->grab();
        bars << bench::MsSince(clock);
    }
    const double click = bench::Median(clicks);
    const double read = bench::Median(reads);
    out << QStringLiteral(
               "资产名称 on the pie page: %1 slices; click until filled %2 ms, of which the charts' fill "
               "%3 ms; first paint pie %4 ms, bars %5 ms\n")
               .arg(window.pieSeries()->count())
               .arg(click, 0, 'f', 1)
               .arg(click - read, 0, 'f', 1)
               .arg(bench::Median(pies), 0, 'f', 1)
               .arg(bench::Median(bars), 0, 'f', 1);
    return 0;
}
