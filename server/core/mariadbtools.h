// The MariaDB command-line tools as the server runs them: argument lists, credentials in a
// private option file, exit status and error output checked, asynchronous as long tasks.
#pragma once

#include "db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QTemporaryDir;

namespace lumora {

class LongTask;

struct ToolResult {
    bool ok = false;
    QString error;     // the tool's own error text, or why it could not run
    QByteArray output; // standard output, for queries
};

// A "[client]" option file readable by this user only, removed when it goes out of scope.
// It is handed to a tool as its first argument, so no password reaches a command line, and
// as the only option file, so no other option file on the machine changes what a tool does.
class PrivateOptionFile {
public:
    explicit PrivateOptionFile(const DbParams &target);
    ~PrivateOptionFile();
    PrivateOptionFile(const PrivateOptionFile &) = delete;
    PrivateOptionFile &operator=(const PrivateOptionFile &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // The folder of each option file names the process that made it.
    static QString FolderPattern();
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString argument() const { return QStringLiteral("--defaults-file=") + m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_error;
};

// The account a load runs as: a fresh name and random password, all rights on one database and
// none elsewhere (no other database, no accounts, no files), so whatever a loaded file says
// reaches that database only. Made through the administrator; dropped when it goes out of scope.
// Through an account that may not make accounts (the workstation account, whose rights cover
// the system's databases only) the load runs as that account.
class LoadAccount {
public:
    LoadAccount(const DbParams &admin, const QString &database);
    ~LoadAccount();
    LoadAccount(const LoadAccount &) = delete;
    LoadAccount &operator=(const LoadAccount &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Drops the account now (once the load has ended).
    void drop();
    // The administrator's server and database as this account.
    DbParams params() const { return m_params; }
    // Every load account's name starts with it, then the making process's number.
    static QString NamePrefix() { return QStringLiteral("lumora_load_"); }

private:
    DbParams m_admin;
    DbParams m_params;
    QString m_connection; // the administrator's, for making and dropping the account
    bool m_made = false;
    QString m_error;
};

class MariaDbTools {
public:
    // The full path of a MariaDB program (mariadb, mariadb-dump, mariadbd, ...), looked up on
    // PATH and in the system folders; the bare name when it is nowhere.
    static QString program(const QString &name);
    // A string literal for SQL text we write ourselves (names and secrets of our own).
    static QByteArray Literal(const QString &value);

    // What a dump and a load need to know of the server: its packet limit (a tool with a
    // smaller one fails on a large photo row) and roughly how much the database holds.
    struct ServerFacts {
        qint64 maxAllowedPacket = 1024LL * 1024 * 1024; // the tools' own ceiling when unknown
        qint64 dataSize = 0;                            // 0: unknown
    };
    static ServerFacts ReadServerFacts(const DbParams &target);

    // Dumps the target's database into file: written privately (0600) to a temporary file
    // beside it, flushed to disk and renamed over file only when the tool succeeded and the
    // dump is complete, so a failure leaves an earlier file of that name as it was.
    // Cancelling is allowed. The task is started by the caller.
    static LongTask *DumpTask(const DbParams &target, const QString &file, QObject *parent = nullptr);
    // Loads a dump (or any SQL file) into database on the target's server. oneDatabase skips
    // whatever the file does after switching to another database. The client runs in its
    // sandbox (a client command such as "\!" or "system" fails the load) as a LoadAccount
    // of that database, so the file never reaches the accounts or another database.
    static LongTask *LoadTask(const DbParams &target, const QString &database, const QString &file,
                              bool oneDatabase, QObject *parent = nullptr);

    // The same, waiting for the end (for start-up and tests).
    static ToolResult Dump(const DbParams &target, const QString &file);
    static ToolResult Load(const DbParams &target, const QString &file);
    // Runs SQL text (fed on standard input) against a database ("" for none); with
    // batch set, standard output holds tab-separated rows without a header.
    static ToolResult RunSql(const DbParams &target, const QString &database, const QByteArray &sql,
                             bool batch = false);

    // Removes this user's option files whose program has ended without removing them (killed).
    static void RemoveStaleOptionFiles();

    // A dump file ends with the tool's completion line.
    static bool DumpComplete(const QString &file);
    // The temporary name a dump is written to before it replaces file.
    static QString PartialName(const QString &file) { return file + QStringLiteral(".part"); }
};

} // namespace lumora
