// Small pieces the benchmarks share: the median of the runs, elapsed milliseconds, and the
// connection to the test server's benchmark database.
#pragma once

#include "db.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace lumora::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// As root over loopback, the way scripts/testdb.sh sets the server up.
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

} // namespace lumora::bench
