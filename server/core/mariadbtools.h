// The MariaDB command-line tools as the server runs them: argument lists, credentials in a
// private option file, exit status and error output checked.
#pragma once

#include "db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace lumora {

struct ToolResult {
    bool ok = false;
    QString error;     // the tool's own error text, or why it could not run
    QByteArray output; // standard output, for queries
};

// A "[client]" option file readable by this user only, removed when it goes out of scope.
// It is handed to a tool as its first argument, so no password reaches a command line.
class PrivateOptionFile {
public:
    explicit PrivateOptionFile(const DbParams &target);
    ~PrivateOptionFile();
    PrivateOptionFile(const PrivateOptionFile &) = delete;
    PrivateOptionFile &operator=(const PrivateOptionFile &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString argument() const { return QStringLiteral("--defaults-extra-file=") + m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_error;
};

class MariaDbTools {
public:
    // The full path of a MariaDB program (mariadb, mariadb-dump, mariadbd, ...), looked up on
    // PATH and in the system folders; the bare name when it is nowhere.
    static QString program(const QString &name);

    // Dumps the target's database into file: written to a temporary file beside it and
    // renamed over file only when the tool succeeded and the dump is complete, so a failure
    // leaves an earlier file of that name as it was.
    static ToolResult Dump(const DbParams &target, const QString &file);
    // Loads a dump file into the target's database.
    static ToolResult Load(const DbParams &target, const QString &file);
    // Runs SQL text (fed on standard input) against a database ("" for none); with
    // batch set, standard output holds tab-separated rows without a header.
    static ToolResult RunSql(const DbParams &target, const QString &database, const QByteArray &sql,
                             bool batch = false);

    // A dump file ends with the tool's completion line.
    static bool DumpComplete(const QString &file);
    // The temporary name a dump is written to before it replaces file.
    static QString PartialName(const QString &file) { return file + QStringLiteral(".part"); }

    // Longest wait for one tool; a tool still running then is killed and counts as failed.
    static constexpr int kToolTimeoutMs = 60 * 60 * 1000;
};

} // namespace lumora
