// bench_stock_deletion, on 50,000 items: a 500-line stock-in (400 items, 100 repeated) deleted
// with its reversal in one transaction against the same set-based statements as one script through
// the mariadb client, round by round; within 2× at the median.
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
#include <QStringList>
#include <QTextStream>

using namespace lumora;
using bench::MsSince;

namespace {

QTextStream out(stdout);

const QDate kDay(2026, 12, 14);
// Drafts the document and saves it with 100 paid at entry; its header's id.
qint64 SavedStockIn(int run)
{
    const QString number = *DocID_Add(TablesOf(DocumentKind::StockIn).number, kDay);
    const QString key = number + QStringLiteral("BENCH");
    bench::WriteDrafts(DocumentKind::StockIn, number, key, bench::BigDocument(run), Db::database());

    QString saved;
    const TransactionResult result =
        RunInTransaction([&] { saved = SaveStockIn(bench::BigStockIn(number, key, kDay)).rkdh; });
    if (!result.ok()) {
        out << "the save failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
    return QueryValue(QStringLiteral("SELECT id FROM rkd WHERE rkdh = ?"), {saved}).toLongLong();
}

using bench::Literal;

// The deletion's statements written out, set-based as it sends them: the header locked and read
// again, the saved lines, the items locked, one write of every item's stock and worked-back cost,
// the lines, the payment rows, the account and the header, in one transaction.
QString ScriptOf(qint64 id)
{
    const QString number = QueryValue(QStringLiteral("SELECT rkdh FROM rkd WHERE id = ?"), {id}).toString();
    QList<std::pair<QString, int>> lines;
    SqlQuery read(QStringLiteral("SELECT wpbh, sl FROM rkinfo WHERE rkdh = ? AND rkid_bak = ? ORDER BY id"),
                  {number, number});
    read.exec();
    while (read.next())
        lines.append({read.text(0), read.value(1).toInt()});
    const QList<std::pair<QString, int>> taken = bench::QuantitiesOf(lines, -1);
    return QStringLiteral(
               "BEGIN; SELECT id FROM rkd WHERE id IN (%1) FOR UPDATE; SELECT id, rkdh, gysbh, gysmc, "
               "yfje, yf, wfje FROM rkd WHERE id IN (%1) FOR UPDATE; SELECT wpbh, sl, zje FROM rkinfo "
               "WHERE rkdh = %2 AND rkid_bak = %2 ORDER BY id FOR UPDATE; ")
               .arg(id)
               .arg(Literal(number)) +
           bench::ItemsLockSql(bench::CodesOf(taken)) + bench::StockWriteSql(taken, true) +
           QStringLiteral(
               " DELETE FROM rkinfo WHERE rkdh = %1 AND rkid_bak = %1; DELETE FROM gysyfkinfo "
               "WHERE rkdh = %1; INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje) VALUES "
               "('G001', '供应商一', -5000, -100, -4900) ON DUPLICATE KEY UPDATE yfje = yfje - "
               "5000, yf = yf - 100, wfje = wfje - 4900; DELETE FROM rkd WHERE id IN (%2); COMMIT;")
               .arg(Literal(number))
               .arg(id);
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

    bench::Rounds rounds;
    for (int run = 0; run < runs; ++run) {
        const qint64 id = SavedStockIn(run);
        QElapsedTimer clock;
        clock.start();
        const TransactionResult result = RunInTransaction([&] {
            DeleteRecordsById(QStringLiteral("rkd"), {{id, QString()}}, Gone, Db::database(),
                              StockDocumentReversal(DocumentKind::StockIn));
        });
        rounds.ours.push_back(MsSince(clock));
        if (!result.ok()) {
            out << "the deletion failed: " << result.message.text << Qt::endl;
            return 1;
        }

        const qint64 other = SavedStockIn(run + runs);
        rounds.script.push_back(bench::TimeClientQuery(bench::ClientArguments(parser), ScriptOf(other),
                                                       QStringLiteral("/dev/null"), out));
        rounds.clientStart.push_back(bench::ClientStartMs(bench::ClientArguments(parser), out));
    }
    return bench::PrintRounds(out, QStringLiteral("500-line stock-in deleted"), rounds, 2) ? 0 : 2;
}
