#include "db.h"

#include "conflictinjection.h"
#include "dbsession.h"
#include "lumoraconfig.h"
#include "transactionconflicts.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace lumora {

DbParams DbParams::Local()
{
    const LumoraConfig &config = LumoraConfig::instance();
    DbParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = config.databasePort;
    params.user = config.localAccount;
    params.database = config.databaseName;
    return params;
}

DbParams DbParams::Remote(const QString &host)
{
    const LumoraConfig &config = LumoraConfig::instance();
    DbParams params;
    params.host = host;
    params.port = config.databasePort;
    params.user = config.remoteAccount;
    params.password = config.remotePassword;
    params.database = config.databaseName;
    return params;
}

DbError::DbError(const QString &message, int serverCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_serverCode(serverCode)
{
}

// The MariaDB driver gives the server's error number as text; other failures leave it empty.
DbError::DbError(const QSqlError &error) : DbError(error.text(), error.nativeErrorCode().toInt()) {}

CheckFailed::CheckFailed(MessageText message)
    : std::runtime_error(message.text.toStdString()), m_message(std::move(message))
{
}

CheckFailed::CheckFailed(const QString &caption, const QString &text, MessageIcon icon)
    : CheckFailed(MessageText{caption, text, icon})
{
}

namespace {

// The connections' bookkeeping below is shared by the connections of every thread (tests run
// workstations side by side); each connection is used by one thread only.
std::mutex &bookkeeping()
{
    static std::mutex mutex;
    return mutex;
}

// Connections closed because the server went away: opened again at their next statement,
// unlike a connection the program closed itself.
std::set<QString> &lostConnectionNames()
{
    static std::set<QString> names;
    return names;
}

void setLost(const QString &connectionName, bool lost)
{
    const std::lock_guard guard(bookkeeping());
    if (lost)
        lostConnectionNames().insert(connectionName);
    else
        lostConnectionNames().erase(connectionName);
}

bool lostNamed(const QString &connectionName)
{
    const std::lock_guard guard(bookkeeping());
    return lostConnectionNames().count(connectionName) > 0;
}

} // namespace

namespace Db {

bool prepareSession(QSqlDatabase &db, QString *error)
{
    // Text of every language, rare characters of names included, travels as utf8mb4; bound
    // texts take the columns' collation, else comparing them with a column is refused.
    QSqlQuery names(db);
    if (names.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci")))
        return true;
    if (error)
        *error = names.lastError().text();
    return false;
}

bool open(const DbParams &params, QString *error, const QString &connectionName)
{
    setLost(connectionName, false);
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    // A host that is a path is the Unix socket of a server on this machine.
    const bool socket = params.host.startsWith(u'/');
    db.setHostName(socket ? QStringLiteral("localhost") : params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database.isEmpty() ? LumoraConfig::instance().databaseName : params.database);
    QString options = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=5");
    if (socket)
        options += QStringLiteral(";UNIX_SOCKET=") + params.host;
    db.setConnectOptions(options);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!prepareSession(db, error)) {
        db.close();
        return false;
    }
    return true;
}

void close(const QString &connectionName)
{
    setLost(connectionName, false);
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase::database(connectionName, false).close();
}

QSqlDatabase database(const QString &connectionName)
{
    return QSqlDatabase::database(connectionName, false);
}

bool isOpen(const QString &connectionName)
{
    // A lost connection counts as open: its next statement opens it again.
    return QSqlDatabase::contains(connectionName) &&
           (database(connectionName).isOpen() || lostNamed(connectionName));
}

QString LikeEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString LikeContains(const QString &text)
{
    return u'%' + LikeEscape(text) + u'%';
}

QString LikeStartsWith(const QString &text)
{
    return LikeEscape(text) + u'%';
}

QString JsonIdArray(const QList<qint64> &ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids)
        numbers << QString::number(id);
    return u'[' + numbers.join(u',') + u']';
}

} // namespace Db

namespace {

// The server went away (restarted, killed) or dropped this connection.
bool connectionLost(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == u"2006" || code == u"2013" || code == u"4031";
}

bool insideTransaction(const QSqlDatabase &db);

// Opens the connection again with its own parameters; inside a transaction the work is lost
// anyway and fails as it is.
bool reconnect(const QSqlDatabase &db)
{
    if (insideTransaction(db))
        return false;
    QSqlDatabase connection = db;
    connection.close();
    if (connection.open() && Db::prepareSession(connection)) {
        setLost(connection.connectionName(), false);
        return true;
    }
    connection.close();
    setLost(connection.connectionName(), true);
    return false;
}

// Closed because the server went away (not by the program itself).
bool isLost(const QSqlDatabase &db)
{
    return lostNamed(db.connectionName());
}

// The failed statement that ended the running transaction of the query's connection, if one did.
std::optional<DbError> failureOfTransaction(const QSqlQuery &query);
// Records a statement of the running transaction of the query's connection as failed (outside
// one: nothing).
void noteFailedStatement(const QSqlQuery &query, const DbError &error);

// Fails the statement about to be sent when an injected conflict is due there (conflictinjection.h).
void meetInjectedConflict(const QSqlDriver *driver);

// The program's connection a query runs on.
QSqlDatabase connectionOf(const QSqlQuery &query)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driver() == query.driver())
            return db;
    }
    return {};
}

// A statement that only reads may be sent again; a change is never repeated blindly.
bool onlyReads(const QString &sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == u"SELECT" || head == u"SHOW" || head == u"WITH";
}

} // namespace

SqlQuery::SqlQuery(const QString &sql, const QSqlDatabase &db) : m_query(db), m_sql(sql)
{
    if (!db.isOpen()) {
        if (!isLost(db) || !reconnect(db))
            throw DbError(QStringLiteral("数据库没有连接。"));
        m_query = QSqlQuery(db);
    }
    if (const std::optional<DbError> failed = failureOfTransaction(m_query))
        throw *failed;
    if (m_query.prepare(sql))
        return;
    // Preparing changes nothing: after a lost connection it is simply done again.
    if (connectionLost(m_query.lastError()) && reconnect(db)) {
        m_query = QSqlQuery(db);
        if (m_query.prepare(sql))
            return;
    }
    const DbError failed(m_query.lastError());
    noteFailedStatement(m_query, failed);
    throw failed;
}

SqlQuery::SqlQuery(const QString &sql, std::initializer_list<QVariant> values, const QSqlDatabase &db)
    : SqlQuery(sql, db)
{
    for (const QVariant &value : values)
        bind(value);
}

SqlQuery &SqlQuery::bind(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        m_query.addBindValue(value.value<Money>().toSqlText());
    else
        m_query.addBindValue(value);
    return *this;
}

SqlQuery &SqlQuery::exec()
{
    // After a failed statement the transaction may be gone on the server; nothing more of the
    // work is sent, or it would be kept on its own.
    if (const std::optional<DbError> failed = failureOfTransaction(m_query))
        throw *failed;
    meetInjectedConflict(m_query.driver());
    if (m_query.exec())
        return *this;
    const QSqlError error = m_query.lastError();
    noteFailedStatement(m_query, DbError(error));
    if (!connectionLost(error))
        throw DbError(error);
    // The connection is made whole for what follows; only a read is repeated on it, once. A
    // change that failed stays failed: it may or may not have reached the server.
    const QSqlDatabase db = connectionOf(m_query);
    if (!db.isValid() || !reconnect(db) || !onlyReads(m_sql))
        throw DbError(error);
    const QVariantList values = m_query.boundValues();
    QSqlQuery again(db);
    if (!again.prepare(m_sql))
        throw DbError(again.lastError());
    for (const QVariant &value : values)
        again.addBindValue(value);
    if (!again.exec())
        throw DbError(again.lastError());
    m_query = std::move(again);
    return *this;
}

Money StoredMoney(const QVariant &value)
{
    const std::optional<Money> amount = Money::fromVariant(value);
    if (!amount)
        throw DbError(Money::storedOutOfRangeText(value));
    return *amount;
}

Money SqlQuery::money(int column) const
{
    return StoredMoney(m_query.value(column));
}

int Execute(const QString &sql, std::initializer_list<QVariant> values, const QSqlDatabase &db)
{
    SqlQuery query(sql, values, db);
    query.exec();
    return query.rowsAffected();
}

QVariant QueryValue(const QString &sql, std::initializer_list<QVariant> values, const QSqlDatabase &db)
{
    SqlQuery query(sql, values, db);
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

void ExecuteOneRow(const QString &sql, std::initializer_list<QVariant> values, const QSqlDatabase &db)
{
    if (Execute(sql, values, db) < 1)
        throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
}

namespace {

// A conflict a test asked for (conflictinjection.h), by connection name.
struct InjectedConflict {
    int point = -1; // -1: none waiting
    int passed = 0; // statements and commits of works since it was asked for
    bool happened = false;
};

struct TransactionState {
    int depth = 0;
    bool doomed = false;
    MessageText failure;
    TransactionResult::Status failureStatus = TransactionResult::Status::Committed;
    // The first statement of the transaction that failed (a unique-key collision aside).
    std::optional<DbError> failedStatement;
    // Another transaction stopped this one: a deadlock or a lock wait, anywhere in the work.
    bool conflict = false;
    // The injected conflict waiting on the work's connection.
    InjectedConflict *injection = nullptr;
};

// How often a work stopped by other workstations is tried in all, and the longest pause before
// the next try (random, so that two workstations do not meet again at once).
constexpr int kAttempts = 3;
constexpr int kLongestPauseMs = 200;

// std::map keeps references stable while a nested work opens another connection's state.
std::map<QString, TransactionState> &transactionStates()
{
    static std::map<QString, TransactionState> states;
    return states;
}

TransactionState &stateOf(const QString &connectionName)
{
    const std::lock_guard guard(bookkeeping());
    return transactionStates()[connectionName];
}

MessageText errorText(const QString &text)
{
    return MessageText{QStringLiteral("错误"), text, MessageIcon::Critical};
}

bool insideTransaction(const QSqlDatabase &db)
{
    const std::lock_guard guard(bookkeeping());
    const auto it = transactionStates().find(db.connectionName());
    return it != transactionStates().end() && it->second.depth > 0;
}

// The outermost works running now, by their connection's driver (what a statement knows of its
// connection), and how many of them have a failed statement: while none has, a statement needs no
// look-up.
std::map<const QSqlDriver *, TransactionState *> &runningWorks()
{
    static std::map<const QSqlDriver *, TransactionState *> works;
    return works;
}
std::atomic<int> g_failedTransactions = 0;
// Injected conflicts waiting: while none is, a statement needs no look-up for one.
std::atomic<int> g_injectedConflicts = 0;

std::map<QString, InjectedConflict> &injectedConflicts()
{
    static std::map<QString, InjectedConflict> injected;
    return injected;
}

// Counts a statement or commit of a work; the conflict a deadlock's victim meets when it is the
// injected one's point. The caller holds the bookkeeping's lock.
std::optional<DbError> passInjectionPoint(InjectedConflict *injection)
{
    if (!injection || injection->point < 0 || ++injection->passed != injection->point)
        return std::nullopt;
    injection->point = -1;
    injection->happened = true;
    --g_injectedConflicts;
    return DbError(QStringLiteral("Deadlock found when trying to get lock; try restarting transaction"), 1213);
}

std::optional<DbError> failureOfTransaction(const QSqlQuery &query)
{
    if (g_failedTransactions.load() == 0)
        return std::nullopt;
    const std::lock_guard guard(bookkeeping());
    const auto it = runningWorks().find(query.driver());
    if (it == runningWorks().end())
        return std::nullopt;
    return it->second->failedStatement;
}

// Records a failure of the work's transaction; the caller holds the bookkeeping's lock.
void markFailed(TransactionState &state, const DbError &error)
{
    if (IsLockConflict(error))
        state.conflict = true;
    // A collision undoes its own statement only; the caller may move on to another number.
    if (!error.isDuplicateKey() && !state.failedStatement) {
        state.failedStatement = error;
        ++g_failedTransactions;
    }
}

void noteFailedStatement(const QSqlQuery &query, const DbError &error)
{
    const std::lock_guard guard(bookkeeping());
    const auto it = runningWorks().find(query.driver());
    if (it != runningWorks().end())
        markFailed(*it->second, error);
}

void meetInjectedConflict(const QSqlDriver *driver)
{
    if (g_injectedConflicts.load() == 0)
        return;
    const std::lock_guard guard(bookkeeping());
    const auto it = runningWorks().find(driver);
    if (it == runningWorks().end())
        return;
    TransactionState &state = *it->second;
    if (const std::optional<DbError> conflict = passInjectionPoint(state.injection)) {
        markFailed(state, *conflict);
        throw *conflict;
    }
}

void setRunning(const QSqlDatabase &db, TransactionState *state)
{
    const std::lock_guard guard(bookkeeping());
    if (state)
        runningWorks()[db.driver()] = state;
    else
        runningWorks().erase(db.driver());
}

// Ends the bookkeeping of one run of a work.
void clearFailure(TransactionState &state)
{
    const std::lock_guard guard(bookkeeping());
    if (state.failedStatement) {
        state.failedStatement.reset();
        --g_failedTransactions;
    }
}

// A cluster node that gives up a transaction for another node's (a brute-force abort) may say so
// to no statement at all: the next statement then runs on, outside the transaction. So a work runs
// with autocommit off, whatever follows such an end stays uncommitted, and the savepoint set at
// the start, which ends with its transaction, tells at the commit whether the transaction is
// still the work's own.
const QString kWorkSavepoint = QStringLiteral("lumora_work");
constexpr int kNoSuchSavepoint = 1305; // ER_SP_DOES_NOT_EXIST

// Such an end counts as a conflict (a deadlock's number), so the work starts again.
DbError TransactionEndedByServer()
{
    return DbError(QStringLiteral("数据库服务器已中止本次保存的事务。"), 1213);
}

std::optional<QSqlError> runControl(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery control(db);
    if (control.exec(sql))
        return std::nullopt;
    return control.lastError();
}

// The scratch file (SQLite) has no other connection to end its transactions.
bool onServer(const QSqlDatabase &db)
{
    return db.driver()->dbmsType() == QSqlDriver::MySqlServer;
}

std::optional<QSqlError> beginWork(QSqlDatabase &db)
{
    if (!onServer(db))
        return db.transaction() ? std::nullopt : std::optional<QSqlError>(db.lastError());
    if (std::optional<QSqlError> error = runControl(db, QStringLiteral("SET autocommit = 0")))
        return error;
    if (!db.transaction())
        return db.lastError();
    return runControl(db, QStringLiteral("SAVEPOINT ") + kWorkSavepoint);
}

// Commits (when the transaction is still the work's own) or rolls back, then turns autocommit on
// again; the failure of a commit, nothing after a rollback.
std::optional<DbError> endWork(QSqlDatabase &db, bool commit, InjectedConflict *injection = nullptr)
{
    std::optional<DbError> failure;
    if (commit && injection && g_injectedConflicts.load() > 0) {
        const std::lock_guard guard(bookkeeping());
        if ((failure = passInjectionPoint(injection)))
            commit = false;
    }
    if (!onServer(db)) {
        if (!commit)
            db.rollback();
        else if (!db.commit())
            failure = DbError(db.lastError());
        return failure;
    }
    if (commit) {
        if (const std::optional<QSqlError> error = runControl(db, QStringLiteral("RELEASE SAVEPOINT ") + kWorkSavepoint)) {
            const DbError released(*error);
            failure = released.serverCode() == kNoSuchSavepoint ? TransactionEndedByServer() : released;
        } else if (!db.commit()) {
            failure = DbError(db.lastError());
        }
    }
    if (!commit || failure)
        db.rollback();
    runControl(db, QStringLiteral("SET autocommit = 1"));
    return failure;
}

// One run of the outermost work: begin, the work, commit or roll back.
TransactionResult runOnce(const std::function<void()> &work, const QSqlDatabase &db, TransactionState &state)
{
    clearFailure(state);
    state = TransactionState{};
    {
        const std::lock_guard guard(bookkeeping());
        const auto injected = injectedConflicts().find(db.connectionName());
        if (injected != injectedConflicts().end() && injected->second.point >= 0)
            state.injection = &injected->second;
    }
    if (!db.isOpen() && (!isLost(db) || !reconnect(db)))
        return {TransactionResult::Status::Error, errorText(QStringLiteral("数据库没有连接。"))};
    // Nothing has been sent yet: a connection found lost is opened again first.
    QSqlDatabase connection = db;
    std::optional<QSqlError> beginError = beginWork(connection);
    if (beginError && connectionLost(*beginError) && reconnect(db))
        beginError = beginWork(connection);
    if (beginError) {
        endWork(connection, false);
        return {TransactionResult::Status::Error, errorText(beginError->text())};
    }

    auto fail = [&state](TransactionResult::Status status, MessageText message) {
        if (!state.doomed) {
            state.doomed = true;
            state.failureStatus = status;
            state.failure = std::move(message);
        }
    };
    ++state.depth;
    setRunning(db, &state);
    try {
        work();
    } catch (const CheckFailed &check) {
        fail(TransactionResult::Status::CheckFailed, check.message());
    } catch (const DbError &error) {
        // Statements the client library runs itself (bulk inserts, streamed reads) come here only.
        if (IsLockConflict(error))
            state.conflict = true;
        fail(TransactionResult::Status::Error, errorText(error.message()));
    } catch (const std::exception &error) {
        fail(TransactionResult::Status::Error, errorText(QString::fromUtf8(error.what())));
    }
    --state.depth;
    setRunning(db, nullptr);
    // A work that caught a failed statement and went on is not committed either.
    if (state.failedStatement)
        fail(TransactionResult::Status::Error, errorText(state.failedStatement->message()));
    clearFailure(state);

    if (state.doomed) {
        endWork(connection, false);
        return {state.failureStatus, state.failure};
    }
    if (std::optional<DbError> error = endWork(connection, true, state.injection)) {
        // A cluster refuses a write set that lost to another node's at the commit, or has
        // ended the transaction before it.
        if (IsLockConflict(*error))
            state.conflict = true;
        return {TransactionResult::Status::Error, errorText(error->message())};
    }
    return {};
}

} // namespace

void TransactionMissing(const QSqlDatabase &db, const char *user)
{
    if (!insideTransaction(db))
        throw std::logic_error(std::string(user) + " used outside a transaction");
    // The server ended the running work's transaction without a failed statement (a cluster node
    // gave it up for another node's): a conflict like a deadlock, so the work starts again.
    const DbError ended = TransactionEndedByServer();
    {
        const std::lock_guard guard(bookkeeping());
        markFailed(transactionStates()[db.connectionName()], ended);
    }
    throw ended;
}

namespace Db {

void InjectConflict(int point, const QString &connectionName)
{
    const std::lock_guard guard(bookkeeping());
    InjectedConflict &injection = injectedConflicts()[connectionName];
    if (injection.point < 0)
        ++g_injectedConflicts;
    injection.point = qMax(point, 1);
    injection.passed = 0;
    injection.happened = false;
}

bool InjectedConflictHappened(const QString &connectionName)
{
    const std::lock_guard guard(bookkeeping());
    const auto it = injectedConflicts().find(connectionName);
    return it != injectedConflicts().end() && it->second.happened;
}

void ClearInjectedConflict(const QString &connectionName)
{
    const std::lock_guard guard(bookkeeping());
    const auto it = injectedConflicts().find(connectionName);
    if (it != injectedConflicts().end() && it->second.point >= 0) {
        it->second.point = -1;
        --g_injectedConflicts;
    }
}

void InjectConflict(int point)
{
    InjectConflict(point, kDefaultConnection);
}

bool InjectedConflictHappened()
{
    return InjectedConflictHappened(kDefaultConnection);
}

void ClearInjectedConflict()
{
    ClearInjectedConflict(kDefaultConnection);
}

void CountStatementOfWork(const QSqlDatabase &db)
{
    meetInjectedConflict(db.driver());
}

} // namespace Db

bool IsLockConflict(const DbError &error)
{
    return error.isLockTimeout() || error.serverCode() == 1213;
}

MessageText TransactionConflictMessage()
{
    return {QStringLiteral("提示"),
            QStringLiteral("其他工作站正在保存数据，本次保存未能完成，什么也没有写入。请稍后再保存！"),
            MessageIcon::Warning};
}

TransactionResult RunInTransaction(const std::function<void()> &work, const QSqlDatabase &db)
{
    TransactionState &state = stateOf(db.connectionName());
    if (state.depth > 0) {
        // Joined: a failure dooms the whole and stops the outer work too.
        ++state.depth;
        auto leave = [&state](TransactionResult::Status status, MessageText message) {
            if (!state.doomed) {
                state.doomed = true;
                state.failureStatus = status;
                state.failure = std::move(message);
            }
            --state.depth;
        };
        try {
            work();
        } catch (const CheckFailed &check) {
            leave(TransactionResult::Status::CheckFailed, check.message());
            throw;
        } catch (const DbError &error) {
            if (IsLockConflict(error))
                state.conflict = true;
            leave(TransactionResult::Status::Error, errorText(error.message()));
            throw;
        } catch (const std::exception &error) {
            leave(TransactionResult::Status::Error, errorText(QString::fromUtf8(error.what())));
            throw;
        }
        --state.depth;
        return {};
    }

    for (int attempt = 1;; ++attempt) {
        const TransactionResult result = runOnce(work, db, state);
        if (result.ok() || !state.conflict)
            return result;
        if (attempt == kAttempts) {
            // The work's own words for it, else the general one; never the server's text.
            if (result.status == TransactionResult::Status::CheckFailed)
                return result;
            return {TransactionResult::Status::CheckFailed, TransactionConflictMessage()};
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(10 + QRandomGenerator::global()->bounded(kLongestPauseMs * attempt)));
    }
}

} // namespace lumora
