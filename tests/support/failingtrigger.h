// A trigger that refuses writes to one table for the length of a scope. Tests use it to make
// one statement of a transaction fail (usually the last) and check that everything before it
// comes back. Works on the program's MariaDB connection and on the SQLite scratch file.
#pragma once

#include "db.h"

#include <QSqlDriver>
#include <QString>

namespace lumora::test {

enum class RefusedWrite { Insert, Update, Delete };

class FailingTrigger {
public:
    // condition: an SQL expression over NEW or OLD naming the rows to refuse (e.g.
    // "NEW.zcbh = 'Z4'"); empty refuses every row. message: the error the statement reports.
    FailingTrigger(const QString &table, RefusedWrite write, const QString &condition = {},
                   const QString &message = QStringLiteral("refused by test"),
                   const QSqlDatabase &db = Db::database())
        : m_name(QStringLiteral("test_refuses_%1").arg(++s_count)), m_connection(db.connectionName())
    {
        const QString event = write == RefusedWrite::Insert   ? QStringLiteral("INSERT")
                              : write == RefusedWrite::Update ? QStringLiteral("UPDATE")
                                                              : QStringLiteral("DELETE");
        QString quoted = message;
        quoted.replace(u'\'', QStringLiteral("''"));
        QString sql;
        if (db.driver()->dbmsType() == QSqlDriver::SQLite) {
            sql = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                      .arg(m_name, event, table,
                           condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, quoted);
        } else {
            const QString signal = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%1'").arg(quoted);
            sql = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4")
                      .arg(m_name, event, table,
                           condition.isEmpty()
                               ? signal
                               : QStringLiteral("IF %1 THEN %2; END IF").arg(condition, signal));
        }
        Execute(sql, {}, db);
    }
    ~FailingTrigger() { remove(); }
    FailingTrigger(const FailingTrigger &) = delete;
    FailingTrigger &operator=(const FailingTrigger &) = delete;

    // Lets writes through again before the scope ends. By connection name: a test may have
    // closed and opened the connection again in between.
    void remove()
    {
        if (m_removed)
            return;
        m_removed = true;
        try {
            Execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + m_name, {},
                    QSqlDatabase::database(m_connection));
        } catch (const DbError &) {
            // The fixture's reset empties the database anyway.
        }
    }

private:
    static inline int s_count = 0;
    QString m_name;
    QString m_connection;
    bool m_removed = false;
};

} // namespace lumora::test
