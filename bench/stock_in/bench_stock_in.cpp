// bench_stock_in, on 50,000 items:
//  - a 500-line stock-in (400 items, 100 repeated) saved in one transaction against the same
//    set-based statements as one script through the mariadb client, round by round; at most
//    50 ms and within 2× at the median;
//  - two savers × 50 documents over 20 shared items, ending at the stock and cost of a serial
//    replay in rkd.id order.
//   bench_stock_in --port <port> --database <name> [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "movingaveragecost.h"
#include "stockdocumentbench.h"
#include "stockdocuments.h"
#include "stockinsave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <thread>
#include <vector>

using namespace lumora;
using bench::DraftLine;
using bench::Median;
using bench::WriteDrafts;

namespace {

// Every result and failure line of this bench goes to standard output.
QTextStream out(stdout);

// The fixed day every document here is numbered under.
const QDate kDay(2026, 12, 14);
using bench::Literal;

// The save's statements written out, set-based as it sends them: the series claimed and the
// number checked, the lines read, the items locked, one write of every item's stock and cost,
// header, stamp, payment row and account, in one transaction.
QString ScriptOf(const QString &number, const QString &key, const QList<DraftLine> &lines)
{
    // Sign 1 means stock is added. Repeated items merge, so 500 draft lines become 400 codes, each
    // with its summed quantity.
    const QList<std::pair<QString, int>> quantities = bench::QuantitiesOf(lines, 1);
    return QStringLiteral("BEGIN; ") +
           bench::NumberClaimSql(QStringLiteral("RK"), QStringLiteral("rkd"), QStringLiteral("rkdh"),
                                 Literal(number)) +
           bench::DraftLinesReadSql(DocumentKind::StockIn, QStringLiteral("wpbh, sl, zje, dj"), key) +
           bench::ItemsLockSql(bench::CodesOf(quantities)) + bench::StockWriteSql(quantities, true) +
           QStringLiteral(
               " INSERT INTO rkd (rkdh, gysbh, gysmc, rkrq, fkfs, rklx, jsr, czy, yfje, yf, wfje) "
               "VALUES (%1, 'G001', '供应商一', '2026-12-14', '挂帐', '采购入库', '张三', 'admin', "
               "'5000', '100', '4900'); ")
               .arg(Literal(number)) +
           bench::StampSql(DocumentKind::StockIn, key, number) +
           QStringLiteral(
               " INSERT INTO gysyfkinfo (fkdh, fkrq, gysbh, gysmc, fkje, rkdh) VALUES (CONCAT('FK', "
               "SUBSTR(%1, 3)), "
               "'2026-12-13', 'G001', '供应商一', '100', %1); INSERT INTO gysyfyt (gysbh, gysmc, yfje, "
               "yf, wfje) VALUES ('G001', '供应商一', 5000, 100, 4900) ON DUPLICATE KEY UPDATE yfje = "
               "yfje + 5000, yf = yf + 100, wfje = wfje + 4900; COMMIT;")
               .arg(Literal(number));
}

// The document factory runs before each timed save. The function returns true only when the median
// ratio is within 2× and the median save time is at most 50 ms.
bool BigStockIn(const QCommandLineParser &parser, int runs)
{
    const bench::Rounds rounds = bench::SaveRounds(
        DocumentKind::StockIn, kDay, runs, bench::ClientArguments(parser), out,
        [](const QString &number, const QString &key) {
            // The document, including its proposed payment number, is built here and captured by
            // value, so only SaveStockIn falls inside the clock.
            return [document = bench::BigStockIn(number, key, kDay)] { SaveStockIn(document); };
        },
        ScriptOf);
    const bool within = bench::PrintRounds(out, QStringLiteral("500-line stock-in"), rounds, 2);
    return within && Median(rounds.ours) <= 50;
}

// One saver: documents of 3 to 6 lines over the first 20 items, each saved in a transaction of
// its own connection.
void Saver(const DbParams &params, int saver, int documents, QStringList *failures)
{
    // Each saver has its own connection name, because a Qt SQL connection must not be used from
    // two threads.
    const QString connection = QStringLiteral("saver%1").arg(saver);
    {
        QString error;
        if (!Db::open(params, &error, connection)) {
            *failures << error;
            return;
        }
        const QSqlDatabase db = Db::database(connection);
        // Fixed seeds (7920 for saver 1, 15839 for saver 2) make each saver's documents the same
        // from run to run.
        QRandomGenerator random(quint32(saver * 7919 + 1));
        for (int n = 0; n < documents; ++n) {
            QList<DraftLine> lines;
            // The upper bounds are exclusive. This gives 3 to 6 lines, items and quantities from 1
            // to 20, and prices from 5000 to 299999 units.
            const int count = random.bounded(3, 7);
            for (int k = 0; k < count; ++k)
                lines << DraftLine{random.bounded(1, 21), random.bounded(1, 21),
                                   Money::fromUnits(random.bounded(5000, 300000))};
            const QString number = *DocID_Add(TablesOf(DocumentKind::StockIn).number, kDay, db);
            // The connection name in the key keeps the two savers' drafts apart even if their
            // numbers coincided.
            const QString key = number + connection;
            WriteDrafts(DocumentKind::StockIn, number, key, lines, db);
            StockInDocument d = bench::BigStockIn(number, key, kDay, db);
            // The settlement is reset to its default instead of the 100 paid at entry that
            // BigStockIn sets.
            d.settlement = {};
            const TransactionResult result = RunInTransaction([&] { SaveStockIn(d, db); }, db);
            // A failed save is recorded, and the saver moves on to its next document.
            if (!result.ok())
                *failures << result.message.text;
        }
    }
    Db::close(connection);
}

// An item's stock quantity and its moving-average cost, as stored or as replayed.
struct ItemState {
    std::int64_t kcsl = 0;
    Money cbj;
};

QHash<QString, ItemState> SharedItems()
{
    QHash<QString, ItemState> items;
    // Reads the items with id up to 20, keyed by their code.
    SqlQuery read(QStringLiteral("SELECT wpbh, kcsl, cbj FROM dzyhp WHERE id <= 20"));
    read.exec();
    while (read.next())
        items.insert(read.text(0), {read.value(1).toLongLong(), read.money(2)});
    return items;
}

bool SideBySide(const QCommandLineParser &parser, int documents)
{
    // Every stock-in and all its lines are cleared first, so the replay covers only the documents
    // the two savers write.
    Execute(QStringLiteral("DELETE FROM rkinfo"));
    Execute(QStringLiteral("DELETE FROM rkd"));
    // The replay starts from the stock and cost as they stand before the savers run.
    QHash<QString, ItemState> replay = SharedItems();
    DbParams params;
    params.port = parser.value("port").toInt();
    params.user = QStringLiteral("root");
    params.database = parser.value("database");
    // One list per thread, so the savers never write to shared state.
    QStringList failures[2];
    std::thread first(Saver, params, 1, documents, &failures[0]);
    std::thread second(Saver, params, 2, documents, &failures[1]);
    first.join();
    second.join();
    for (const QStringList &f : failures) {
        if (!f.isEmpty())
            out << "a save failed: " << f.join(u'\n') << Qt::endl;
    }
    // Only lines stamped with their header's number match the join. Lines are taken in header id
    // order, then line id order, which is the serial order being checked.
    SqlQuery lines(
        QStringLiteral("SELECT l.wpbh, l.sl, l.zje, l.dj FROM rkd h JOIN rkinfo l ON l.rkid_bak = h.rkdh "
                       "ORDER BY h.id, l.id"));
    lines.exec();
    int count = 0;
    while (lines.next()) {
        // operator[] adds a zeroed state for an item that was not read as shared.
        ItemState &item = replay[lines.text(0)];
        // The cost is computed before the stock is raised, because it needs the quantity held
        // before this line.
        item.cbj = *MovingAverageCost(item.kcsl, item.cbj, lines.value(1).toLongLong(), lines.money(2),
                                      lines.money(3));
        item.kcsl += lines.value(1).toLongLong();
        ++count;
    }
    const QHash<QString, ItemState> stored = SharedItems();
    bool same = true;
    // Only replayed items are compared. An item missing from the stored set compares against a
    // zeroed state.
    for (auto it = replay.cbegin(); it != replay.cend(); ++it) {
        const ItemState &s = stored.value(it.key());
        if (s.kcsl != it->kcsl || s.cbj != it->cbj) {
            out << it.key() << ": stored " << s.kcsl << " at " << s.cbj.toSqlText() << ", replay " << it->kcsl
                << " at " << it->cbj.toSqlText() << Qt::endl;
            same = false;
        }
    }
    out << "two savers: " << QueryValue(QStringLiteral("SELECT COUNT(*) FROM rkd")).toInt() << " documents, "
        << count << " lines, "
        << (same ? "stock and cost equal to the serial replay" : "DIFFERENT from the serial replay")
        << Qt::endl;
    // Returns true only when the stock and cost match the replay and neither saver reported a
    // failure.
    return same && failures[0].isEmpty() && failures[1].isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"documents", "documents of each saver", "n", "50"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = parser.value("runs").toInt();

    bool met = BigStockIn(parser, runs);
    // SideBySide is called first in the expression, so it runs even when the big stock-in missed
    // its target.
    met = SideBySide(parser, parser.value("documents").toInt()) && met;
    return met ? 0 : 2;
}
