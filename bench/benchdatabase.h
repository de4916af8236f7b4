// What the benchmarks share: the options naming the test server's database, opening it, the
// median of the runs, elapsed milliseconds, and a statement timed in the mariadb client.
#pragma once

#include "db.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumora::bench {

// --port, --database and --runs, besides the benchmark's own options.
inline void AddDatabaseOptions(QCommandLineParser &parser)
{
    parser.addOptions({{"port", "database port", "port"},
                       {"database", "database name", "name", "lumora_bench"},
                       {"runs", "runs of each", "n", "3"}});
}

// Opens the program's connection as root over loopback, the way scripts/testdb.sh sets the
// server up; false after saying why.
inline bool OpenBenchDatabase(int port, const QString &database, QTextStream &out)
{
    DbParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = port;
    params.user = QStringLiteral("root");
    params.database = database;
    QString error;
    if (Db::open(params, &error))
        return true;
    out << "cannot open the database: " << error << Qt::endl;
    return false;
}

// The same on the database the options name.
inline bool OpenBenchDatabase(const QCommandLineParser &parser, QTextStream &out)
{
    return OpenBenchDatabase(parser.value("port").toInt(), parser.value("database"), out);
}

inline double MsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The mariadb client's arguments for the database the options name.
inline QStringList ClientArguments(const QCommandLineParser &parser)
{
    return {QStringLiteral("--no-defaults"),
            QStringLiteral("--host=127.0.0.1"),
            QStringLiteral("--port=") + parser.value("port"),
            QStringLiteral("--user=root"),
            QStringLiteral("--default-character-set=utf8mb4"),
            parser.value("database")};
}

// The middle of the runs (a std::vector or a QList of doubles).
template <typename Values> double Median(Values values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The ratio of each round (ours over the baseline, the two taken in turn within a round), then
// their min / median / max: "by round 1.21 1.35 1.18; min 1.18 / median 1.21 / max 1.35". A drift
// of the machine's speed during the run moves both sides of a round alike.
template <typename Values> QString RatioRounds(const Values &ours, const Values &baseline)
{
    std::vector<double> ratios;
    QStringList rounds;
    for (qsizetype i = 0; i < qsizetype(ours.size()) && i < qsizetype(baseline.size()); ++i) {
        const double ratio = baseline[i] > 0 ? ours[i] / baseline[i] : 0;
        ratios.push_back(ratio);
        rounds << QString::number(ratio, 'f', 2);
    }
    if (ratios.empty())
        return QStringLiteral("no rounds");
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return QStringLiteral("by round %1; min %2 / median %3 / max %4")
        .arg(rounds.join(u' '))
        .arg(*low, 0, 'f', 2)
        .arg(Median(ratios), 0, 'f', 2)
        .arg(*high, 0, 'f', 2);
}

// A statement with its bound values written in, as an operator would type it into the client.
inline QString LiteralSql(QString sql, const QVariantList &values)
{
    for (const QVariant &value : values) {
        QString text = value.toString();
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        sql.replace(sql.indexOf(u'?'), 1, u'\'' + text + u'\'');
    }
    return sql;
}

// The baseline of a read: the mariadb client runs the statement in batch mode into a file.
// Milliseconds from start to exit; a failure ends the benchmark.
inline double TimeClientQuery(const QStringList &clientArguments, const QString &sql, const QString &file,
                              QTextStream &out)
{
    QProcess client;
    client.setStandardOutputFile(file);
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("mariadb"),
                 clientArguments + QStringList{QStringLiteral("--batch"), QStringLiteral("-e"), sql});
    if (!client.waitForFinished(600000) || client.exitCode() != 0) {
        out << "mariadb failed: " << client.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    return MsSince(clock);
}

// The baseline of an import: the mariadb client loads a file by the LOAD DATA LOCAL INFILE
// statement given. Milliseconds from start to exit; a failure ends the benchmark.
inline double TimeLoadData(int port, const QString &database, const QString &statement, QTextStream &out)
{
    QElapsedTimer timer;
    timer.start();
    QProcess client;
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--local-infile=1"),
                  QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port),
                  QStringLiteral("--user=root"), QStringLiteral("--default-character-set=utf8mb4"), database,
                  QStringLiteral("-e"), statement});
    client.waitForFinished(-1);
    const double ms = MsSince(timer);
    if (client.exitCode() != 0) {
        out << "LOAD DATA failed: " << client.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    return ms;
}

} // namespace lumora::bench
