/*
 * Prepares the shared database on our MariaDB server by handing SQL text to the mariadb client
 * through MariaDbTools::RunSql, one client run per call. prepareDatabase checks the name, creates
 * and fills a missing database from schema.sql and seed.sql, then applies the numbered upgrade
 * files above the stored version. prepareAccounts reads mysql.user and rewrites both accounts in a
 * single batch kept out of the binary log. forgetLoggedSecret scans the binary log folder for the
 * remote password and, when it is found, rotates and purges the older logs. Failures come back
 * through the error out-parameter together with a false or -1 return.
 */
#include "databasesetup.h"

#include "lumoraconfig.h"
#include "mariadbtools.h"
#include "restorecopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace lumora {

namespace {

// Quotes value as an SQL string literal, so names and passwords can be pasted into the statements
// sent to the client.
QByteArray literal(const QString &value)
{
    return MariaDbTools::Literal(value);
}

// The number of purge rounds in forgetLoggedSecret; with the 200 ms pause after each failing
// round, this gives up after about ten seconds of waiting.
constexpr int kPurgeAttempts = 50;

} // namespace

bool DatabaseSetup::FileContains(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // An empty text counts as absent, and so does a file that cannot be opened.
    if (text.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // In pieces: a binary log grows to a gigabyte. The tail of each piece begins the next, so
    // a text across the seam is found.
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    QByteArray carried;
    while (!file.atEnd()) {
        const QByteArray piece = carried + file.read(kPiece);
        if (piece.contains(text))
            return true;
        // Keeps the last size-1 bytes, so a match split between two reads is found in the next
        // round; e.g. for a 12-byte password, 11 bytes carry over. A 1-byte text carries nothing,
        // since a single byte never spans a seam.
        carried = piece.right(text.size() - 1);
    }
    return false;
}

DatabaseSetup::DatabaseSetup(const DbParams &target, const QString &sqlFolder)
    : m_target(target), m_sqlFolder(sqlFolder)
{
    // File names are appended to the folder directly, so it must end with a slash.
    if (!m_sqlFolder.endsWith(u'/'))
        m_sqlFolder += u'/';
}

bool DatabaseSetup::isPlainName(const QString &name)
{
    // One to 64 ASCII letters, digits or underscores; an empty name, or one holding a backtick or
    // a blank, is refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch();
}

bool DatabaseSetup::applyFile(const QString &database, const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件：") + path;
        return false;
    }
    // The whole file goes to the client's standard input in one run, so a file may hold many
    // statements.
    const ToolResult result = MariaDbTools::RunSql(m_target, database, file.readAll());
    // The message names only the file, not its path, ahead of the client's own message.
    if (!result.ok)
        *error = QFileInfo(path).fileName() + QStringLiteral(": ") + result.error;
    return result.ok;
}

bool DatabaseSetup::databaseExists(QString *error, bool *exists) const
{
    // Batch mode without column names leaves only the count on the output, e.g. "1\n", which trims
    // and converts to 1.
    const ToolResult result = MariaDbTools::RunSql(
        m_target, QString(),
        "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME=" + literal(m_target.database),
        true);
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    *exists = result.output.trimmed().toInt() > 0;
    return true;
}

int DatabaseSetup::schemaVersion(QString *error) const
{
    const ToolResult result =
        MariaDbTools::RunSql(m_target, m_target.database, "SELECT * FROM schema_version LIMIT 1", true);
    if (!result.ok) {
        *error = result.error;
        return -1;
    }
    bool ok = false;
    // Takes the first tab-separated column of the first row. An empty table gives empty output,
    // which fails the conversion and is reported as an unreadable version.
    const int version = result.output.trimmed().split('\t').value(0).toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("数据库版本无法读取。");
        return -1;
    }
    return version;
}

bool DatabaseSetup::prepareDatabase(QString *error, bool *created) const
{
    if (created)
        *created = false;
    // The name is pasted between backticks into CREATE and DROP, so it must be plain before
    // anything runs.
    if (!isPlainName(m_target.database)) {
        *error = QStringLiteral("数据库名称不合法：") + m_target.database;
        return false;
    }
    bool exists = false;
    if (!databaseExists(error, &exists))
        return false;
    if (!exists) {
        const QByteArray name = m_target.database.toUtf8();
        ToolResult result = MariaDbTools::RunSql(m_target, QString(),
                                                 "CREATE DATABASE `" + name +
                                                     "` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci");
        if (!result.ok) {
            *error = result.error;
            return false;
        }
        // seed.sql runs only after schema.sql succeeds; a failure in either drops the new database
        // again.
        if (!applyFile(m_target.database, m_sqlFolder + QStringLiteral("schema.sql"), error) ||
            !applyFile(m_target.database, m_sqlFolder + QStringLiteral("seed.sql"), error)) {
            // A half-made database would pass for a whole one at the next start.
            MariaDbTools::RunSql(m_target, QString(), "DROP DATABASE `" + name + "`");
            return false;
        }
        if (created)
            *created = true;
    }

    // Runs for new and existing databases alike: a fresh database gets every upgrade above the
    // version its seed stored.
    const QMap<int, QString> upgrades = upgradeFiles();
    if (upgrades.isEmpty())
        return true;
    const int version = schemaVersion(error);
    if (version < 0)
        return false;
    // QMap iterates in ascending key order, so upgrades run by number; e.g. stored version 3 with
    // files 2, 4 and 5 applies 4, then 5. A failure stops at that file and leaves the earlier ones
    // applied.
    for (auto it = upgrades.cbegin(); it != upgrades.cend(); ++it) {
        if (it.key() <= version)
            continue;
        if (!applyFile(m_target.database, it.value(), error))
            return false;
    }
    return true;
}

QMap<int, QString> DatabaseSetup::upgradeFiles() const
{
    QMap<int, QString> upgrades;
    // A number, an underscore, anything, then .sql; other names are ignored. Two files with the
    // same number (0004_a.sql, 4_b.sql) share one key, and the file listed later wins.
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)_.*\\.sql$"));
    const QStringList files =
        QDir(m_sqlFolder + QStringLiteral("upgrades")).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = numbered.match(file);
        if (match.hasMatch())
            upgrades.insert(match.captured(1).toInt(), m_sqlFolder + QStringLiteral("upgrades/") + file);
    }
    return upgrades;
}

bool DatabaseSetup::prepareAccounts(QString *error) const
{
    const LumoraConfig &config = LumoraConfig::instance();
    const ToolResult users =
        MariaDbTools::RunSql(m_target, QString(), "SELECT User, Host FROM mysql.user", true);
    if (!users.ok) {
        *error = users.error;
        return false;
    }
    // Never in the binary log: any local user could read the password there.
    QByteArray sql = "SET SESSION sql_log_bin=0;\n";
    // The administrator has no password: it comes in through the socket ("localhost", which
    // never matches a TCP connection under skip-name-resolve), whose folder is ours alone.
    for (const QByteArray &line : users.output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Skips blank and malformed lines, such as the empty one after the final newline.
        if (fields.size() < 2)
            continue;
        const QString user = QString::fromUtf8(fields.at(0));
        const QString host = QString::fromUtf8(fields.at(1));
        // Every entry of the local account for a host other than localhost is dropped, which
        // leaves only the socket entry.
        if (user == config.localAccount && host != u"localhost")
            sql += "DROP USER " + literal(user) + "@" + literal(host) + ";\n";
    }
    // The host '%' lets the remote account in from any address.
    const QByteArray remote = literal(config.remoteAccount) + "@'%'";
    sql += "CREATE USER IF NOT EXISTS " + remote + " IDENTIFIED BY " + literal(config.remotePassword) + ";\n";
    // CREATE USER IF NOT EXISTS keeps the password of an account that already exists, so ALTER
    // sets the configured one every time.
    sql += "ALTER USER " + remote + " IDENTIFIED BY " + literal(config.remotePassword) + ";\n";
    sql += "GRANT ALL PRIVILEGES ON `" + m_target.database.toUtf8() + "`.* TO " + remote + ";\n";
    // A restore run from another machine loads into a scratch copy and swaps it in by rename.
    for (const QString &copy :
         {RestoreScratchName(m_target.database), RestoreRetiredName(m_target.database)}) {
        QByteArray pattern = copy.toUtf8();
        // Escaped, the grant matches the scratch and retired names exactly instead of every name
        // that differs at an underscore.
        pattern.replace("_", "\\_"); // "_" is a wildcard in a grant's database name
        sql += "GRANT ALL PRIVILEGES ON `" + pattern + "`.* TO " + remote + ";\n";
    }
    sql += "FLUSH PRIVILEGES;\n";
    // All statements run in one client session, so sql_log_bin=0 covers each of them.
    const ToolResult result = MariaDbTools::RunSql(m_target, QString(), sql);
    if (!result.ok)
        *error = result.error;
    return result.ok;
}

bool DatabaseSetup::forgetLoggedSecret(const QString &logFolder, QString *error) const
{
    const QByteArray secret = LumoraConfig::instance().remotePassword.toUtf8();
    // Without a password there is nothing to look for.
    if (secret.isEmpty())
        return true;
    const QFileInfoList logs = QDir(logFolder).entryInfoList(QDir::Files);
    // Every file in the folder is scanned, the index included; when none holds the password,
    // nothing is rotated or purged.
    if (std::none_of(logs.cbegin(), logs.cend(),
                     [&](const QFileInfo &log) { return FileContains(log.filePath(), secret); }))
        return true;
    const ToolResult current =
        MariaDbTools::RunSql(m_target, QString(), "FLUSH BINARY LOGS;\nSHOW MASTER STATUS;\n", true);
    const QByteArray name = current.output.trimmed().split('\t').value(0);
    if (!current.ok || name.isEmpty()) {
        *error = current.ok ? QStringLiteral("无法读取数据库的二进制日志。") : current.error;
        return false;
    }
    // A log goes only once InnoDB no longer needs it for crash recovery, which follows the
    // rotation by a moment: the purge is repeated until every older log has gone.
    for (int attempt = 0; attempt < kPurgeAttempts; ++attempt) {
        const ToolResult purged = MariaDbTools::RunSql(
            m_target, QString(), "PURGE BINARY LOGS TO " + literal(QString::fromUtf8(name)) + ";\nSHOW BINARY LOGS;\n",
            true);
        if (!purged.ok) {
            *error = purged.error;
            return false;
        }
        // SHOW BINARY LOGS prints one line per remaining log, so one line, or none, means only the
        // new log is left.
        if (purged.output.trimmed().split('\n').size() <= 1)
            return true;
        QThread::msleep(200);
    }
    *error = QStringLiteral("无法清除数据库的旧二进制日志。");
    return false;
}

} // namespace lumora
