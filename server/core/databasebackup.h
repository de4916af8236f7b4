// Backups of the shared database: by hand, daily and on closing, into one file per day.
#pragma once

#include "clock.h"
#include "db.h"
#include "messagekind.h"

#include <QDate>
#include <QString>

class QObject;

namespace lumora {

class LongTask;

// The backup columns of the single baseset row.
struct BackupSettings {
    bool autoBackup = false;
    QString autoBackupTime; // "HH:mm:ss"
    bool exitBackHint = false;
    QString backPath; // "123": no folder chosen
    QString lastBackDate;
    QString back1;
    QString back2;

    static BackupSettings read();
    // The automatic-backup settings dialog's save: an empty folder is stored as "123".
    static void saveAutomatic(const QString &folder, bool exitBackHint, bool autoBackup, const QString &time);
};

// Program folder + "backup/".
QString DefaultBackupFolder();
// A folder path with one trailing "/".
QString WithTrailingSlash(const QString &folder);
// The folder the automatic backups use: backpath unless it is empty or "123".
QString AutomaticBackupFolder(const QString &backPath, const QString &defaultFolder);
// folder + "Lumoradesk" + yyyyMMdd + ".bak".
QString BackupFileName(const QString &folder, const QDate &day);
// A stored wait in seconds: the number when it is above 0, else the fallback.
int StoredSeconds(const QString &text, int fallback);

struct BackupOutcome {
    bool ok = false;
    QString file;
    QString error; // the tool's text
};

// What the manual backup dialog refuses, in the order it checks; focusTime names the field.
struct BackupCheck {
    MessageText message;
    bool focusTime = false;
    bool needed() const { return !message.text.isEmpty(); }
};
BackupCheck CheckManualBackup(const QString &folder, const QString &timeText);
// The settings dialog refuses a folder with a quote or a blank.
MessageText CheckBackupFolderText(const QString &folder);

// A backup under way: the task (not yet started when handed out) and the file it writes.
struct BackupRun {
    LongTask *task = nullptr;
    QString file;
    BackupOutcome outcome() const;
};

class DatabaseBackup {
public:
    DatabaseBackup(const DbParams &target, const QString &defaultFolder = DefaultBackupFolder());

    // The daily and the closing backup: the folder of baseset; LastBackDate only on success.
    BackupRun StartBackupDatabase(QObject *parent, const QDate &today = Clock::today()) const;
    // By hand into a chosen folder; on success stores the folder, LastBackDate and the wait.
    BackupRun StartManualBackup(const QString &folder, const QString &timeText, QObject *parent,
                                const QDate &today = Clock::today()) const;

    // The same, waiting for the end.
    BackupOutcome BackupDatabase(const QDate &today = Clock::today()) const;
    BackupOutcome ManualBackup(const QString &folder, const QString &timeText,
                               const QDate &today = Clock::today()) const;

    // The folder BackupDatabase writes to, as the closing question names it.
    QString automaticFolder() const;

private:
    DbParams m_target;
    QString m_defaultFolder;
};

} // namespace lumora
