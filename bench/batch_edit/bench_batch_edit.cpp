// bench_batch_edit: "确定" of the batch edit on 1,000 selected assets of a register of 100,000
// (a new price: one statement per asset, gross and net computed from the stored row, all in one
// transaction) against one UPDATE of the same ids typed into the mariadb client.
//   bench_batch_edit --port <port> --database <name> [--selected 1000] [--runs 3]
#include "assetbatchedit.h"
#include "benchdatabase.h"
#include "db.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

QTextStream out(stdout);

} // namespace

// Picks evenly spread assets, then times the program's batch edit and the mariadb client's single
// UPDATE on the same ids in each run, checks that the rows hold the last price, and exits 0, or 2
// when the edit is slower than three times the client.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"selected", "assets selected", "n", "1000"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int port = parser.value("port").toInt();
    const QString database = parser.value("database");

    // Spread over the register, in the list's order.
    const int assets = QueryValue("SELECT COUNT(*) FROM zcinfo").toInt();
    const int selected = parser.value("selected").toInt();
    // Distance between picked rows: 100,000 assets and 1,000 selected give a step of 100, so rows
    // 0, 100, 200 and so on are taken; with fewer assets than selected the step is 1 and every row
    // is taken.
    const int step = std::max(1, assets / std::max(1, selected));
    QList<BatchEditTarget> targets;
    QStringList ids;
    SqlQuery rows(QStringLiteral("SELECT id, zcbh FROM zcinfo ORDER BY id"));
    rows.exec();
    // The loop reads to the end of the result even after enough targets are taken, skipping the
    // extra rows rather than stopping.
    for (int row = 0; rows.next(); ++row) {
        if (row % step != 0 || targets.size() >= selected)
            continue;
        targets.append({rows.value(0).toLongLong(), rows.text(1)});
        // The ids are kept as text so they can be joined into the client's IN list.
        ids << rows.text(0);
    }

    std::vector<double> editMs;
    std::vector<double> clientMs;
    for (int run = 0; run < parser.value("runs").toInt(); ++run) {
        // Another price each time, so every run changes every row.
        const QString price = QStringLiteral("%1.25").arg(100 + run * 2);
        QElapsedTimer timer;
        timer.start();
        // The timer spans the whole transaction, so the commit is counted in the edit's time.
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets, {QStringLiteral("资产单价"), price});
        });
        editMs.push_back(MsSince(timer));
        if (!result.ok()) {
            out << "batch edit failed: " << result.message.text << Qt::endl;
            return 1;
        }

        // The client writes a price one above the edit's (run 0: edit 100.25, client 101.25), so
        // each run's edit and client UPDATE change the rows, and the client's value is what
        // remains.
        const QString clientPrice = QStringLiteral("%1.25").arg(101 + run * 2);
        timer.restart();
        QProcess client;
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                      QStringLiteral("--port=%1").arg(port), QStringLiteral("--user=root"),
                      QStringLiteral("--default-character-set=utf8mb4"), database, QStringLiteral("-e"),
                      QStringLiteral(
                          "UPDATE zcinfo SET dj = %1, yz = zcsl * %1, jz = zcsl * %1 - ljzj WHERE id IN (%2)")
                          .arg(clientPrice, ids.join(u','))});
        // The wait has no timeout, and the measured time includes starting the client process.
        client.waitForFinished(-1);
        clientMs.push_back(MsSince(timer));
        if (client.exitCode() != 0) {
            out << "the client's UPDATE failed: " << client.readAllStandardError() << Qt::endl;
            return 1;
        }
    }
    // Counts rows holding the last run's client price with gross and net consistent with it: with
    // 3 runs that is 105.25.
    const int changed =
        QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM zcinfo WHERE yz = zcsl * dj AND jz = yz - ljzj AND dj = ?"),
            {QStringLiteral("%1.25").arg(101 + (parser.value("runs").toInt() - 1) * 2)})
            .toInt();
    // Any row outside the targets that matches the price would also be counted here.
    if (changed != targets.size()) {
        out << changed << " assets hold the last price, not " << targets.size() << Qt::endl;
        return 1;
    }
    const double editMedian = Median(editMs);
    const double clientMedian = Median(clientMs);
    out << targets.size() << " selected assets of " << assets << "\n"
        << "batch edit (one statement per asset, one transaction): " << qRound(editMedian) << " ms\n"
        << "one UPDATE of the same ids (mariadb client):          " << qRound(clientMedian) << " ms\n"
        << "ratio " << QString::number(editMedian / clientMedian, 'f', 2) << " (target: within 3)\n"
        << "  " << bench::RatioRounds(editMs, clientMs) << Qt::endl;
    return editMedian <= 3 * clientMedian ? 0 : 2;
}
