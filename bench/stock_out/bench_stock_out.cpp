// bench_stock_out, on 50,000 items: a 500-line stock-out (400 items, 100 repeated; a return to a
// supplier with a refund at entry) saved in one transaction against the same set-based statements
// as one script through the mariadb client, round by round; at most 50 ms and within 2× at the
// median.
//   bench_stock_out --port <port> --database <name> [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "stockdocumentbench.h"
#include "stockdocuments.h"
#include "stockoutsave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

using namespace lumora;
using bench::Literal;
using bench::Median;

namespace {

QTextStream out(stdout);

const QDate kDay(2026, 12, 14);

// The save's statements written out, set-based as it sends them: the series claimed and the
// number checked, the lines read, the items locked, one write of every item's stock, header,
// stamp, refund row and account, in one transaction.
QString ScriptOf(const QString &number, const QString &key, const QList<bench::DraftLine> &lines)
{
    const QList<std::pair<QString, int>> quantities = bench::QuantitiesOf(lines, -1);
    return QStringLiteral("BEGIN; ") +
           bench::NumberClaimSql(QStringLiteral("CK"), QStringLiteral("ckd"), QStringLiteral("ckdh"),
                                 Literal(number)) +
           bench::DraftLinesReadSql(DocumentKind::StockOut, QStringLiteral("wpbh, sl, zje"), key) +
           bench::ItemsLockSql(bench::CodesOf(quantities)) + bench::StockWriteSql(quantities, false) +
           QStringLiteral(
               " INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, cklx, lybm, lyr, jsr, tkfs, ytje, yt, wtje, bz, "
               "czy) VALUES (%1, '2026-12-13', 'G001', '供应商一', '退货出库', '', '', '张三', '挂帐', "
               "'5000', "
               "'100', '4900', '', 'admin'); ")
               .arg(Literal(number)) +
           bench::StampSql(DocumentKind::StockOut, key, number) + u' ' +
           bench::NumberClaimSql(QStringLiteral("TK"), QStringLiteral("gysytkinfo"), QStringLiteral("tkdh"),
                                 QStringLiteral("CONCAT('TK', SUBSTR(%1, 3))").arg(Literal(number))) +
           QStringLiteral(
               "INSERT INTO "
               "gysytkinfo (tkdh, tkrq, ckdh, cklx, gysbh, gysmc, tkje, jsr, czy, bz) VALUES (CONCAT('TK', "
               "SUBSTR(%1, 3)), '2026-12-13', %1, '退货出库', 'G001', '供应商一', '100', '张三', 'admin', "
               "''); "
               "INSERT INTO gysyfyt (gysbh, gysmc, ytje, yt, wtje) VALUES ('G001', '供应商一', 5000, 100, "
               "4900) "
               "ON DUPLICATE KEY UPDATE ytje = ytje + 5000, yt = yt + 100, wtje = wtje + 4900; COMMIT;")
               .arg(Literal(number));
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
    const bench::Rounds rounds = bench::SaveRounds(
        DocumentKind::StockOut, kDay, runs, bench::ClientArguments(parser), out,
        [](const QString &number, const QString &key) {
            return [document = bench::BigStockOut(number, key, kDay)] { SaveStockOut(document); };
        },
        ScriptOf);
    const bool within = bench::PrintRounds(out, QStringLiteral("500-line stock-out"), rounds, 2);
    return within && Median(rounds.ours) <= 50 ? 0 : 2;
}
