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
                const bool opened = Db::open(TestDatabase::connectionParams(database), &error, connection);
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

} // namespace lumora::test
