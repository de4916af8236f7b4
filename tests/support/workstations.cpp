#include "workstations.h"

#include "db.h"
#include "testdatabase.h"

#include <latch>
#include <thread>
#include <vector>

namespace lumora::test {

QStringList RunAsWorkstations(const QString &database, const QList<std::function<QString(QSqlDatabase)>> &works)
{
    QStringList outcomes(works.size());
    std::latch ready(works.size());
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < works.size(); ++i) {
        threads.emplace_back([&, i] {
            const QString connection = QStringLiteral("workstation-%1").arg(i);
            {
                QString error;
                const bool opened = Db::open(TestDatabase::workstationParams(database, int(i)), &error, connection);
                ready.arrive_and_wait();
                outcomes[i] = opened ? works[i](Db::database(connection)) : error;
                Db::close(connection);
            }
            QSqlDatabase::removeDatabase(connection);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return outcomes;
}

QString CommitOrRefusal(QSqlDatabase db, const std::function<QString()> &work)
{
    // As a window saves: a work another transaction stopped (a lock wait, a deadlock, a cluster
    // node's conflicting commit) runs again from its start.
    QString done;
    const TransactionResult result = RunInTransaction([&] { done = work(); }, db);
    return result.ok() ? done : result.message.text;
}

} // namespace lumora::test
