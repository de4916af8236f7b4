// bench_stock_in, on 50,000 items:
//  - a 500-line stock-in (400 items, 100 repeated) saved in one transaction against the same
//    statements as one script through the mariadb client; at most 200 ms and within 2×;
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
using bench::BigDocument;
using bench::DraftLine;
using bench::Median;
using bench::MsSince;
using bench::WriteDrafts;

namespace {

QTextStream out(stdout);

const QDate kDay(2026, 12, 14);
QString Literal(const QString &text)
{
    return bench::LiteralSql(QStringLiteral("?"), {text});
}

// The save's statements written out: the series lock, the lines read, the items locked, one
// update per item, header, stamp, payment row and account, in one transaction.
QString ScriptOf(const QString &number, const QString &key, const QList<DraftLine> &lines)
{
    QStringList codes;
    QHash<int, int> added;
    for (const DraftLine &line : lines) {
        if (!added.contains(line.item))
            codes << Literal(bench::ItemCode(line.item));
        added[line.item] += line.sl;
    }
    QString script =
        QStringLiteral("BEGIN; SELECT series FROM number_series_lock WHERE series = 'document.RK' FOR "
                       "UPDATE; SELECT wpbh, sl, zje, dj FROM rkinfo WHERE rkid_bak = %1 ORDER BY id "
                       "FOR UPDATE; SELECT id, kcsl, cbj, wpmc FROM dzyhp FORCE INDEX (ix_dzyhp_wpbh) "
                       "WHERE wpbh IN (%2) FOR UPDATE;")
            .arg(Literal(key), codes.join(u','));
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        script += QStringLiteral(" UPDATE dzyhp SET kcsl = kcsl + %1, cbj = '2.5' WHERE wpbh = %2;")
                      .arg(it.value())
                      .arg(Literal(bench::ItemCode(it.key())));
    script += QStringLiteral(
                  " INSERT INTO rkd (rkdh, gysbh, gysmc, rkrq, fkfs, rklx, jsr, czy, yfje, yf, wfje) "
                  "VALUES (%1, 'G001', '供应商一', '2026-12-14', '挂帐', '采购入库', '张三', 'admin', "
                  "'5000', '100', '4900'); UPDATE rkinfo SET rkdh = %1, rkid_bak = %1 WHERE rkid_bak = %2;"
                  " INSERT INTO gysyfkinfo (fkdh, fkrq, gysbh, gysmc, fkje, rkdh) VALUES (CONCAT('FK', "
                  "SUBSTR(%1, 3)), "
                  "'2026-12-13', 'G001', '供应商一', '100', %1); INSERT INTO gysyfyt (gysbh, gysmc, yfje, "
                  "yf, wfje) VALUES ('G001', '供应商一', 5000, 100, 4900) ON DUPLICATE KEY UPDATE yfje = "
                  "yfje + 5000, yf = yf + 100, wfje = wfje + 4900; COMMIT;")
                  .arg(Literal(number), Literal(key));
    return script;
}

struct Result {
    double saveMs = 0;
    double scriptMs = 0;
};

Result BigStockIn(const QCommandLineParser &parser, int runs)
{
    std::vector<double> saves;
    std::vector<double> scripts;
    const QStringList clientArguments{QStringLiteral("--no-defaults"),
                                      QStringLiteral("--host=127.0.0.1"),
                                      QStringLiteral("--port=") + parser.value("port"),
                                      QStringLiteral("--user=root"),
                                      QStringLiteral("--default-character-set=utf8mb4"),
                                      parser.value("database")};
    for (int run = 0; run < runs; ++run) {
        const QList<DraftLine> lines = BigDocument(run);
        const QString number = *DocID_Add(TablesOf(DocumentKind::StockIn).number, kDay);
        const QString key = number + QStringLiteral("BENCH");
        WriteDrafts(number, key, lines, Db::database());
        QElapsedTimer clock;
        clock.start();
        const TransactionResult result =
            RunInTransaction([&] { SaveStockIn(bench::BigStockIn(number, key, kDay)); });
        saves.push_back(MsSince(clock));
        if (!result.ok()) {
            out << "the save failed: " << result.message.text << Qt::endl;
            std::exit(1);
        }

        // The script's documents take another day, so the proposals of the saves stay apart.
        const QString other = QStringLiteral("RK20261213%1").arg(run + 1, 4, 10, QLatin1Char('0'));
        const QString otherKey = other + QStringLiteral("SCRIPT");
        WriteDrafts(other, otherKey, BigDocument(run + runs), Db::database());
        scripts.push_back(bench::TimeClientQuery(clientArguments,
                                                 ScriptOf(other, otherKey, BigDocument(run + runs)),
                                                 QStringLiteral("/dev/null"), out));
    }
    return {Median(saves), Median(scripts)};
}

// One saver: documents of 3 to 6 lines over the first 20 items, each saved in a transaction of
// its own connection.
void Saver(const DbParams &params, int saver, int documents, QStringList *failures)
{
    const QString connection = QStringLiteral("saver%1").arg(saver);
    {
        QString error;
        if (!Db::open(params, &error, connection)) {
            *failures << error;
            return;
        }
        const QSqlDatabase db = Db::database(connection);
        QRandomGenerator random(quint32(saver * 7919 + 1));
        for (int n = 0; n < documents; ++n) {
            QList<DraftLine> lines;
            const int count = random.bounded(3, 7);
            for (int k = 0; k < count; ++k)
                lines << DraftLine{random.bounded(1, 21), random.bounded(1, 21),
                                   Money::fromUnits(random.bounded(5000, 300000))};
            const QString number = *DocID_Add(TablesOf(DocumentKind::StockIn).number, kDay, db);
            const QString key = number + connection;
            WriteDrafts(number, key, lines, db);
            StockInDocument d = bench::BigStockIn(number, key, kDay, db);
            d.settlement = {};
            const TransactionResult result = RunInTransaction([&] { SaveStockIn(d, db); }, db);
            if (!result.ok())
                *failures << result.message.text;
        }
    }
    Db::close(connection);
}

struct ItemState {
    std::int64_t kcsl = 0;
    Money cbj;
};

QHash<QString, ItemState> SharedItems()
{
    QHash<QString, ItemState> items;
    SqlQuery read(QStringLiteral("SELECT wpbh, kcsl, cbj FROM dzyhp WHERE id <= 20"));
    read.exec();
    while (read.next())
        items.insert(read.text(0), {read.value(1).toLongLong(), read.money(2)});
    return items;
}

bool SideBySide(const QCommandLineParser &parser, int documents)
{
    Execute(QStringLiteral("DELETE FROM rkinfo"));
    Execute(QStringLiteral("DELETE FROM rkd"));
    QHash<QString, ItemState> replay = SharedItems();
    DbParams params;
    params.port = parser.value("port").toInt();
    params.user = QStringLiteral("root");
    params.database = parser.value("database");
    QStringList failures[2];
    std::thread first(Saver, params, 1, documents, &failures[0]);
    std::thread second(Saver, params, 2, documents, &failures[1]);
    first.join();
    second.join();
    for (const QStringList &f : failures) {
        if (!f.isEmpty())
            out << "a save failed: " << f.join(u'\n') << Qt::endl;
    }
    SqlQuery lines(
        QStringLiteral("SELECT l.wpbh, l.sl, l.zje, l.dj FROM rkd h JOIN rkinfo l ON l.rkid_bak = h.rkdh "
                       "ORDER BY h.id, l.id"));
    lines.exec();
    int count = 0;
    while (lines.next()) {
        ItemState &item = replay[lines.text(0)];
        item.cbj = *MovingAverageCost(item.kcsl, item.cbj, lines.value(1).toLongLong(), lines.money(2),
                                      lines.money(3));
        item.kcsl += lines.value(1).toLongLong();
        ++count;
    }
    const QHash<QString, ItemState> stored = SharedItems();
    bool same = true;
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

    const Result big = BigStockIn(parser, runs);
    const double ratio = big.saveMs / big.scriptMs;
    out << QStringLiteral("500-line stock-in: save %1 ms, mariadb script %2 ms (%3×)")
               .arg(big.saveMs, 0, 'f', 1)
               .arg(big.scriptMs, 0, 'f', 1)
               .arg(ratio, 0, 'f', 2)
        << Qt::endl;
    bool met = big.saveMs <= 200 && ratio <= 2;
    met = SideBySide(parser, parser.value("documents").toInt()) && met;
    return met ? 0 : 2;
}
