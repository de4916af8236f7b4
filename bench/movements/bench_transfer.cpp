// bench_transfer: the batch transfer of 1,000 assets among 100,000 (TransferSave::transferBatch
// in one RunInTransaction, without the register's reload) against the same statements run as one
// transaction by the mariadb client reading them from a file.
//   bench_transfer --port <port> --database <name> [--batch 1000] [--runs 3]
#include "benchdatabase.h"
#include "db.h"
#include "docnumbers.h"
#include "transfersave.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

// Stream for the final report and for the error messages printed before each early exit.
QTextStream out(stdout);

// Fields shared by every asset of one batch. The run number goes into the receiving department, so
// each run moves the assets somewhere new: run 0 gives "调入部门0", and the client's runs pass run +
// 100.
TransferInput input(const QDate &day, int run)
{
    TransferInput in;
    in.dbrq = day;
    in.drbm = QStringLiteral("调入部门%1").arg(run);
    in.xcfdd = QStringLiteral("三号楼");
    in.xbgry = QStringLiteral("赵六");
    in.dbr = QStringLiteral("张三");
    in.pzr = QStringLiteral("王五");
    return in;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again: a'b becomes 'a\'b'.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// The batch's statements as the mariadb client runs them: the locks, the number's check under the
// series row, then each asset's record and update, in one transaction.
QString clientScript(const QList<TransferItem> &items, const TransferInput &in, const QString &number)
{
    QString sql = QStringLiteral("START TRANSACTION;\n");
    // Locks the assets with one SELECT per 500 numbers. For 1,000 items that makes two statements,
    // and for 1,001 items three, the last holding one number.
    for (qsizetype start = 0; start < items.size(); start += 500) {
        QStringList numbers;
        for (const TransferItem &item : items.mid(start, 500))
            numbers << quoted(item.zcbh);
        sql += QStringLiteral("SELECT id, zcbh FROM zcinfo WHERE zcbh IN (%1) ORDER BY zcbh FOR UPDATE;\n")
                   .arg(numbers.join(u','));
    }
    // The upsert locks the series row, then the shared-lock count checks the document number under
    // that lock, the same order as the batch.
    sql += QStringLiteral(
               "INSERT INTO number_series_lock (series) VALUES ('document.DB') ON DUPLICATE KEY UPDATE "
               "series = VALUES(series);\n"
               "SELECT COUNT(*) FROM zc_db WHERE db_id = %1 LOCK IN SHARE MODE;\n")
               .arg(quoted(number));
    // The date literal is formatted once and reused in every row.
    const QString day = quoted(in.dbrq.toString(QStringLiteral("yyyy-MM-dd")));
    for (const TransferItem &item : items) {
        // The first nine values go through one arg call, and pzr and db_id through a second
        // string; bz is always empty.
        sql += QStringLiteral(
                   "INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, dbr, pzr, bz, "
                   "db_id) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, ")
                   .arg(quoted(item.zcbh), day, quoted(item.dcbm), quoted(in.drbm), quoted(item.ycfdd),
                        quoted(in.xcfdd), quoted(item.ybgry), quoted(in.xbgry), quoted(in.dbr)) +
               QStringLiteral("%1, '', %2);\n").arg(quoted(in.pzr), quoted(number));
        // The update matches both zcbh and zcmc, so an asset whose name differs from the one read
        // earlier is not updated.
        sql += QStringLiteral(
                   "UPDATE zcinfo SET sybm = %1, cfdd = %2, bgry = %3 WHERE zcbh = %4 AND zcmc = %5;\n")
                   .arg(quoted(in.drbm), quoted(in.xcfdd), quoted(in.xbgry), quoted(item.zcbh),
                        quoted(item.zcmc));
    }
    return sql + QStringLiteral("COMMIT;\n");
}

// Milliseconds from the client's start to its exit, the script read from a file.
double timeClientScript(const QStringList &arguments, const QString &script, const QString &file)
{
    // The script is written before the timer starts, so only the client's run is timed: its start,
    // reading the file, the statements and its exit.
    QFile sql(file);
    if (!sql.open(QIODevice::WriteOnly) || sql.write(script.toUtf8()) < 0) {
        out << "cannot write " << file << Qt::endl;
        std::exit(1);
    }
    sql.close();
    QProcess client;
    client.setStandardInputFile(file);
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    client.start(QStringLiteral("mariadb"), arguments + QStringList{QStringLiteral("--batch")});
    // A client that runs past ten minutes, or exits with a nonzero code, ends the program with
    // code 1 after its error output is printed.
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        out << "mariadb failed: " << client.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    return MsSince(timer);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"batch", "assets transferred in one batch", "n", "1000"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    // --no-defaults keeps option files out; the database name goes last as the positional
    // argument.
    const QStringList client = {QStringLiteral("--no-defaults"),
                                QStringLiteral("--host=127.0.0.1"),
                                QStringLiteral("--port=%1").arg(parser.value("port")),
                                QStringLiteral("--user=root"),
                                QStringLiteral("--default-character-set=utf8mb4"),
                                parser.value("database")};
    const int runs = parser.value("runs").toInt();
    const int batchSize = parser.value("batch").toInt();
    // Holds batch.sql, which each client run overwrites.
    QTemporaryDir folder;

    // Every 97th asset, as a selection spread over the register.
    QList<TransferItem> items;
    // LIMIT caps the batch at batchSize. When fewer ids are multiples of 97, the batch is smaller,
    // and the report uses items.size().
    SqlQuery assets(
        QStringLiteral("SELECT zcbh, zcmc, sybm, cfdd, bgry FROM zcinfo WHERE id % 97 = 0 ORDER BY id "
                       "LIMIT ?"),
        {batchSize});
    assets.exec();
    while (assets.next())
        items.append({assets.text(0), assets.text(1), assets.text(2), assets.text(3), assets.text(4)});

    std::vector<double> batchMs;
    std::vector<double> clientMs;
    for (int run = 0; run < runs; ++run) {
        // Runs are two days apart, and the client takes the day after the batch: run 0 uses Jan 1
        // and Jan 2, run 1 uses Jan 3 and Jan 4. The two never share a date.
        const QDate day = QDate(2026, 1, 1).addDays(run * 2);
        QElapsedTimer timer;
        timer.start();
        // The timer already runs here, so proposing the number counts toward the batch's time.
        // When no number is proposed, an empty string is passed.
        const QString proposed = DocID_Add(TransferSave::Series(), day).value_or(QString());
        TransferSave::Saved saved;
        const TransactionResult result =
            RunInTransaction([&] { saved = TransferSave().transferBatch(items, input(day, run), proposed); });
        batchMs.push_back(MsSince(timer));
        // A transaction that commits but returns fewer ids than items also counts as a failure.
        if (!result.ok() || saved.ids.size() != items.size()) {
            out << "the batch failed: " << result.message.text << Qt::endl;
            return 1;
        }

        const QDate clientDay = day.addDays(1);
        // The client's number is always the first of its day, for example DB202601020001, a day
        // the batch never uses.
        const QString number =
            QStringLiteral("DB") + clientDay.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        clientMs.push_back(timeClientScript(client, clientScript(items, input(clientDay, run + 100), number),
                                            folder.filePath(QStringLiteral("batch.sql"))));
    }

    const double batch = Median(batchMs);
    const double viaClient = Median(clientMs);
    out << QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo")).toInt() << " assets, "
        << QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_db")).toInt() << " transfers stored\n"
        << "batch transfer of " << items.size() << " assets:                 " << qRound(batch) << " ms\n"
        << "the same statements by the mariadb client:    " << qRound(viaClient) << " ms\n"
        << "ratio " << QString::number(batch / viaClient, 'f', 2) << " (target: within 2)\n"
        << "  " << bench::RatioRounds(batchMs, clientMs) << Qt::endl;
    // Exit code 0 when the batch takes at most twice the client's time, 2 otherwise. For example,
    // 300 ms against 160 ms passes, since 300 <= 320.
    return batch <= 2 * viaClient ? 0 : 2;
}
