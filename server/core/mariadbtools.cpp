/*
 * Runs the MariaDB command-line tools and the statements around them. Each tool run gets a
 * PrivateOptionFile holding the connection and the password, so the password is handed over in a
 * file instead of an argument; RunSql, DumpTask and LoadTask build a LongTask process from it, and
 * the completions of the long tasks keep the shared option file and load account alive until the
 * tool ends. A dump is written under a partial name and renamed over the target only when complete
 * and synced; a load runs as a temporary account made by LoadAccount and dropped afterwards.
 * Folders and accounts left by processes that no longer exist are removed.
 */
#include "mariadbtools.h"

#include "filereplacement.h"
#include "longtask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lumora {

namespace {

// A named connection used only by ReadServerFacts and closed before it returns.
const QString kFactsConnection = QStringLiteral("lumora_tool_facts");

// Option file values may hold blanks and "#"; quoted, with the quote and backslash escaped.
QByteArray optionValue(const QString &value)
{
    // The backslash is escaped before the quote, so the quote's new backslash is not doubled:
    // a"b\c becomes "a\"b\\c".
    QByteArray bytes = value.toUtf8();
    bytes.replace("\\", "\\\\");
    bytes.replace("\"", "\\\"");
    return '"' + bytes + '"';
}

ToolResult resultOf(LongTask &task)
{
    // Blocks until the task has ended, then copies its outcome.
    task.waitForFinished();
    const LongTask::Result &result = task.result();
    return {result.ok, result.error, result.output};
}

// The hosts a load account is made for: the socket ("localhost") and TCP.
const char *const kLoadHosts[] = {"localhost", "%"};

QByteArray accountsOf(const QString &user)
{
    QByteArrayList accounts;
    for (const char *host : kLoadHosts)
        accounts << MariaDbTools::Literal(user) + '@' + MariaDbTools::Literal(QString::fromLatin1(host));
    // E.g. 'u'@'localhost', 'u'@'%' as one list for a single GRANT or DROP USER.
    return accounts.join(", ");
}

// Load accounts left by a process that was killed before dropping its own.
QStringList LeftLoadAccounts(const QSqlDatabase &db)
{
    // A prefix match through LIKE; after the prefix, each name holds a pid up to the next
    // underscore.
    SqlQuery query(QStringLiteral("SELECT DISTINCT User FROM mysql.user WHERE User LIKE ?"), db);
    query.bind(Db::LikeStartsWith(LoadAccount::NamePrefix())).exec();
    QStringList left;
    while (query.next()) {
        const QString user = query.text(0);
        bool number = false;
        // E.g. the prefix followed by "4711_x" gives pid 4711; a name whose part does not convert
        // is skipped.
        const pid_t pid = pid_t(user.mid(LoadAccount::NamePrefix().size()).section(u'_', 0, 0).toLongLong(&number));
        // Signal 0 only tests the process; the account counts as left only when the system reports
        // that no such process exists (ESRCH), while a live process or one we may not signal keeps
        // it.
        if (number && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            left << user;
    }
    return left;
}

// The dump tool says a failed write as "Got errno N on write"; a full disk is told in our words.
QString DumpFailureReason(const LongTask::Result &result, const QString &file)
{
    // The optional colon accepts both forms of the tool's message; without a match the reason is
    // empty.
    static const QRegularExpression writeError(QStringLiteral("errno:? (\\d+) on write"));
    const QRegularExpressionMatch match = writeError.match(result.error);
    if (!match.hasMatch())
        return {};
    return QStringLiteral("无法写入备份文件“%1”：%2。").arg(file, WriteFailureReason(match.captured(1).toInt()));
}

bool syncPath(const QString &path, int flags)
{
    // Opens the path only to fsync it, for the dump file and for its folder; false when opening or
    // syncing fails.
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

PrivateOptionFile::PrivateOptionFile(const DbParams &target)
{
    // A private folder (0700) holding a private file (0600): no other user can read it at any moment.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumorahub-%1-XXXXXX")
                                                                    .arg(QCoreApplication::applicationPid()));
    // On any failure the constructor returns early with m_error set and m_path never set.
    if (!m_dir->isValid()) {
        m_error = m_dir->errorString();
        return;
    }
    const QString path = m_dir->filePath(QStringLiteral("client.cnf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = file.errorString();
        return;
    }
    // Narrowed to the owner right after opening, before the password is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text = "[client]\n";
    if (!target.host.startsWith(u'/')) {
        text += "host=" + optionValue(target.host) + "\n";
        text += "port=" + QByteArray::number(target.port) + "\n";
        text += "protocol=TCP\n";
    } else {
        text += "socket=" + optionValue(target.host) + "\n";
        text += "protocol=SOCKET\n";
    }
    text += "user=" + optionValue(target.user) + "\n";
    text += "password=" + optionValue(target.password) + "\n";
    text += "default-character-set=utf8mb4\n";
    // A short write counts as a failure; m_path is set only once the whole text is written.
    if (file.write(text) != text.size() || !file.flush()) {
        m_error = file.errorString();
        return;
    }
    m_path = path;
}

// Defaulted here; destroying m_dir removes the folder together with client.cnf.
PrivateOptionFile::~PrivateOptionFile() = default;

LoadAccount::LoadAccount(const DbParams &admin, const QString &database)
    : m_admin(admin), m_params(admin),
      m_connection(QStringLiteral("lumora_load_account_%1").arg(quintptr(this), 0, 16))
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    m_params.database = database;
    // The name is pasted between backticks into the GRANT, so it is checked before any account is
    // made.
    if (!plain.match(database).hasMatch()) {
        m_error = QStringLiteral("数据库名称不合法：") + database;
        return;
    }
    // Statements on a connection of its own, without the tools: the account is dropped from a
    // destructor, where no event loop may run.
    DbParams through = admin;
    // information_schema, so the connection opens even when the target database does not exist
    // yet.
    through.database = QStringLiteral("information_schema");
    QString error;
    if (!Db::open(through, &error, m_connection)) {
        m_error = QStringLiteral("无法准备恢复数据所用的数据库帐户：") + error;
        return;
    }
    auto *random = QRandomGenerator::system();
    // The prefix, our pid, an underscore, then a random base-36 part; the pid lets a later process
    // find the accounts of ended ones.
    const QString user = NamePrefix() + QString::number(QCoreApplication::applicationPid()) + u'_' +
                         QString::number(random->generate64() % 0xFFFFFFFFu, 36);
    // Two random 64-bit numbers written in base 36 make the password.
    const QString password = QString::number(random->generate64(), 36) + QString::number(random->generate64(), 36);
    QString pattern = database;
    pattern.replace(u'_', QStringLiteral("\\_")); // "_" is a wildcard in a grant's database name
    try {
        const QSqlDatabase db = Db::database(m_connection);
        // Never in the binary log, which would keep the password.
        Execute(QStringLiteral("SET SESSION sql_log_bin=0"), {}, db);
        // Accounts of ended processes go first, each at both hosts.
        for (const QString &left : LeftLoadAccounts(db))
            Execute(QStringLiteral("DROP USER IF EXISTS ") + QString::fromUtf8(accountsOf(left)), {}, db);
        // CREATE OR REPLACE overwrites an account of the same name left by an earlier process with
        // the same pid.
        for (const char *host : kLoadHosts)
            Execute(QStringLiteral("CREATE OR REPLACE USER %1@%2 IDENTIFIED BY %3")
                        .arg(QString::fromUtf8(MariaDbTools::Literal(user)), QString::fromUtf8(MariaDbTools::Literal(QString::fromLatin1(host))),
                             QString::fromUtf8(MariaDbTools::Literal(password))),
                    {}, db);
        // Set before the GRANT, so a failing grant is reported as an error and drop() still
        // removes the accounts.
        m_made = true;
        m_params.user = user;
        m_params.password = password;
        Execute(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO %2").arg(pattern, QString::fromUtf8(accountsOf(user))),
                {}, db);
    } catch (const DbError &failed) {
        // An account that may not make accounts is the workstation account, whose rights already
        // cover the system's databases only: it loads as itself.
        if (failed.serverCode() != 1227 || m_made)
            m_error = QStringLiteral("无法准备恢复数据所用的数据库帐户：") + failed.message();
    }
}

LoadAccount::~LoadAccount()
{
    // Drops the accounts before closing the connection that drop() uses.
    drop();
    Db::close(m_connection);
}

void LoadAccount::drop()
{
    if (m_made) {
        // Cleared first, so the later call from the destructor after LoadTask's completion does
        // nothing.
        m_made = false;
        try {
            Execute(QStringLiteral("DROP USER IF EXISTS ") + QString::fromUtf8(accountsOf(m_params.user)), {},
                    Db::database(m_connection));
        } catch (const DbError &) {
            // left behind: the next load account drops it once this process has ended
        }
    }
}

QString PrivateOptionFile::FolderPattern()
{
    // The pid is the first group, then the six characters QTemporaryDir put in place of the X.
    return QStringLiteral("^lumorahub-(\\d+)-[A-Za-z0-9]{6}$");
}

void MariaDbTools::RemoveStaleOptionFiles()
{
    const QRegularExpression pattern(PrivateOptionFile::FolderPattern());
    const QFileInfoList folders = QDir(QDir::tempPath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QRegularExpressionMatch match = pattern.match(folder.fileName());
        // Skips symbolic links and folders owned by other users.
        if (!match.hasMatch() || folder.isSymLink() || folder.ownerId() != ::geteuid())
            continue;
        const pid_t pid = pid_t(match.captured(1).toLongLong());
        // A live process of that number may still use it (or reuse the number): left alone.
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        QDir(folder.filePath()).removeRecursively();
    }
}

QByteArray MariaDbTools::Literal(const QString &value)
{
    // The backslash goes first, so the backslash added before a quote is not doubled: it's becomes
    // 'it\'s'.
    QByteArray bytes = value.toUtf8();
    bytes.replace("\\", "\\\\");
    bytes.replace("'", "\\'");
    return '\'' + bytes + '\'';
}

QString MariaDbTools::program(const QString &name)
{
    // The PATH first, then the usual sbin and bin folders; when neither finds the program, the
    // bare name is returned.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                      QStringLiteral("/usr/local/sbin"),
                                                      QStringLiteral("/usr/local/bin")});
    return found.isEmpty() ? name : found;
}

MariaDbTools::ServerFacts MariaDbTools::ReadServerFacts(const DbParams &target)
{
    ServerFacts facts;
    {
        DbParams params = target;
        // No error text is wanted: a failure here only leaves the facts at their defaults.
        if (!Db::open(params, nullptr, kFactsConnection)) {
            // The database itself may be missing; the server's limit is still worth having.
            params.database = QStringLiteral("information_schema");
            if (!Db::open(params, nullptr, kFactsConnection))
                return facts;
        }
        QSqlQuery query(Db::database(kFactsConnection));
        // Reads the server's packet limit and the summed data length of the target's tables;
        // COALESCE gives 0 for a database without tables.
        query.prepare(QStringLiteral("SELECT @@global.max_allowed_packet, (SELECT COALESCE(SUM(data_length), 0) "
                                     "FROM information_schema.TABLES WHERE table_schema=?)"));
        query.addBindValue(target.database);
        if (query.exec() && query.next()) {
            facts.maxAllowedPacket = query.value(0).toLongLong();
            facts.dataSize = query.value(1).toLongLong();
        }
    }
    // Closed after the block, once the query and the database handle are gone, since Qt warns when
    // a connection still in use is removed.
    Db::close(kFactsConnection);
    return facts;
}

bool MariaDbTools::DumpComplete(const QString &file)
{
    QFile dump(file);
    if (!dump.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = dump.size();
    // Reads only the last 256 bytes, where the dump tool writes its completion line; a shorter
    // file is read whole.
    dump.seek(qMax<qint64>(0, size - 256));
    return dump.readAll().contains("-- Dump completed");
}

LongTask *MariaDbTools::DumpTask(const DbParams &target, const QString &file, QObject *parent)
{
    // Shared, so the completion below can hold it after this function returns.
    auto options = std::make_shared<PrivateOptionFile>(target);
    if (!options->isValid())
        return LongTask::failure(options->error(), parent);
    const ServerFacts facts = ReadServerFacts(target);
    // The dump goes to a partial name first; a partial file left by an earlier dump is removed.
    const QString partial = PartialName(file);
    QFile::remove(partial);
    LongTask::Process spec;
    spec.program = program(QStringLiteral("mariadb-dump"));
    // --single-transaction: workstations keep saving while the dump reads a consistent view.
    spec.arguments = {options->argument(),
                      QStringLiteral("--max-allowed-packet=%1").arg(facts.maxAllowedPacket),
                      QStringLiteral("--single-transaction"),
                      QStringLiteral("--routines"),
                      QStringLiteral("--triggers"),
                      target.database};
    spec.stdoutFile = partial;
    // The summed table data length read above is passed as the expected output.
    spec.expectedOutput = facts.dataSize;
    LongTask *task = LongTask::process(spec, parent);
    task->setCancellable(true);
    // The completion also keeps the option file until the tool has ended.
    task->addCompletion([options, partial, file](const LongTask::Result &result) -> QString {
        if (!result.ok) {
            QFile::remove(partial);
            // The reason is empty unless the tool reported a failed write.
            return DumpFailureReason(result, file);
        }
        // A successful run still needs the completion line at the end of the file.
        if (!DumpComplete(partial)) {
            QFile::remove(partial);
            return QStringLiteral("备份文件不完整。");
        }
        // On disk before it takes the name, so a power cut never leaves a name on an empty file;
        // rename() then replaces the old file in one step.
        if (!syncPath(partial, O_RDONLY) ||
            std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
            // errno is read right after the failing call, before anything else can change it.
            const QString reason = WriteFailureReason(errno);
            QFile::remove(partial);
            return QStringLiteral("无法写入备份文件“%1”：%2。").arg(file, reason);
        }
        // Syncs the folder so the rename itself is on disk; a failure here is not reported.
        syncPath(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
        return {};
    });
    return task;
}

LongTask *MariaDbTools::LoadTask(const DbParams &target, const QString &database, const QString &file,
                                 bool oneDatabase, QObject *parent)
{
    // Checked before the temporary account is made.
    if (!QFileInfo(file).isFile())
        return LongTask::failure(QStringLiteral("找不到备份数据文件：") + file, parent);
    auto account = std::make_shared<LoadAccount>(target, database);
    if (!account->isValid())
        return LongTask::failure(account->error(), parent);
    // The option file carries the load account, or the administrator's login when LoadAccount kept
    // it.
    auto options = std::make_shared<PrivateOptionFile>(account->params());
    if (!options->isValid())
        return LongTask::failure(options->error(), parent);
    LongTask::Process spec;
    spec.program = program(QStringLiteral("mariadb"));
    spec.arguments = {options->argument(), QStringLiteral("--sandbox"),
                      QStringLiteral("--max-allowed-packet=%1").arg(ReadServerFacts(target).maxAllowedPacket)};
    // Makes the client skip statements meant for other databases.
    if (oneDatabase)
        spec.arguments << QStringLiteral("--one-database");
    spec.arguments << database;
    spec.stdinFile = file;
    LongTask *task = LongTask::process(spec, parent);
    // The account and its option file last until the client has ended; the account goes then.
    task->addCompletion([account, options](const LongTask::Result &) {
        // drop() runs whatever the result; the LoadAccount destructor, when the last holder goes,
        // closes its connection.
        account->drop();
        return QString();
    });
    return task;
}

ToolResult MariaDbTools::Dump(const DbParams &target, const QString &file)
{
    // Made without a parent, the task is owned here and deleted on return.
    std::unique_ptr<LongTask> task(DumpTask(target, file));
    return resultOf(*task);
}

ToolResult MariaDbTools::Load(const DbParams &target, const QString &file)
{
    std::unique_ptr<LongTask> task(LoadTask(target, target.database, file, false));
    return resultOf(*task);
}

ToolResult MariaDbTools::RunSql(const DbParams &target, const QString &database, const QByteArray &sql,
                                bool batch)
{
    // The option file lives until RunSql returns, after the task has finished.
    PrivateOptionFile options(target);
    if (!options.isValid())
        return {false, options.error(), {}};
    LongTask::Process spec;
    spec.program = program(QStringLiteral("mariadb"));
    spec.arguments = {options.argument()};
    // Tab-separated rows without a header, which the callers split.
    if (batch)
        spec.arguments << QStringLiteral("--batch") << QStringLiteral("--skip-column-names");
    // An empty name connects without choosing a database.
    if (!database.isEmpty())
        spec.arguments << database;
    spec.stdinData = sql;
    std::unique_ptr<LongTask> task(LongTask::process(spec));
    return resultOf(*task);
}

} // namespace lumora
