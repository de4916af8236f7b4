// The program's connection to the shared database and bound statements over it.
#pragma once

#include "messagekind.h"
#include "money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace lumora {

// Where and as whom a program connects to the shared database.
struct DbParams {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3309;
    QString user;
    QString password;
    QString database; // empty: the configured database name

    // This machine's database as the local account, without a password.
    static DbParams Local();
    // The database on another machine as the remote account.
    static DbParams Remote(const QString &host);

    bool operator==(const DbParams &) const = default;
};

// A failed statement; what() and message() carry the driver's text, serverCode() the
// server's error number (0 when the failure did not come from the server).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int serverCode = 0);
    // The driver's text and the server's number of a failed call.
    explicit DbError(const QSqlError &error);
    QString message() const { return m_message; }
    int serverCode() const { return m_serverCode; }
    // A unique key already holds the value (ER_DUP_ENTRY).
    bool isDuplicateKey() const { return m_serverCode == 1062; }
    // Another connection held the row longer than innodb_lock_wait_timeout (ER_LOCK_WAIT_TIMEOUT).
    bool isLockTimeout() const { return m_serverCode == 1205; }

private:
    QString m_message;
    int m_serverCode = 0;
};

// A test inside a transaction's work that refuses it (a duplicate found, too few in stock).
class CheckFailed : public std::runtime_error {
public:
    explicit CheckFailed(MessageText message);
    CheckFailed(const QString &caption, const QString &text, MessageIcon icon = MessageIcon::Information);
    const MessageText &message() const { return m_message; }

private:
    MessageText m_message;
};

namespace Db {

inline const QString kDefaultConnection = QStringLiteral("lumora");

// Opens (or reopens) the named connection with the options every connection needs:
// DECIMAL as text, UPDATE counting matched rows, a short connect time-out, utf8mb4.
bool open(const DbParams &params, QString *error = nullptr,
          const QString &connectionName = kDefaultConnection);
void close(const QString &connectionName = kDefaultConnection);
QSqlDatabase database(const QString &connectionName = kDefaultConnection);
bool isOpen(const QString &connectionName = kDefaultConnection);

// Escapes "\", "%" and "_" so that the text matches itself inside a LIKE pattern.
QString LikeEscape(const QString &text);
// "%" + escaped text + "%".
QString LikeContains(const QString &text);
// escaped text + "%".
QString LikeStartsWith(const QString &text);
// Ids as one JSON array ("[3,1,2]"), bound as one value that JSON_TABLE turns into rows: one
// statement for any number of ids.
QString JsonIdArray(const QList<qint64> &ids);

} // namespace Db

// A prepared statement with positional values; every failure throws DbError.
class SqlQuery {
public:
    explicit SqlQuery(const QString &sql, const QSqlDatabase &db = Db::database());
    SqlQuery(const QString &sql, std::initializer_list<QVariant> values,
             const QSqlDatabase &db = Db::database());

    SqlQuery &bind(const QVariant &value);
    SqlQuery &bind(const Money &value) { return bind(QVariant(value.toSqlText())); }
    SqlQuery &bind(const QString &value) { return bind(QVariant(value)); }
    SqlQuery &bind(const char *value) { return bind(QVariant(QString::fromUtf8(value))); }
    SqlQuery &bind(int value) { return bind(QVariant(value)); }

    SqlQuery &exec();
    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }
    QVariant value(const QString &column) const { return m_query.value(column); }
    QString text(int column) const { return m_query.value(column).toString(); }
    int integer(int column) const { return m_query.value(column).toInt(); }
    // A stored amount Money cannot hold throws DbError with its own message.
    Money money(int column) const;
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QVariant lastInsertId() const { return m_query.lastInsertId(); }
    QSqlQuery &raw() { return m_query; }

private:
    QSqlQuery m_query;
    QString m_sql;
};

// A stored amount; a value Money cannot hold throws DbError (Money::storedOutOfRangeText).
Money StoredMoney(const QVariant &value);

// Runs a statement; returns the rows it matched.
int Execute(const QString &sql, std::initializer_list<QVariant> values = {},
            const QSqlDatabase &db = Db::database());
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant QueryValue(const QString &sql, std::initializer_list<QVariant> values = {},
                    const QSqlDatabase &db = Db::database());
// An edit or delete of one identified row: matching nothing is a failure.
void ExecuteOneRow(const QString &sql, std::initializer_list<QVariant> values,
                   const QSqlDatabase &db = Db::database());

struct TransactionResult {
    enum class Status { Committed, CheckFailed, Error };
    Status status = Status::Committed;
    MessageText message; // for CheckFailed: the work's own message; for Error: the error text
    bool ok() const { return status == Status::Committed; }
};

// Runs work in one transaction; a call inside a running work joins it, only the outermost commits. A failure
// (CheckFailed, DbError, any std::exception) at any depth rolls all back; the outermost call returns it.
// A work stopped by another workstation's transaction runs again from its start (transactionconflicts.h), so
// each run must do what one clean run does: it makes all it changes inside itself or resets it at its start
// (a cursor, a counter, a guard; what it hands out is assigned, never added to), and it shows, emits, writes
// to a socket or file, or runs the event loop only after the commit (tests: conflictinjection.h).
TransactionResult RunInTransaction(const std::function<void()> &work,
                                   const QSqlDatabase &db = Db::database());

// For a step that must never run on its own (a number claim) and found the connection outside a
// transaction. Inside a running work the server has ended the work's transaction meanwhile (a
// cluster node does so without a failed statement): throws DbError as a conflict, so the work
// starts again. Outside any work: throws std::logic_error naming user.
[[noreturn]] void TransactionMissing(const QSqlDatabase &db, const char *user);

} // namespace lumora
