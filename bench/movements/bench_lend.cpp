// bench_lend: a lend's proposal and save with 1,000,000 lends stored, against the same statements
// typed into the mariadb client; and the batch lend of 1,000 assets against a bare loop of its
// statements on a QSqlQuery.
//   bench_lend --port <port> --database <name> [--batch 1000] [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "lendsave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

QTextStream out(stdout);

// The fixed people, department and quantity here match the literals that clientLend and the bare
// loop's INSERT write, so all three store the same values.
LendInput input(const QDate &day)
{
    LendInput in;
    in.jcrq = day;
    in.jcr = QStringLiteral("张三");
    in.jybm = QStringLiteral("部门02");
    in.jysl = QStringLiteral("1");
    in.jyr = QStringLiteral("李四");
    in.pzr = QStringLiteral("王五");
    return in;
}

// On any false result this prints "<what> failed" and ends the process with status 1.
void must(bool ok, const QString &what)
{
    if (!ok) {
        out << what << " failed" << Qt::endl;
        std::exit(1);
    }
}

// The statements of one proposal and save, written out for the mariadb client.
QString clientLend(const QString &zcbh, qint64 assetId, const QDate &day, const QString &number)
{
    // The prefix is "JC" plus the day as yyyyMMdd. LIKE 'prefix%' matches every number of that
    // day, and MAX(id) picks the newest.
    const QString prefix = QStringLiteral("JC") + day.toString(QStringLiteral("yyyyMMdd"));
    // The script's order is: the proposal's read of the day's newest number outside the
    // transaction; then the asset row lock, the sum of lent quantity, the series-row upsert that
    // locks it, the check that the number is unused, the insert, and the commit.
    return QStringLiteral(
               "SELECT jc_id FROM zc_jc WHERE id = (SELECT MAX(id) FROM zc_jc WHERE jc_id LIKE '%1%');"
               "START TRANSACTION;"
               "SELECT * FROM zcinfo WHERE id = %2 FOR UPDATE;"
               "SELECT COALESCE(SUM(jysl), 0) FROM zc_jc WHERE zcbh = '%3' LOCK IN SHARE MODE;"
               "INSERT INTO number_series_lock (series) VALUES ('document.JC') ON DUPLICATE KEY UPDATE "
               "series = VALUES(series);"
               "SELECT COUNT(*) FROM zc_jc WHERE jc_id = '%4' LOCK IN SHARE MODE;"
               "INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id)"
               " VALUES ('%3', '%5', '张三', '部门02', '李四', 1, '王五', NULL, '', '%4');"
               "COMMIT;")
        .arg(prefix)
        .arg(assetId)
        .arg(zcbh, number, day.toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"batch", "assets lent in one batch", "n", "1000"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const QStringList client = {QStringLiteral("--no-defaults"),
                                QStringLiteral("--host=127.0.0.1"),
                                QStringLiteral("--port=%1").arg(parser.value("port")),
                                QStringLiteral("--user=root"),
                                QStringLiteral("--default-character-set=utf8mb4"),
                                parser.value("database")};
    const int runs = parser.value("runs").toInt();
    // The count is taken before any run, so the printed figure leaves out the lends this program
    // adds.
    const int lends = QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt();

    // The proposal reads the day's newest row through the number index.
    SqlQuery explain(QStringLiteral("EXPLAIN SELECT MAX(id) FROM zc_jc WHERE jc_id LIKE 'JC20210101%'"));
    explain.exec();
    QStringList keys;
    while (explain.next())
        keys << explain.value(QStringLiteral("key")).toString();
    // Several tables in the plan give a comma-joined list of keys; an empty entry means no index
    // was used for that row.
    out << "EXPLAIN of the proposal's day: key " << keys.join(u',') << Qt::endl;

    // One lend, proposal and save, a different day and asset each run, each side.
    std::vector<double> lendMs;
    std::vector<double> clientMs;
    for (int run = 0; run < runs; ++run) {
        // Days step by two: one side uses the day and the client side the next day, so the two
        // sides never share a day's numbering.
        const QDate day = QDate(2021, 1, 1).addDays(run * 2);
        // Asset numbers are "GDZC" plus a seven-digit zero-padded counter. Run 0 uses 1 for one
        // side and 2 for the other, run 1 uses 3 and 4, so no asset is lent twice.
        const QString zcbh = QStringLiteral("GDZC%1").arg(run * 2 + 1, 7, 10, QChar(u'0'));
        const qint64 assetId =
            QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {zcbh}).toLongLong();
        QElapsedTimer timer;
        timer.start();
        // The timed part includes the number proposal as well as the transaction.
        const QString proposed = DocID_Add(LendSave::Series(), day).value_or(QString());
        const TransactionResult result =
            RunInTransaction([&] { LendSave().lend(assetId, input(day), proposed); });
        lendMs.push_back(MsSince(timer));
        must(result.ok(), QStringLiteral("the lend: ") + result.message.text);

        const QDate otherDay = day.addDays(1);
        const QString otherAsset = QStringLiteral("GDZC%1").arg(run * 2 + 2, 7, 10, QChar(u'0'));
        const qint64 otherId =
            QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {otherAsset}).toLongLong();
        // The client's number is proposed before its timing starts. Its script still repeats the
        // proposal's SELECT, so both sides run the same reads.
        const QString otherNumber = DocID_Add(LendSave::Series(), otherDay).value_or(QString());
        // The client's output is discarded to /dev/null.
        clientMs.push_back(bench::TimeClientQuery(client,
                                                  clientLend(otherAsset, otherId, otherDay, otherNumber),
                                                  QStringLiteral("/dev/null"), out));
    }

    // The batch: LendSave against a bare loop of the same statements.
    const int batchSize = parser.value("batch").toInt();
    // The batch is the first batchSize assets by id, the same set in every run.
    QList<LendItem> items;
    SqlQuery assets(QStringLiteral("SELECT zcbh, zcmc FROM zcinfo ORDER BY id LIMIT ?"), {batchSize});
    assets.exec();
    while (assets.next())
        items.append({assets.text(0), assets.text(1)});
    std::vector<double> batchMs;
    std::vector<double> loopMs;
    for (int run = 0; run < runs; ++run) {
        // Batch days also step by two, with the bare loop on the following day, so each side's
        // document number is on its own day.
        const QDate day = QDate(2026, 1, 1).addDays(run * 2);
        QElapsedTimer timer;
        timer.start();
        const QString proposed = DocID_Add(LendSave::Series(), day).value_or(QString());
        const TransactionResult result =
            RunInTransaction([&] { LendSave().lendBatch(items, input(day), proposed); });
        batchMs.push_back(MsSince(timer));
        must(result.ok(), QStringLiteral("the batch: ") + result.message.text);

        const QDate loopDay = day.addDays(1);
        // The loop does no proposal. It uses the day's prefix plus "0001" as a fixed number.
        const QString number =
            QStringLiteral("JC") + loopDay.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        // The timer restarts only after the database handle is fetched, so the timing begins with
        // the transaction.
        QSqlDatabase db = Db::database();
        timer.restart();
        must(db.transaction(), QStringLiteral("begin"));
        QSqlQuery q(db);
        QHash<QString, qint64> ids;
        // At most 500 numbers go into each IN list, so 1,000 items take two locking queries; ids
        // maps each asset number to its id for the per-item reads.
        for (qsizetype start = 0; start < items.size(); start += 500) {
            const QList<LendItem> chunk = items.mid(start, 500);
            q.prepare(
                QStringLiteral("SELECT id, zcbh FROM zcinfo WHERE zcbh IN (%1) ORDER BY zcbh FOR UPDATE")
                    .arg(QStringList(chunk.size(), QStringLiteral("?")).join(u',')));
            for (const LendItem &item : chunk)
                q.addBindValue(item.zcbh);
            must(q.exec(), QStringLiteral("lock"));
            while (q.next())
                ids.insert(q.value(1).toString(), q.value(0).toLongLong());
        }
        QSqlQuery row(db), sum(db), insert(db);
        row.prepare(QStringLiteral("SELECT * FROM zcinfo WHERE id = ? FOR UPDATE"));
        sum.prepare(
            QStringLiteral("SELECT COALESCE(SUM(jysl), 0) FROM zc_jc WHERE zcbh = ? LOCK IN SHARE MODE"));
        // For each item the loop locks the full row by the id found above and sums its lent
        // quantity. An asset missing from the lock query binds id 0 and fails at must.
        for (const LendItem &item : items) {
            row.bindValue(0, ids.value(item.zcbh));
            must(row.exec() && row.next(), QStringLiteral("row"));
            sum.bindValue(0, item.zcbh);
            must(sum.exec() && sum.next(), QStringLiteral("sum"));
        }
        must(q.exec(QStringLiteral("INSERT INTO number_series_lock (series) VALUES ('document.JC')"
                                   " ON DUPLICATE KEY UPDATE series = VALUES(series)")),
             QStringLiteral("series lock"));
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE jc_id = ? LOCK IN SHARE MODE"));
        q.bindValue(0, number);
        must(q.exec(), QStringLiteral("number"));
        insert.prepare(
            QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id)"
                           " VALUES (?, ?, '张三', '部门02', '李四', 1, '王五', '', '', ?)"));
        // Every inserted row carries the same document number and day, one row per item.
        for (const LendItem &item : items) {
            insert.bindValue(0, item.zcbh);
            insert.bindValue(1, loopDay.toString(QStringLiteral("yyyy-MM-dd")));
            insert.bindValue(2, number);
            must(insert.exec(), QStringLiteral("insert"));
        }
        // The commit counts in the loop's time, as RunInTransaction's commit counts in the
        // batch's.
        must(db.commit(), QStringLiteral("commit"));
        loopMs.push_back(MsSince(timer));
    }

    const double lend = Median(lendMs);
    const double viaClient = Median(clientMs);
    const double batch = Median(batchMs);
    const double loop = Median(loopMs);
    out << lends << " lends stored\n"
        << "proposal + save of one lend:               " << QString::number(lend, 'f', 1) << " ms\n"
        << "the same statements by the mariadb client: " << QString::number(viaClient, 'f', 1) << " ms\n"
        << "ratio " << QString::number(lend / viaClient, 'f', 2) << " (target: within 2)\n"
        << "  " << bench::RatioRounds(lendMs, clientMs) << "\n"
        << "batch lend of " << items.size() << " assets:            " << qRound(batch) << " ms\n"
        << "bare QSqlQuery loop of its statements:     " << qRound(loop) << " ms\n"
        << "ratio " << QString::number(batch / loop, 'f', 2) << " (target: within 1.5)\n"
        << "  " << bench::RatioRounds(batchMs, loopMs) << Qt::endl;
    // Exit status 0 needs both targets met: the single lend within twice the client, and the batch
    // within 1.5 times the loop. Otherwise the status is 2, and 1 is kept for failures.
    return lend <= 2 * viaClient && batch <= 1.5 * loop ? 0 : 2;
}
