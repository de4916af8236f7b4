// bench_depreciation: a month's depreciation of a large register as the window runs it (the
// computation into this workstation's rows, the list shown, the save into the register, each
// step as the window takes it) against one set-based straight-line UPDATE of zcinfo run by the
// mariadb client, on the register as seeded (the four methods) and then on the same register
// turned straight-line. Rounds take the two in turn; every round's ratio is printed. Then how
// many assets the program and the database's own CASE statement leave apart.
//
//   bench_depreciation --port <p> [--database lumora_bench] [--runs 3] [--month 2024-06-01]
// The database must hold the schema, the delivered rows and the assets (run.sh seeds them).
#include "benchdatabase.h"
#include "depreciationcasesql.h"
#include "depreciationrun.h"
#include "lumoraconfig.h"
#include "queryrowsmodel.h"
#include "tfrmzcgl_zczjgl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lumora;

namespace {

QTextStream out(stdout);

const QString kWorkstation = QStringLiteral("BENCH");
// Another workstation's result stays in the table: the save must not slow down for it.
const QString kOtherWorkstation = QStringLiteral("OTHER");

// Ends the benchmark on a failed transaction.
void Run(const char *step, const std::function<void()> &work)
{
    const TransactionResult result = RunInTransaction(work);
    if (!result.ok()) {
        out << step << " failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
}

// Different figures in the register before each side, so every save writes every row.
void ClearFigures()
{
    Execute(QStringLiteral("UPDATE zcinfo SET ljzj = 0, jz = 0"));
}

struct Rounds {
    QList<double> compute, list, save, computeAndSave, computeAndList, baseline;
};

Rounds Measure(const QString &label, Tfrmzcgl_zczjgl &window, const QStringList &client, const QString &update,
               const QDate &month, int runs, const QString &outFile)
{
    Rounds rounds;
    int computed = 0;
    for (int run = 0; run < runs; ++run) {
        ClearFigures();
        QElapsedTimer clock;
        clock.start();
        Run("compute", [&] { computed = DepreciationRun::Compute(kWorkstation, month).computed; });
        rounds.compute << bench::MsSince(clock);
        clock.restart();
        window.listRows({});
        window.findChild<QueryRowsModel *>()->waitUntilLoaded();
        rounds.list << bench::MsSince(clock);
        clock.restart();
        Run("save", [] { DepreciationRun::Save(kWorkstation); });
        rounds.save << bench::MsSince(clock);
        rounds.computeAndSave << rounds.compute.last() + rounds.save.last();
        rounds.computeAndList << rounds.compute.last() + rounds.list.last();

        ClearFigures();
        rounds.baseline << bench::TimeClientQuery(client, update, outFile, out);
    }
    const int assets = DepreciationRun::AssetCount();
    out << QStringLiteral("%1: %2 assets, %3 computed; medians of %4 rounds in ms: compute %5, list shown %6, "
                          "save %7; straight-line UPDATE by the mariadb client %8\n")
               .arg(label)
               .arg(assets)
               .arg(computed)
               .arg(runs)
               .arg(bench::Median(rounds.compute), 0, 'f', 1)
               .arg(bench::Median(rounds.list), 0, 'f', 1)
               .arg(bench::Median(rounds.save), 0, 'f', 1)
               .arg(bench::Median(rounds.baseline), 0, 'f', 1);
    out << QStringLiteral("  compute + save / UPDATE: %1\n").arg(bench::RatioRounds(rounds.computeAndSave, rounds.baseline));
    out << QStringLiteral("  compute + list shown / UPDATE: %1\n")
               .arg(bench::RatioRounds(rounds.computeAndList, rounds.baseline));
    out << QStringLiteral("  list shown / UPDATE: %1\n").arg(bench::RatioRounds(rounds.list, rounds.baseline));
    out.flush();
    return rounds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
    const QStringList client = bench::ClientArguments(parser);
    const QString literalMonth = u'\'' + month.toString(Qt::ISODate) + u'\'';
    const QString straightLine = test::StraightLineUpdate(literalMonth);
    const QString outFile = parser.value("out") + QStringLiteral("/depreciation.txt");

    Run("other workstation", [&] { DepreciationRun::Compute(kOtherWorkstation, month); });
    Tfrmzcgl_zczjgl window(nullptr, kWorkstation);
    Measure(QStringLiteral("mixed register (four methods)"), window, client, straightLine, month, runs, outFile);

    // The program's figures against the database's CASE statement, on the mixed register.
    const test::DepreciationCaseSql sql = test::DepreciationCaseExpressions(literalMonth);
    bench::TimeClientQuery(client,
                           QStringLiteral("UPDATE zcinfo SET ljzj = ") + sql.ljzj + QStringLiteral(", jz = ") + sql.jz +
                               QStringLiteral(" WHERE zjff <> '不计提折旧'"),
                           outFile, out);
    const QString apartSql = QStringLiteral("SELECT COUNT(*) FROM zcinfo JOIN zc_zj ON zc_zj.zcinfo_id = zcinfo.id"
                                            " WHERE zc_zj.computer_name = ? AND zcinfo.zjff <> '不计提折旧' AND ");
    const int apart =
        QueryValue(apartSql + QStringLiteral("(zcinfo.ljzj <> zc_zj.ljzj OR zcinfo.jz <> zc_zj.jz)"), {kWorkstation})
            .toInt();
    const int farApart = QueryValue(apartSql + QStringLiteral("(ABS(zcinfo.ljzj - zc_zj.ljzj) > 0.0001"
                                                              " OR ABS(zcinfo.jz - zc_zj.jz) > 0.0001)"),
                                    {kWorkstation})
                             .toInt();
    out << QStringLiteral("  assets whose figures differ from the CASE statement's: %1 (by more than 0.0001: %2)\n")
               .arg(apart)
               .arg(farApart);

    Execute(QStringLiteral("UPDATE zcinfo SET zjff = '平均年限法'"));
    Measure(QStringLiteral("straight-line register"), window, client, straightLine, month, runs, outFile);
    return 0;
}
