// What the benchmarks of a seeded register share: the options naming the test server's
// database, opening it, and the median of the runs.
#pragma once

#include "db.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace lumora::bench {

// --port, --database and --runs, besides the benchmark's own options.
inline void AddDatabaseOptions(QCommandLineParser &parser)
{
    parser.addOptions({{"port", "database port", "port"},
                       {"database", "database name", "name", "lumora_bench"},
                       {"runs", "runs of each", "n", "3"}});
}

// Opens the program's connection on the database the options name; false after saying why.
inline bool OpenBenchDatabase(const QCommandLineParser &parser, QTextStream &out)
{
    DbParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = parser.value("port").toInt();
    params.user = QStringLiteral("root");
    params.database = parser.value("database");
    QString error;
    if (Db::open(params, &error))
        return true;
    out << "cannot open the database: " << error << Qt::endl;
    return false;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace lumora::bench
