// bench_depreciation: a month's depreciation of a large register as the window runs it (the
// computation into this workstation's rows, then the save into the register, each one
// transaction) against one UPDATE of zcinfo whose CASE expressions compute the same figures in
// the database, run by the mariadb client. Then how many assets the two leave apart.
//
//   bench_depreciation --port <p> [--database lumora_bench] [--runs 3] [--month 2024-06-01]
// The database must hold the schema, the delivered rows and the assets (run.sh seeds them).
#include "benchdatabase.h"
#include "depreciationcasesql.h"
#include "depreciationrun.h"
#include "lumoraconfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lumora;

namespace {

QTextStream out(stdout);

const QString kWorkstation = QStringLiteral("BENCH");

// Ends the benchmark on a failed transaction.
void Run(const char *step, const std::function<void()> &work)
{
    const TransactionResult result = RunInTransaction(work);
    if (!result.ok()) {
        out << step << " failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    bench::AddDatabaseOptions(parser);
    parser.addOption({"month", "the month computed (its first day)", "date", "2024-06-01"});
    parser.addOption({"out", "folder of the client's output files", "folder", "/tmp"});
    parser.process(app);
    const QString database = parser.value("database");
    LumoraConfig::overrideDatabaseName(database);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = std::max(1, parser.value("runs").toInt());
    const QDate month = QDate::fromString(parser.value("month"), Qt::ISODate);
    const QStringList client{QStringLiteral("--no-defaults"),
                             QStringLiteral("--host=127.0.0.1"),
                             QStringLiteral("--port=") + parser.value("port"),
                             QStringLiteral("--user=root"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             database};
    const test::DepreciationCaseSql sql =
        test::DepreciationCaseExpressions(u'\'' + month.toString(Qt::ISODate) + u'\'');
    const QString update = QStringLiteral("UPDATE zcinfo SET ljzj = ") + sql.ljzj + QStringLiteral(", jz = ") + sql.jz +
                           QStringLiteral(" WHERE zjff <> '不计提折旧'");

    const int assets = DepreciationRun::AssetCount();
    QList<double> computes;
    QList<double> saves;
    QList<double> totals;
    QList<double> clients;
    int computed = 0;
    int excluded = 0;
    for (int run = 0; run < runs; ++run) {
        // Different figures in the register before each, so every save writes every row.
        Execute(QStringLiteral("UPDATE zcinfo SET ljzj = 0, jz = 0"));
        QElapsedTimer clock;
        clock.start();
        Run("compute", [&] {
            const DepreciationRunOutcome outcome = DepreciationRun::Compute(kWorkstation, month);
            computed = outcome.computed;
            excluded = int(outcome.excluded.size());
        });
        computes << bench::MsSince(clock);
        clock.restart();
        Run("save", [] { DepreciationRun::Save(kWorkstation); });
        saves << bench::MsSince(clock);
        totals << computes.last() + saves.last();

        Execute(QStringLiteral("UPDATE zcinfo SET ljzj = 0, jz = 0"));
        clients << bench::TimeClientQuery(client, update, parser.value("out") + QStringLiteral("/depreciation.txt"),
                                          out);
    }

    // The client's figures are in the register now; the program's are in zc_zj.
    const int apart = QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo JOIN zc_zj ON zc_zj.zcbh = zcinfo.zcbh"
                                                " WHERE zc_zj.computer_name = ? AND (zcinfo.ljzj <> zc_zj.ljzj"
                                                " OR zcinfo.jz <> zc_zj.jz)"),
                                 {kWorkstation})
                          .toInt();
    const int farApart =
        QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo JOIN zc_zj ON zc_zj.zcbh = zcinfo.zcbh"
                                  " WHERE zc_zj.computer_name = ? AND (ABS(zcinfo.ljzj - zc_zj.ljzj) > 0.0001"
                                  " OR ABS(zcinfo.jz - zc_zj.jz) > 0.0001)"),
                   {kWorkstation})
            .toInt();

    const double total = bench::Median(totals);
    const double raw = bench::Median(clients);
    out << QStringLiteral("%1 assets, %2 computed, %3 left out; month %4; medians of %5 runs in ms:\n")
               .arg(assets)
               .arg(computed)
               .arg(excluded)
               .arg(month.toString(Qt::ISODate))
               .arg(runs);
    out << QStringLiteral("compute %1, save %2, compute + save %3; mariadb client UPDATE ... CASE %4; ratio %5\n")
               .arg(bench::Median(computes), 0, 'f', 1)
               .arg(bench::Median(saves), 0, 'f', 1)
               .arg(total, 0, 'f', 1)
               .arg(raw, 0, 'f', 1)
               .arg(total / raw, 0, 'f', 2);
    out << QStringLiteral("assets whose figures differ from the statement's: %1 (by more than 0.0001: %2)\n")
               .arg(apart)
               .arg(farApart);
    return 0;
}
