#include "db.h"

#include "lumoraconfig.h"

#include <QSqlDriver>
#include <QSqlError>

#include <map>
#include <set>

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

// Connections closed because the server went away: opened again at their next statement,
// unlike a connection the program closed itself.
std::set<QString> &lostConnections()
{
    static std::set<QString> names;
    return names;
}

} // namespace

namespace Db {

bool open(const DbParams &params, QString *error, const QString &connectionName)
{
    lostConnections().erase(connectionName);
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
    // Text of every language, rare characters of names included, travels as utf8mb4.
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"))) {
        if (error)
            *error = names.lastError().text();
        db.close();
        return false;
    }
    return true;
}

void close(const QString &connectionName)
{
    lostConnections().erase(connectionName);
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
           (database(connectionName).isOpen() || lostConnections().count(connectionName) > 0);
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
    if (connection.open()) {
        QSqlQuery names(connection);
        if (names.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_general_ci"))) {
            lostConnections().erase(connection.connectionName());
            return true;
        }
    }
    connection.close();
    lostConnections().insert(connection.connectionName());
    return false;
}

// Closed because the server went away (not by the program itself).
bool isLost(const QSqlDatabase &db)
{
    return lostConnections().count(db.connectionName()) > 0;
}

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
    if (m_query.prepare(sql))
        return;
    // Preparing changes nothing: after a lost connection it is simply done again.
    if (connectionLost(m_query.lastError()) && reconnect(db)) {
        m_query = QSqlQuery(db);
        if (m_query.prepare(sql))
            return;
    }
    throw DbError(m_query.lastError());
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
    if (m_query.exec())
        return *this;
    const QSqlError error = m_query.lastError();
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

struct TransactionState {
    int depth = 0;
    bool doomed = false;
    MessageText failure;
    TransactionResult::Status failureStatus = TransactionResult::Status::Committed;
};

// std::map keeps references stable while a nested work opens another connection's state.
std::map<QString, TransactionState> &transactionStates()
{
    static std::map<QString, TransactionState> states;
    return states;
}

MessageText errorText(const QString &text)
{
    return MessageText{QStringLiteral("错误"), text, MessageIcon::Critical};
}

bool insideTransaction(const QSqlDatabase &db)
{
    const auto it = transactionStates().find(db.connectionName());
    return it != transactionStates().end() && it->second.depth > 0;
}

} // namespace

TransactionResult RunInTransaction(const std::function<void()> &work, const QSqlDatabase &db)
{
    TransactionState &state = transactionStates()[db.connectionName()];
    const bool outermost = state.depth == 0;
    if (outermost) {
        state = TransactionState{};
        if (!db.isOpen() && (!isLost(db) || !reconnect(db)))
            return {TransactionResult::Status::Error, errorText(QStringLiteral("数据库没有连接。"))};
        // Nothing has been sent yet: a connection found lost is opened again first.
        if (!const_cast<QSqlDatabase &>(db).transaction() &&
            !(connectionLost(db.lastError()) && reconnect(db) && const_cast<QSqlDatabase &>(db).transaction()))
            return {TransactionResult::Status::Error, errorText(db.lastError().text())};
    }

    ++state.depth;
    auto fail = [&state](TransactionResult::Status status, MessageText message) {
        if (!state.doomed) {
            state.doomed = true;
            state.failureStatus = status;
            state.failure = std::move(message);
        }
    };
    try {
        work();
    } catch (const CheckFailed &check) {
        fail(TransactionResult::Status::CheckFailed, check.message());
        if (!outermost) {
            --state.depth;
            throw;
        }
    } catch (const DbError &error) {
        fail(TransactionResult::Status::Error, errorText(error.message()));
        if (!outermost) {
            --state.depth;
            throw;
        }
    } catch (const std::exception &error) {
        fail(TransactionResult::Status::Error, errorText(QString::fromUtf8(error.what())));
        if (!outermost) {
            --state.depth;
            throw;
        }
    }
    --state.depth;
    if (!outermost)
        return {};

    QSqlDatabase connection = db;
    if (state.doomed) {
        connection.rollback();
        return {state.failureStatus, state.failure};
    }
    if (!connection.commit()) {
        const QString text = connection.lastError().text();
        connection.rollback();
        return {TransactionResult::Status::Error, errorText(text)};
    }
    return {};
}

} // namespace lumora
