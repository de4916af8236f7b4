/*
 * Creates the txprobe table through the default connection and opens a second connection,
 * "observer", cloned from it, so committedRows() counts only what another session can see.
 * create() must come before the other calls; close() removes the named connection, so create() can
 * run again.
 */
#include "transactionprobe.h"

#include "db.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lumora::test {

namespace {
const QString kObserver = QStringLiteral("observer");
} // namespace

bool TransactionProbe::create(QString *error)
{
    try {
        // IF NOT EXISTS lets create() run on a database that already has the table; InnoDB gives
        // the table transactions.
        Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS txprobe (id INT AUTO_INCREMENT PRIMARY KEY, "
                               "name VARCHAR(40) NOT NULL DEFAULT '', UNIQUE KEY (name)) ENGINE=InnoDB"));
    } catch (const DbError &failure) {
        *error = failure.message();
        return false;
    }
    m_observer = QSqlDatabase::cloneDatabase(Db::database(), kObserver);
    if (!m_observer.open()) {
        *error = m_observer.lastError().text();
        return false;
    }
    return true;
}

void TransactionProbe::clear()
{
    Execute(QStringLiteral("DELETE FROM txprobe"));
}

int TransactionProbe::committedRows() const
{
    QSqlQuery query(m_observer);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM txprobe")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void TransactionProbe::close()
{
    m_observer.close();
    // The handle is dropped before removeDatabase, since Qt warns when a connection is removed
    // while a handle to it is still held.
    m_observer = QSqlDatabase();
    QSqlDatabase::removeDatabase(kObserver);
}

} // namespace lumora::test
