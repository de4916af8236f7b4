#include "db.h"

#include "lumoraconfig.h"

#include <QSqlDriver>
#include <QSqlError>

#include <map>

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

namespace Db {

bool open(const DbParams &params, QString *error, const QString &connectionName)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database.isEmpty() ? LumoraConfig::instance().databaseName : params.database);
    db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=5"));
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
    return QSqlDatabase::contains(connectionName) && database(connectionName).isOpen();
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

SqlQuery::SqlQuery(const QString &sql, const QSqlDatabase &db) : m_query(db), m_sql(sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有连接。"));
    if (!m_query.prepare(sql))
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
    if (!m_query.exec())
        throw DbError(m_query.lastError());
    return *this;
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

} // namespace

TransactionResult RunInTransaction(const std::function<void()> &work, const QSqlDatabase &db)
{
    TransactionState &state = transactionStates()[db.connectionName()];
    const bool outermost = state.depth == 0;
    if (outermost) {
        state = TransactionState{};
        if (!db.isOpen())
            return {TransactionResult::Status::Error, errorText(QStringLiteral("数据库没有连接。"))};
        if (!const_cast<QSqlDatabase &>(db).transaction())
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
