// bench_disposal, on 100,000 assets and 100,000 archived cards: the batch disposal of 1,000
// assets against the same statements, their values written in, as one transaction run by the
// mariadb client.
//   bench_disposal --port <port> --database <name> [--runs 3] [--batch 1000]
#include "assetdisposal.h"
#include "benchdatabase.h"
#include "db.h"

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
using bench::LiteralSql;
using bench::Median;
using bench::MsSince;

namespace {

QTextStream out(stdout);

// The disposal day, given to the input and to DocID_Add; the client script writes the same day as
// a literal in its zc_ql INSERT, so both sides store the same date.
const QDate kDay(2026, 12, 15);

// The next count assets of the register by id.
QList<AssetRecord> TakeCards(int count)
{
    QList<AssetRecord> cards;
    // Lowest ids first, capped at count. Each run deletes the cards it disposes from zcinfo, so
    // the next call returns the following ids. That is how the client script gets a batch distinct
    // from the one just disposed.
    SqlQuery ids(QStringLiteral("SELECT id FROM zcinfo ORDER BY id LIMIT ?"), {count});
    ids.exec();
    AssetRepository repository;
    while (ids.next())
        cards << *repository.read(ids.value(0).toLongLong());
    return cards;
}

// Money columns become their SQL text through Money::toSqlText; every other kind falls back to
// QVariant::toString. LiteralSql then writes the result in place of a "?".
QString Literal(const AssetRecord &card, const QString &column)
{
    const QVariant value = card.value(column);
    if (AssetRecord::Kind(column) == AssetColumnKind::Money)
        return value.value<Money>().toSqlText();
    return value.toString();
}

// The statements AssetDisposal::disposeBatch runs for these cards, values written in.
QString ClientScript(const QList<AssetRecord> &cards, const QString &number)
{
    const QStringList &columns = AssetRecord::Columns();
    QStringList script{QStringLiteral("START TRANSACTION;")};
    // At most 500 numbers go into each IN list. With 1,000 cards this emits two locking SELECTs,
    // for cards 0–499 and 500–999; mid clamps the last chunk when the count is not a multiple of
    // 500.
    for (qsizetype first = 0; first < cards.size(); first += 500) {
        QStringList numbers;
        for (const AssetRecord &card : cards.mid(first, 500))
            numbers << LiteralSql(QStringLiteral("?"), {card.zcbh});
        script << QStringLiteral("SELECT id FROM zcinfo WHERE zcbh IN (%1) ORDER BY zcbh FOR UPDATE;")
                      .arg(numbers.join(u','));
    }
    QStringList ids;
    // For each card there are two statements: the lookup by number and name, then the lock of its
    // full row by id.
    for (const AssetRecord &card : cards) {
        script << LiteralSql(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ? AND zcmc = ? FOR UPDATE;"),
                             {card.zcbh, card.zcmc});
        script << QStringLiteral("SELECT id, %1 FROM zcinfo WHERE id = %2 FOR UPDATE;")
                      .arg(columns.join(QStringLiteral(", ")))
                      .arg(card.id);
        ids << QString::number(card.id);
    }
    // One query checks the whole batch. JSON_TABLE turns the id list into rows numbered by
    // position. The EXISTS on zc_jc, with ORDER BY pos LIMIT 1, returns the first card in batch
    // order that has a lend row, if there is one.
    script
        << QStringLiteral(
               "SELECT s.id FROM JSON_TABLE('[%1]', '$[*]' COLUMNS (pos FOR ORDINALITY, id BIGINT PATH '$')) "
               "AS s JOIN zcinfo ON zcinfo.id = s.id WHERE EXISTS (SELECT 1 FROM zc_jc WHERE zc_jc.zcbh = "
               "zcinfo.zcbh) ORDER BY s.pos LIMIT 1;")
               .arg(ids.join(u','));
    // The series row is locked before the count of zc_ql rows already carrying the number, so no
    // other transaction can take the same number in between.
    script << QStringLiteral(
        "SELECT series FROM number_series_lock WHERE series = 'document.QL' FOR UPDATE;");
    script << LiteralSql(QStringLiteral("SELECT COUNT(*) FROM zc_ql WHERE ql_id = ? LOCK IN SHARE MODE;"),
                         {number});
    // One "?" per column, comma-joined; three columns give "?,?,?". LiteralSql then fills them
    // with a card's values in the order of Columns().
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u',');
    for (const AssetRecord &card : cards) {
        QVariantList values;
        for (const QString &column : columns)
            values << Literal(card, column);
        script << LiteralSql(QStringLiteral("INSERT INTO qlzcinfo (%1) VALUES (%2);")
                                 .arg(columns.join(QStringLiteral(", ")), marks),
                             values);
        // LAST_INSERT_ID() ties each zc_ql row to the qlzcinfo row inserted just before it. This
        // INSERT must therefore directly follow the archive INSERT of the same card.
        script << LiteralSql(
            QStringLiteral("INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, "
                           "qlzcinfo_id) VALUES (?, '2026-12-15', '报废', '李四', '', '', ?, "
                           "LAST_INSERT_ID());"),
            {card.zcbh, number});
        // The card is removed from the register only after its archive and disposal rows exist,
        // all inside the one transaction.
        script << QStringLiteral("DELETE FROM zcinfo WHERE id = %1;").arg(card.id);
    }
    script << QStringLiteral("COMMIT;");
    return script.join(u'\n');
}

// The baseline: the mariadb client runs the script from a file (far longer than one argument may
// be). Milliseconds from start to exit, the client's start and connection included.
double TimeClientScript(const QStringList &clientArguments, const QString &script, const QString &folder)
{
    // A failure to open or write the file exits with status 1 before any timing starts.
    const QString scriptFile = folder + QStringLiteral("/client.sql");
    QFile file(scriptFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
        std::exit(1);
    file.close();
    QProcess client;
    client.setStandardInputFile(scriptFile);
    // The client's result rows go to client.tsv, so writing them counts in its time but nothing
    // reaches the console.
    client.setStandardOutputFile(folder + QStringLiteral("/client.tsv"));
    QElapsedTimer clock;
    clock.start();
    // --batch gives tab-separated output without table borders, the form the .tsv file takes.
    client.start(QStringLiteral("mariadb"), clientArguments + QStringList{QStringLiteral("--batch")});
    // The client gets 600,000 ms, ten minutes. A timeout or a nonzero exit prints its stderr and
    // ends the process with status 1.
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        out << "mariadb failed: " << client.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    return MsSince(clock);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"batch", "assets in the batch disposal", "n", "1000"});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int runs = parser.value("runs").toInt();
    const int batch = parser.value("batch").toInt();
    // --no-defaults keeps option files from changing the connection. The client connects over TCP
    // to the local server on the given port. utf8mb4 carries the script's non-ASCII literals
    // intact. The database is the last, positional argument.
    const QStringList client{QStringLiteral("--no-defaults"),
                             QStringLiteral("--host=127.0.0.1"),
                             QStringLiteral("--port=") + parser.value("port"),
                             QStringLiteral("--user=root"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             parser.value("database")};
    // The temporary folder holds client.sql and client.tsv and is removed when it goes out of
    // scope at exit.
    QTemporaryDir folder;
    DisposalInput input;
    input.qlrq = kDay;
    input.qlfs = QStringLiteral("报废");
    input.qlr = QStringLiteral("李四");

    std::vector<double> oursMs, clientMs;
    // Each run disposes two different batches: first through AssetDisposal, then through the
    // client with the next cards.
    for (int run = 0; run < runs; ++run) {
        QList<DisposalItem> items;
        for (const AssetRecord &card : TakeCards(batch))
            items << DisposalItem{card.zcbh, card.zcmc};
        QElapsedTimer timer;
        timer.start();
        // The timed part covers the number proposal and the whole transaction. If DocID_Add yields
        // nothing, an empty QString is passed on.
        const TransactionResult result = RunInTransaction([&] {
            AssetDisposal().disposeBatch(items, input,
                                         DocID_Add(AssetDisposal::Series(), kDay).value_or(QString()));
        });
        oursMs.push_back(MsSince(timer));
        // The time is already recorded, but a failed transaction ends the program with status 1
        // before the client side runs.
        if (!result.ok()) {
            out << "batch disposal failed: " << result.message.text << Qt::endl;
            return 1;
        }
        // The document number is a fixed prefix plus the run index padded to two digits, so run 3
        // appends "03". Each run's number is distinct, which keeps the zc_ql count check from
        // seeing an earlier run's rows.
        const QString script = ClientScript(
            TakeCards(batch), QStringLiteral("QL2026121550%1").arg(run, 2, 10, QLatin1Char(u'0')));
        clientMs.push_back(TimeClientScript(client, script, folder.path()));
    }
    const double ours = Median(oursMs);
    const double base = Median(clientMs);
    out << QStringLiteral("batch disposal of %1: %2 ms, mariadb client %3 ms, ratio %4 (target 2)\n  %5\n")
               .arg(batch)
               .arg(ours, 0, 'f', 1)
               .arg(base, 0, 'f', 1)
               .arg(ours / base, 0, 'f', 2)
               .arg(bench::RatioRounds(oursMs, clientMs));
    // The totals are printed after all runs; between them the runs disposed two batches each.
    out << QStringLiteral("register %1 assets, archive %2 cards\n")
               .arg(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo")).toInt())
               .arg(QueryValue(QStringLiteral("SELECT COUNT(*) FROM qlzcinfo")).toInt());
    // Exit status 0 means the median is within twice the client's; 2 means it is not; 1 is kept
    // for failures. For example, 300 ms against 200 ms gives ratio 1.50 and exit 0.
    return ours / base <= 2.0 ? 0 : 2;
}
