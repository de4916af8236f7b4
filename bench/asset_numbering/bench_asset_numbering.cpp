// bench_asset_numbering: on a register of many assets, the time of one automatic number proposal
// against the bare newest-asset statement, and the card's batch add of 1,000 assets against the
// same 1,000 INSERTs run by the mariadb client in one transaction.
//
//   bench_asset_numbering --port <p> [--host 127.0.0.1] [--user root] [--database lumora_bench_numbering]
//                         [--rows 100000] [--batch 1000] [--runs 5] [--seed]
// The database must hold the schema and the delivered rows; --seed first replaces its assets.
// The database password, when the account has one, is read from LUMORA_BENCH_DB_PASSWORD.
#include "assetcardsave.h"
#include "assetnumbering.h"
#include "assetrepository.h"
#include "benchdatabase.h"
#include "db.h"
#include "lumoraconfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>

using namespace lumora;

namespace {

// Shared stdout for the report and for fail; Qt::endl flushes each line.
QTextStream out(stdout);

// Prints the text and ends the process with code 1 from any depth, so the callers never go on
// after a failed step.
[[noreturn]] void fail(const QString &text)
{
    out << text << Qt::endl;
    std::exit(1);
}

// Numbers GDZC0000001 .. in id order, written by the server itself from a sequence.
void seed(int rows)
{
    // Replaces all assets in one transaction. The server generates the rows from the seq_1_to_N
    // table of MariaDB's sequence engine: seq = 42 gives GDZC0000042.
    const TransactionResult result = RunInTransaction([&] {
        Execute(QStringLiteral("DELETE FROM zcinfo"));
        Execute(QStringLiteral(
                    "INSERT INTO zcinfo (zcbh, zcmc, zcfl, sybm, cfdd, bgry, gzrq, zcsl, dj, yz, jz, djrq)"
                    " SELECT CONCAT('GDZC', LPAD(seq, 7, '0')), '台式电脑', '01.电子设备', '部门01',"
                    " '一号楼', '张三', '2024-01-01', 1, 4999, 4999, 4999, '2024-01-02'"
                    " FROM seq_1_to_%1")
                    .arg(rows));
    });
    if (!result.ok())
        fail(QStringLiteral("seeding failed: ") + result.message.text);
    // Runs after the commit and sets the numbering parts in baseset to the prefix GDZC, a
    // seven-zero middle and an empty last part, the same shape as the seeded numbers.
    Execute(QStringLiteral("UPDATE baseset SET zcid_first = 'GDZC', zcid_mid = '0000000', zcid_last = ''"));
}

AssetRecord cardRecord()
{
    AssetRecord record;
    record.zcmc = QStringLiteral("笔记本电脑");
    record.ggxh = QStringLiteral("X1 Carbon");
    record.zcfl = QStringLiteral("01.电子设备");
    record.sybm = QStringLiteral("行政部/信息科");
    record.cfdd = QStringLiteral("二楼机房");
    record.bgry = QStringLiteral("李四");
    record.gzrq = QStringLiteral("2026-03-01");
    record.zcsl = 1;
    // Dereferences the parse result directly, so the literal must parse; the original value and
    // the net value are set equal to the unit price.
    record.dj = *Money::parse(QStringLiteral("8999.5"));
    record.yz = record.dj;
    record.jz = record.dj;
    record.zjff = QStringLiteral("平均年限法");
    record.yjsynx = 5;
    record.bz = QStringLiteral("批量采购");
    record.djrq = QStringLiteral("2026-03-02");
    record.djr = QStringLiteral("系统管理员");
    return record;
}

// Integers are written bare and Money through toSqlText. Any other kind is quoted, with
// backslashes doubled before quotes are escaped, so O'Brien becomes 'O\'Brien'. In the other
// order, the backslash added for the quote would be doubled too.
QString sqlText(const QVariant &value, AssetColumnKind kind)
{
    if (kind == AssetColumnKind::Integer)
        return value.toString();
    if (kind == AssetColumnKind::Money)
        return value.value<Money>().toSqlText();
    QString text = value.toString();
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
}

// The same rows as the batch add, as INSERT statements of all 41 columns in one transaction.
QByteArray clientScript(const AssetRecord &first, const QStringList &numbers)
{
    QByteArray script = "BEGIN;\n";
    // A single copy is reused, and only zcbh changes from one row to the next, so every INSERT has
    // the same values apart from its number.
    AssetRecord record = first;
    for (const QString &number : numbers) {
        record.zcbh = number;
        QStringList values;
        for (const QString &column : AssetRecord::Columns())
            values << sqlText(record.value(column), AssetRecord::Kind(column));
        script += (QStringLiteral("INSERT INTO zcinfo (") + AssetRecord::Columns().join(u',') +
                   QStringLiteral(") VALUES (") + values.join(u',') + QStringLiteral(");\n"))
                      .toUtf8();
    }
    // The whole script runs in one client session as one transaction, like the card's batch add.
    return script + "COMMIT;\n";
}

void removeNumbers(const QStringList &numbers)
{
    // numbers must not be empty. The delete works on the text range from first to last, so it
    // relies on the numbers being ascending and of equal width, as GDZC0100001..GDZC0101000 are;
    // any other asset whose number falls inside that range goes too.
    const QString last = numbers.last();
    Execute(QStringLiteral("DELETE FROM zcinfo WHERE zcbh >= ? AND zcbh <= ?"), {numbers.first(), last});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption host("host", "Database host.", "host", "127.0.0.1");
    const QCommandLineOption port("port", "Database port.", "port");
    const QCommandLineOption user("user", "Database account.", "user", "root");
    const QCommandLineOption database("database", "Database name.", "name", "lumora_bench_numbering");
    const QCommandLineOption rows("rows", "Assets in the register.", "n", "100000");
    const QCommandLineOption batch("batch", "Assets of the batch add.", "n", "1000");
    const QCommandLineOption runs("runs", "Runs of each measurement.", "n", "5");
    const QCommandLineOption seedOption("seed", "Replace the assets with generated ones first.");
    parser.addOptions({host, port, user, database, rows, batch, runs, seedOption});
    parser.process(app);
    // The port has no default, unlike the other options.
    if (!parser.isSet(port))
        fail(QStringLiteral("--port is required"));

    DbParams params;
    params.host = parser.value(host);
    params.port = parser.value(port).toInt();
    params.user = parser.value(user);
    // The variable is empty when it is unset; the client later receives it only through MYSQL_PWD.
    params.password = qEnvironmentVariable("LUMORA_BENCH_DB_PASSWORD");
    params.database = parser.value(database);
    // The chosen name is also handed to LumoraConfig, before the connection opens.
    LumoraConfig::overrideDatabaseName(params.database);
    QString error;
    if (!Db::open(params, &error))
        fail(QStringLiteral("cannot connect: ") + error);

    const int rowCount = parser.value(rows).toInt();
    const int batchSize = parser.value(batch).toInt();
    // At least one run, so each median has a value: --runs 0 gives 1.
    const int runCount = std::max(1, parser.value(runs).toInt());
    if (parser.isSet(seedOption))
        seed(rowCount);
    out << "register: " << QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo")).toInt() << " assets"
        << Qt::endl;

    // One proposal: the settings row and the newest asset, as the card asks on every clearing.
    constexpr int kProposals = 200;
    QList<double> proposal;
    QList<double> bare;
    QList<double> whole;
    for (int run = 0; run < runCount; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kProposals; ++i) {
            // An empty proposal ends the benchmark, because the batch below needs a first number.
            if (!ProposeAssetNumber())
                fail(QStringLiteral("no proposal"));
        }
        // Nanoseconds to microseconds per proposal: 40,000,000 ns over 200 proposals is 200 µs.
        proposal << timer.nsecsElapsed() / 1000.0 / kProposals;
        timer.restart();
        for (int i = 0; i < kProposals; ++i)
            AssetRepository().newestNumber();
        bare << timer.nsecsElapsed() / 1000.0 / kProposals;
        // The newest asset read by walking the numbers newest first without a limit.
        timer.restart();
        // Only the first row is fetched, and it is timed once per run in µs; the report divides
        // that by 1000 to print ms.
        SqlQuery all(QStringLiteral("SELECT zcbh FROM zcinfo ORDER BY id DESC"));
        all.exec();
        all.next();
        whole << timer.nsecsElapsed() / 1000.0;
    }
    out << "proposal (ZCID_Add with its two reads): " << bench::Median(proposal) << " µs" << Qt::endl;
    out << "  bare newest-asset statement (LIMIT 1):   " << bench::Median(bare) << " µs" << Qt::endl;
    // The ratio of the two medians, not the median of the per-run ratios.
    out << "  ratio proposal / bare:                   " << bench::Median(proposal) / bench::Median(bare)
        << Qt::endl;
    out << "  unlimited newest-first read, for scale:  " << bench::Median(whole) / 1000.0 << " ms"
        << Qt::endl;

    // The batch add against the mariadb client running the same INSERTs, in turn.
    const AssetRecord first = [&] {
        AssetRecord record = cardRecord();
        // The proposed number is read before any batch has been added, so it is the one after the
        // current newest asset.
        record.zcbh = *ProposeAssetNumber();
        return record;
    }();
    QStringList numbers{first.zcbh};
    const AssetNumberFormat format = LoadAssetNumberFormat();
    // ZCID_Add is called once per number, each call building on the last one: this gives the
    // script's numbers and the range that removeNumbers deletes.
    while (numbers.size() < batchSize)
        numbers << *ZCID_Add(format, numbers.last());
    QTemporaryFile script;
    if (!script.open())
        fail(QStringLiteral("cannot write the client script"));
    script.write(clientScript(first, numbers));
    // The flush puts every byte on disk before the client reads the file by name.
    script.flush();
    // --no-defaults stops the client from reading option files, so only these settings apply.
    const QStringList clientArguments = {QStringLiteral("--no-defaults"),
                                         QStringLiteral("--host=") + params.host,
                                         QStringLiteral("--port=") + QString::number(params.port),
                                         QStringLiteral("--user=") + params.user,
                                         QStringLiteral("--default-character-set=utf8mb4"),
                                         params.database};

    QList<double> card;
    QList<double> client;
    QList<double> ratios;
    for (int run = 0; run < runCount; ++run) {
        QElapsedTimer timer;
        timer.start();
        AssetCardSave save;
        // A fresh AssetCardSave for each run. The time includes the commit of RunInTransaction.
        const TransactionResult result = RunInTransaction([&] { save.addBatch(first, batchSize); });
        const double cardMs = timer.nsecsElapsed() / 1e6;
        if (!result.ok())
            fail(QStringLiteral("batch add failed: ") + result.message.text);
        // The batch is removed again so the client inserts the same numbers into a register of the
        // same size.
        removeNumbers(numbers);

        QProcess mariadb;
        mariadb.setStandardInputFile(script.fileName());
        if (!params.password.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MYSQL_PWD"), params.password);
            mariadb.setProcessEnvironment(environment);
        }
        timer.restart();
        mariadb.start(QStringLiteral("mariadb"), clientArguments);
        // Waits up to ten minutes. A timeout or a non-zero exit code stops everything and prints
        // the client's stderr.
        if (!mariadb.waitForFinished(600000) || mariadb.exitCode() != 0)
            fail(QStringLiteral("mariadb client failed: ") +
                 QString::fromUtf8(mariadb.readAllStandardError()));
        const double clientMs = timer.nsecsElapsed() / 1e6;
        removeNumbers(numbers);

        card << cardMs;
        client << clientMs;
        ratios << cardMs / clientMs;
    }
    out << "batch add of " << batchSize << " (card save, one transaction): " << bench::Median(card) << " ms"
        << Qt::endl;
    out << "  same INSERTs by the mariadb client, one transaction: " << bench::Median(client) << " ms"
        << Qt::endl;
    out << "  ratio card / client (median of pairs):             " << bench::Median(ratios) << Qt::endl;
    out << "  " << bench::RatioRounds(card, client) << Qt::endl;
    return 0;
}
