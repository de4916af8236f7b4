// bench_disposal_records, on 100,000 archived cards each with its disposal (one in a hundred
// recorded before the link to its card):
//  - the disposal list (every disposal beside its card, in disposal number order) read into the
//    list's model against the same SELECT written to a file by the mariadb client;
//  - the archive (every card in archiving order) the same way.
//   bench_disposal_records --port <port> --database <name> [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "disposalarchive.h"
#include "movementlists.h"
#include "queryrowsmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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

struct Timing {
    std::vector<double> ours, client;
    int rows = 0;
};

Timing TimeList(const QString &sql, const QStringList &client, const QString &file, int runs)
{
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        QueryRowsModel model;
        QElapsedTimer timer;
        timer.start();
        model.setQuery(sql);
        model.waitUntilLoaded();
        timing.ours.push_back(MsSince(timer));
        timing.rows = model.rowCount();
        timing.client.push_back(bench::TimeClientQuery(client, sql, file, out));
    }
    return timing;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = parser.value("runs").toInt();
    const QStringList client = bench::ClientArguments(parser);
    QTemporaryDir folder;

    const MovementListConfig &list = MovementList(QStringLiteral("zcql"));
    const QString listSql = list.select + list.order;
    out << "EXPLAIN of the disposal list:\n";
    SqlQuery explain(QStringLiteral("EXPLAIN ") + listSql);
    explain.exec();
    while (explain.next())
        out << "  " << explain.value("table").toString() << " type=" << explain.value("type").toString()
            << " key=" << explain.value("key").toString() << " rows=" << explain.value("rows").toString()
            << " " << explain.value("Extra").toString() << "\n";
    const Timing disposals = TimeList(listSql, client, folder.filePath("list.tsv"), runs);
    const Timing archive = TimeList(DisposalArchive::Select() + DisposalArchive::Order(), client,
                                    folder.filePath("archive.tsv"), runs);

    const auto line = [](const char *what, const Timing &timing, double target) {
        const double ours = Median(timing.ours);
        const double base = Median(timing.client);
        out << what << " (" << timing.rows << " rows): " << QString::number(ours, 'f', 1) << " ms vs "
            << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(ours / base, 'f', 2)
            << " (target: within " << target << ")\n  " << bench::RatioRounds(timing.ours, timing.client) << "\n";
        return ours <= target * base;
    };
    bool met = line("disposal list (model, all rows) vs mariadb to a file", disposals, 1.5);
    met = line("archive (model, all rows) vs mariadb to a file", archive, 1.5) && met;
    out.flush();
    return met ? 0 : 2;
}
