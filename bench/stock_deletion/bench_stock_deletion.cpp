// bench_stock_deletion, on 50,000 items: a 500-line stock-in (400 items, 100 repeated) deleted
// with its reversal in one transaction against the same statements as one script through the
// mariadb client; within 2×.
//   bench_stock_deletion --port <port> --database <name> [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "recorddeletion.h"
#include "stockdocumentbench.h"
#include "stockdocumentdeletion.h"
#include "stockdocuments.h"
#include "stockinsave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QTextStream>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

QTextStream out(stdout);

const QDate kDay(2026, 12, 14);
// Drafts the document and saves it with 100 paid at entry; its header's id.
qint64 SavedStockIn(int run)
{
    const QString number = *DocID_Add(TablesOf(DocumentKind::StockIn).number, kDay);
    const QString key = number + QStringLiteral("BENCH");
    bench::WriteDrafts(number, key, bench::BigDocument(run), Db::database());

    QString saved;
    const TransactionResult result =
        RunInTransaction([&] { saved = SaveStockIn(bench::BigStockIn(number, key, kDay)).rkdh; });
    if (!result.ok()) {
        out << "the save failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
    return QueryValue(QStringLiteral("SELECT id FROM rkd WHERE rkdh = ?"), {saved}).toLongLong();
}

QString Literal(const QVariant &value)
{
    return bench::LiteralSql(QStringLiteral("?"), {value});
}

// The deletion's statements written out: the header locked and read again, the saved lines, the
// items locked, one update per item with its worked-back cost, the lines, the payment rows, the
// account and the header, in one transaction.
QString ScriptOf(qint64 id)
{
    const QString number = QueryValue(QStringLiteral("SELECT rkdh FROM rkd WHERE id = ?"), {id}).toString();
    QStringList codes;
    QHash<QString, int> taken;
    SqlQuery lines(QStringLiteral("SELECT wpbh, sl FROM rkinfo WHERE rkdh = ? AND rkid_bak = ? ORDER BY id"),
                   {number, number});
    lines.exec();
    while (lines.next()) {
        if (!taken.contains(lines.text(0)))
            codes << Literal(lines.text(0));
        taken[lines.text(0)] += lines.value(1).toInt();
    }
    QString script =
        QStringLiteral(
            "BEGIN; SELECT id FROM rkd WHERE id IN (%1) FOR UPDATE; SELECT id, rkdh, gysbh, gysmc, "
            "yfje, yf, wfje FROM rkd WHERE id IN (%1) FOR UPDATE; SELECT wpbh, sl, zje FROM rkinfo "
            "WHERE rkdh = %2 AND rkid_bak = %2 ORDER BY id FOR UPDATE; SELECT id, kcsl, cbj, wpmc "
            "FROM dzyhp FORCE INDEX (ix_dzyhp_wpbh) WHERE wpbh IN (%3) FOR UPDATE;")
            .arg(id)
            .arg(Literal(number), codes.join(u','));
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        script += QStringLiteral(" UPDATE dzyhp SET kcsl = kcsl - %1, cbj = '2.5' WHERE wpbh = %2;")
                      .arg(it.value())
                      .arg(Literal(it.key()));
    script +=
        QStringLiteral(" DELETE FROM rkinfo WHERE rkdh = %1 AND rkid_bak = %1; DELETE FROM gysyfkinfo "
                       "WHERE rkdh = %1; INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje) VALUES "
                       "('G001', '供应商一', -5000, -100, -4900) ON DUPLICATE KEY UPDATE yfje = yfje - "
                       "5000, yf = yf - 100, wfje = wfje - 4900; DELETE FROM rkd WHERE id IN (%2); COMMIT;")
            .arg(Literal(number))
            .arg(id);
    return script;
}

MessageText Gone(const RecordToDelete &row)
{
    return {QStringLiteral("提示"), row.label + QStringLiteral(" is gone")};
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

    std::vector<double> deletions;
    std::vector<double> scripts;
    for (int run = 0; run < runs; ++run) {
        const qint64 id = SavedStockIn(run);
        QElapsedTimer clock;
        clock.start();
        const TransactionResult result = RunInTransaction([&] {
            DeleteRecordsById(QStringLiteral("rkd"), {{id, QString()}}, Gone, Db::database(),
                              StockDocumentReversal(DocumentKind::StockIn));
        });
        deletions.push_back(MsSince(clock));
        if (!result.ok()) {
            out << "the deletion failed: " << result.message.text << Qt::endl;
            return 1;
        }

        const qint64 other = SavedStockIn(run + runs);
        scripts.push_back(bench::TimeClientQuery(bench::ClientArguments(parser), ScriptOf(other),
                                                 QStringLiteral("/dev/null"), out));
    }
    const double deletion = Median(deletions);
    const double script = Median(scripts);
    const double ratio = deletion / script;
    out << QStringLiteral("500-line stock-in deleted: %1 ms, mariadb script %2 ms (%3×)")
               .arg(deletion, 0, 'f', 1)
               .arg(script, 0, 'f', 1)
               .arg(ratio, 0, 'f', 2)
        << Qt::endl;
    return ratio <= 2 ? 0 : 2;
}
