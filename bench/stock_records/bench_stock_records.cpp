// bench_stock_records, on 100,000 saved stock-ins with 500,000 saved lines: the stock-in records
// window opening (both lists and their footers) against the same SELECTs written to a file by the
// mariadb client.
//   bench_stock_records --port <port> --database <name> [--runs 3]
#include "benchdatabase.h"
#include "datagrid.h"
#include "db.h"
#include "queryrowsmodel.h"
#include "stockrecords.h"
#include "stockrecordswindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

QTextStream out(stdout);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the window can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = parser.value("runs").toInt();
    const QStringList client = bench::ClientArguments(parser);
    QTemporaryDir folder;

    const StockRecords &records = StockRecordsOf(DocumentKind::StockIn);
    // The highest stock-in number, which the window is expected to show selected.
    const QString first = QueryValue(QStringLiteral("SELECT MAX(rkdh) FROM rkd")).toString();
    // The baseline sends the same SELECTs as the window: the document list in its order, the first
    // document's lines with its number bound twice, and both footers' counts and sums.
    const QString baseline =
        records.documentSelect + records.documentOrder + QStringLiteral(";\n") +
        bench::LiteralSql(records.linesSelect, {first, first}) + QStringLiteral(";\n") +
        QStringLiteral("SELECT COUNT(*), SUM(yfje), SUM(yf), SUM(wfje) FROM rkd;\n") +
        bench::LiteralSql(QStringLiteral("SELECT COUNT(*), SUM(sl), SUM(zje) FROM rkinfo WHERE rkdh = ? AND rkid_bak = ?"),
                          {first, first});

    std::vector<double> ours, base;
    int documents = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            // The window lives only inside this scope, so it is destroyed before the client's run
            // is timed.
            StockRecordsWindow window(DocumentKind::StockIn);
            window.show();
            window.model()->waitUntilLoaded();
            window.linesModel()->waitUntilLoaded();
            // The footers follow once the rows are in.
            while (window.grid()->footerTotals().count != window.model()->rowCount() ||
                   window.linesGrid()->footerTotals().count != window.linesModel()->rowCount())
                QApplication::processEvents();
            // The time covers building the window, showing it, both loads and both footers.
            ours.push_back(MsSince(timer));
            documents = window.model()->rowCount();
            // The check expects the first document to have 5 lines and to be the current row. Any
            // other result ends the bench with 1.
            if (window.linesModel()->rowCount() != 5 || window.currentText(QStringLiteral("rkdh")) != first) {
                out << "the first document or its lines are not as made\n";
                return 1;
            }
        }
        // The client writes its result rows to a file in the temporary folder.
        base.push_back(bench::TimeClientQuery(client, baseline, folder.filePath("opening.tsv"), out));
    }
    const double o = Median(ours);
    const double b = Median(base);
    out << "opening (" << documents << " documents, lines and footers): " << QString::number(o, 'f', 1)
        << " ms vs mariadb to a file " << QString::number(b, 'f', 1) << " ms, ratio " << QString::number(o / b, 'f', 2)
        << " (target: within 1.5)\n  " << bench::RatioRounds(ours, base) << "\n";
    out.flush();
    // Returns 0 when the window's median is at most 1.5 times the client's median, and 2
    // otherwise.
    return o <= 1.5 * b ? 0 : 2;
}
