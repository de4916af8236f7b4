// bench_returns, on 100,000 assets each lent once and 1,000,000 returns:
//  - the lend list (every outstanding lend, joined with the register, in number order) read into
//    the list's model against the same SELECT written to a file by the mariadb client;
//  - a return's number proposal and its save (one lend) against the same statements typed into
//    the mariadb client (EXPLAIN shows the number index used);
//  - a batch return of 1,000 lends against a bare loop of the same inserts and deletes.
//   bench_returns --port <port> --database <name> [--runs 3] [--batch 1000]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "movementlists.h"
#include "queryrowsmodel.h"
#include "returnentry.h"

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

// The day of every return; the proposal's LIKE pattern and the client script's literal numbers and
// dates spell out this same day, so they have to change with it.
const QDate kDay(2026, 12, 14);

QList<OutstandingLend> TakeLends(int count, int skip)
{
    // Picks count lends in id order after skipping skip, for example (1, 2) gives the third lowest
    // id. The LIMIT sits in a derived table because MariaDB does not take LIMIT directly inside an
    // IN subquery.
    return OutstandingLends::Find(
        {QStringLiteral("zc_jc.id IN (SELECT id FROM (SELECT id FROM zc_jc ORDER BY id "
                        "LIMIT ? OFFSET ?) AS t)"),
         {count, skip}});
}

// Puts the lends back as they were, so that every run returns the same rows.
void Restore(const QList<OutstandingLend> &lends)
{
    // Each lend goes back with its own id, so a later TakeLends with the same offsets finds the
    // same rows again.
    SqlQuery insert(
        QStringLiteral("INSERT INTO zc_jc (id, zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'JC202001010001')"));
    // Ten values are bound once up front; the loop then replaces them by position through the raw
    // query for each lend.
    for (int i = 0; i < 10; ++i)
        insert.bind(QVariant());
    for (const OutstandingLend &lend : lends) {
        QSqlQuery &raw = insert.raw();
        raw.bindValue(0, lend.id);
        raw.bindValue(1, lend.zcbh);
        raw.bindValue(2, lend.jcrq);
        raw.bindValue(3, lend.jcr);
        raw.bindValue(4, lend.jybm);
        raw.bindValue(5, lend.jyr);
        raw.bindValue(6, lend.jysl);
        raw.bindValue(7, lend.pzr);
        // A lend without a date goes back as a null of string type, not as the lend's own value.
        raw.bindValue(8, lend.nhrq.isNull() ? QVariant(QMetaType::fromType<QString>()) : lend.nhrq);
        raw.bindValue(9, lend.bz);
        insert.exec();
    }
}

void Forget(const QString &number)
{
    // Deletes every stored return under that number, so the count of zc_gh stays the same from run
    // to run.
    Execute(QStringLiteral("DELETE FROM zc_gh WHERE gh_id = ?"), {number});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"batch", "lends in the batch return", "n", "1000"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = parser.value("runs").toInt();
    // The arguments for the mariadb client: it skips option files and connects to the same port
    // and database the program opened.
    const QStringList client{QStringLiteral("--no-defaults"),
                             QStringLiteral("--host=127.0.0.1"),
                             QStringLiteral("--port=") + parser.value("port"),
                             QStringLiteral("--user=root"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             parser.value("database")};
    // Holds the client's output files; it is removed with everything in it when main returns.
    QTemporaryDir folder;
    const ReturnInput input{kDay, QStringLiteral("赵六"), QString(), QString()};

    // The lend list.
    const MovementListConfig &list = MovementList(QStringLiteral("zcjc"));
    std::vector<double> listMs, listClientMs;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        // A fresh model in each run, and waitUntilLoaded keeps the timer running until every row
        // is read, not just the first fetch; listed keeps the last run's count.
        QueryRowsModel model;
        QElapsedTimer timer;
        timer.start();
        model.setQuery(list.select + list.order);
        model.waitUntilLoaded();
        listMs.push_back(MsSince(timer));
        listed = model.rowCount();
        listClientMs.push_back(
            bench::TimeClientQuery(client, list.select + list.order, folder.filePath("list.tsv"), out));
    }

    // One return: the proposal, then the save.
    const QString proposal =
        QStringLiteral("SELECT gh_id FROM zc_gh WHERE id = (SELECT MAX(id) FROM zc_gh WHERE gh_id "
                       "LIKE 'GH20261214%')");
    out << "EXPLAIN of the proposal:\n";
    SqlQuery explain(QStringLiteral("EXPLAIN ") + proposal);
    explain.exec();
    while (explain.next())
        out << "  " << explain.value("table").toString() << " key=" << explain.value("key").toString()
            << " rows=" << explain.value("rows").toString() << "\n";
    std::vector<double> oneMs, oneClientMs;
    for (int run = 0; run < runs; ++run) {
        // Each run returns a different lend, at offset run, and the timer covers both the number
        // proposal and the save in one transaction.
        const QList<OutstandingLend> lend = TakeLends(1, run);
        QElapsedTimer timer;
        timer.start();
        // Without a proposal, an empty number is passed on to the save.
        const QString number = DocID_Add(ReturnEntry::Series(), kDay).value_or(QString());
        const TransactionResult result = RunInTransaction([&] { ReturnEntry::Save(number, lend, input); });
        oneMs.push_back(MsSince(timer));
        if (!result.ok()) {
            out << "return failed: " << result.message.text << Qt::endl;
            return 1;
        }
        Forget(number);
        Restore(lend);
        const OutstandingLend &l = lend.first();
        const QString id = QString::number(l.id);
        // The client gets the proposal and a save of the same lend as literal SQL in one
        // transaction: the series lock, the count of the day's numbers, the lend locked, the
        // return inserted, the lend deleted.
        const QString script =
            proposal +
            QStringLiteral(";\nSTART TRANSACTION;\n"
                           "SELECT series FROM number_series_lock WHERE series = 'document.GH' FOR UPDATE;\n"
                           "SELECT COUNT(*) FROM zc_gh WHERE gh_id LIKE 'GH20261214%' LOCK IN SHARE MODE;\n"
                           "SELECT id FROM zc_jc WHERE id IN (") +
            id +
            QStringLiteral(
                ") FOR UPDATE;\n"
                "INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, zxpzr, bz, "
                "gh_id) VALUES ('") +
            l.zcbh + QStringLiteral("', '") + l.jcrq +
            QStringLiteral("', '张三', '借用部门', '李四', 1, '王五', NULL, '2026-12-14', '赵六', '', '', "
                           "'GH202612140001');\nDELETE FROM zc_jc WHERE id IN (") +
            id + QStringLiteral(");\nCOMMIT;");
        oneClientMs.push_back(bench::TimeClientQuery(client, script, folder.filePath("one.tsv"), out));
        // The script's fixed number is removed and the lend put back, so the next run starts from
        // the same rows as this one.
        Forget(QStringLiteral("GH202612140001"));
        Restore(lend);
    }

    // A batch return against a bare loop of its statements.
    const int batch = parser.value("batch").toInt();
    std::vector<double> batchMs, loopMs;
    for (int run = 0; run < runs; ++run) {
        // The same thousand-plus range is taken in each run, because every run restores it before
        // the next.
        const QList<OutstandingLend> lends = TakeLends(batch, 1000);
        QElapsedTimer timer;
        timer.start();
        QString number;
        const TransactionResult result =
            RunInTransaction([&] { number = ReturnEntry::Save(QString(), lends, input); });
        batchMs.push_back(MsSince(timer));
        if (!result.ok()) {
            out << "batch return failed: " << result.message.text << Qt::endl;
            return 1;
        }
        Forget(number);
        Restore(lends);

        timer.restart();
        const TransactionResult loop = RunInTransaction([&] {
            QSqlQuery insert(Db::database());
            insert.prepare(
                QStringLiteral("INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, "
                               "zxpzr, bz, gh_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            QSqlQuery remove(Db::database());
            remove.prepare(QStringLiteral("DELETE FROM zc_jc WHERE id = ?"));
            for (const OutstandingLend &lend : lends) {
                for (const QVariant &value :
                     QVariantList{lend.zcbh, lend.jcrq, lend.jcr, lend.jybm, lend.jyr, lend.jysl, lend.pzr,
                                  lend.nhrq, QStringLiteral("2026-12-14"), QStringLiteral("赵六"),
                                  QString(""), QString(""), QStringLiteral("GH202612140009")})
                    insert.addBindValue(value);
                insert.exec();
                remove.addBindValue(lend.id);
                remove.exec();
            }
        });
        loopMs.push_back(MsSince(timer));
        if (!loop.ok()) {
            out << "bare loop failed: " << loop.message.text << Qt::endl;
            return 1;
        }
        Forget(QStringLiteral("GH202612140009"));
        Restore(lends);
    }

    const auto line = [](const char *what, const std::vector<double> &oursMs, const std::vector<double> &baseMs,
                         double target) {
        // Compares medians, for example ours 30 ms against 20 ms with target 1.5: 30 ≤ 1.5 × 20
        // holds, so the line counts as met.
        const double ours = Median(oursMs);
        const double base = Median(baseMs);
        out << what << ": " << QString::number(ours, 'f', 1) << " ms vs " << QString::number(base, 'f', 1)
            << " ms, ratio " << QString::number(ours / base, 'f', 2) << " (target: within " << target
            << ")\n  " << bench::RatioRounds(oursMs, baseMs) << "\n";
        return ours <= target * base;
    };
    // The counts, taken after every restore, show whether the tables are back to their starting
    // size.
    out << listed << " lends listed of " << QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt()
        << ", " << QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_gh")).toInt() << " returns stored\n";
    bool met =
        line("lend list (model, all rows) vs mariadb to a file", listMs, listClientMs, 1.5);
    // The call comes before && met, so each comparison is printed even after an earlier one has
    // failed.
    met = line("return: proposal + save vs the same statements in mariadb", oneMs, oneClientMs, 2) && met;
    met = line("batch return of lends vs a bare QSqlQuery loop", batchMs, loopMs, 1.5) && met;
    out.flush();
    // 2 means a target was missed; a failed save or file returns 1 earlier.
    return met ? 0 : 2;
}
