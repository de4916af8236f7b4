/*
 * Clears, at start-up, what an interrupted restore left on the server, and reports whether its
 * swap had already taken effect. ClearInterruptedRestore opens its own named connection, which
 * ConnectionGuard closes on every return and throw. It counts the scratch and retired databases
 * and reads the journal. Then it drops both copies and removes the journal. The journal is judged
 * before the drops because the scratch copy's table count shows whether the swap ran.
 */
#include "restoreleftovers.h"

#include "databasebackup.h"
#include "restorecopies.h"

#include <QFile>

namespace lumora {

namespace {
const QString kConnection = QStringLiteral("lumora_restore_leftovers");

// Our own names, derived from a plain database name.
QString identifier(const QString &name)
{
    // Backquotes inside the name are not escaped, so only names built from the configured database
    // name pass through here.
    return u'`' + name + u'`';
}

// Closes the connection on every way out.
struct ConnectionGuard {
    ~ConnectionGuard() { Db::close(kConnection); }
};
} // namespace

QString RestoreJournalFile(const QString &safetyFolder)
{
    return WithTrailingSlash(safetyFolder) + QStringLiteral(".restore-pending");
}

MessageText RestoreLeftovers::message() const
{
    return {QStringLiteral("提示"),
            QStringLiteral("上次的数据恢复已经生效，请重新登陆软件！恢复前的数据备份在：\r\r") + safetyFile,
            MessageIcon::Information};
}

RestoreLeftovers ClearInterruptedRestore(const DbParams &target, const QString &safetyFolder)
{
    RestoreLeftovers leftovers;
    const QString journal = RestoreJournalFile(safetyFolder);
    const QString scratch = RestoreScratchName(target.database);
    const QString retired = RestoreRetiredName(target.database);
    // Declared before the open so the connection is closed even when the open or a query throws.
    ConnectionGuard guard;
    QString error;
    if (!Db::open(target, &error, kConnection))
        throw DbError(error);
    const QSqlDatabase db = Db::database(kConnection);
    const int copies = QueryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                                 "WHERE SCHEMA_NAME IN (?, ?)"),
                                  {scratch, retired}, db)
                           .toInt();
    QFile file(journal);
    if (file.exists()) {
        // The swap is one RENAME: the scratch copy holds tables until it has run.
        const int waiting = QueryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                      "WHERE TABLE_SCHEMA=? AND TABLE_TYPE='BASE TABLE'"),
                                       {scratch}, db)
                                .toInt();
        // A journal whose scratch copy holds no base tables means the swap ran; if tables are
        // still waiting, tookEffect stays false and the live data is the data from before the
        // restore.
        if (waiting == 0 && file.open(QIODevice::ReadOnly)) {
            leftovers.tookEffect = true;
            leftovers.safetyFile = QString::fromUtf8(file.readAll()).trimmed();
            file.close();
        }
    }
    // The drops run only when at least one copy exists; IF EXISTS covers the other one if it is
    // missing.
    if (copies > 0) {
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(scratch), {}, db);
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(retired), {}, db);
    }
    // The journal goes last, so if a drop throws, the journal stays and the next start judges it
    // again.
    if (file.exists() && !file.remove())
        throw DbError(QStringLiteral("无法删除文件：") + journal);
    return leftovers;
}

} // namespace lumora
