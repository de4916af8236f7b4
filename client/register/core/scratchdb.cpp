/*
 * Opens the local SQLite scratch file under a fixed named connection and makes sure its tables
 * exist. ConnectTempDb checks that the file is there before opening, because opening SQLite on a
 * missing path would create an empty file. TempDb hands out the named connection without opening
 * it. CreateScratchFile builds a file under a separate throwaway connection and removes that
 * connection afterwards.
 */
#include "scratchdb.h"

#include "programfolder.h"
#include "scratchtables.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace lumora {

namespace {

bool createTables(QSqlDatabase &db, QString *error)
{
    // Runs the statements in list order; the first one that fails stops the loop and its error
    // text is reported, while tables already created stay.
    for (const QString &statement : ScratchTableStatements()) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool openFile(const QString &connectionName, const QString &filePath, QString *error)
{
    // Reuses a connection already registered under the name (false: do not open it yet) instead of
    // adding a second one.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(filePath);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Closes again when a table cannot be created, so the connection is not left open on a
    // half-built file.
    if (!createTables(db, error)) {
        db.close();
        return false;
    }
    return true;
}

} // namespace

QString ScratchFileMissingText()
{
    return QStringLiteral("没有找到临时数据库文件“tempgdzc.mdb”，重新安装客户端软件可能会解决问题。");
}

ScratchStatus ConnectTempDb(const QString &folder, QString *error)
{
    // An open connection returns at once, without checking the folder or the file again.
    if (QSqlDatabase::contains(kScratchConnection) && TempDb().isOpen())
        return ScratchStatus::Connected;
    QString base = folder.isEmpty() ? ProgramFolder() : folder;
    // Ensures a separator, so "C:/app" becomes "C:/app/tempgdzc.mdb".
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString filePath = base + kScratchFileName;
    if (!QFileInfo(filePath).isFile()) {
        if (error)
            *error = ScratchFileMissingText();
        return ScratchStatus::FileMissing;
    }
    return openFile(kScratchConnection, filePath, error) ? ScratchStatus::Connected
                                                         : ScratchStatus::Failed;
}

void DisconnectTempDb()
{
    // Closes but keeps the connection registered, so a later ConnectTempDb reuses it.
    if (QSqlDatabase::contains(kScratchConnection))
        TempDb().close();
}

QSqlDatabase TempDb()
{
    // Does not open the connection; with no connection of that name Qt returns an invalid
    // QSqlDatabase.
    return QSqlDatabase::database(kScratchConnection, false);
}

bool CreateScratchFile(const QString &filePath, QString *error)
{
    const QString connectionName = QStringLiteral("lumora_scratch_create");
    bool ok = false;
    {
        ok = openFile(connectionName, filePath, error);
        if (ok)
            QSqlDatabase::database(connectionName, false).close();
    }
    // Reached only after every QSqlDatabase copy for this connection has gone out of scope, as Qt
    // needs before removing a connection.
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

} // namespace lumora
