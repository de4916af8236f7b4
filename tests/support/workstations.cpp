#include "workstations.h"

#include "db.h"
#include "testdatabase.h"

#include <QSqlError>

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
    db.transaction();
    try {
        const QString done = work();
        return db.commit() ? done : db.lastError().text();
    } catch (const CheckFailed &refused) {
        db.rollback();
        return refused.message().text;
    } catch (const std::exception &failure) {
        db.rollback();
        return QString::fromUtf8(failure.what());
    }
}

} // namespace lumora::test
