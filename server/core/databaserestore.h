// Replaces the shared database by a backup file, after a safety dump of the current data.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QDate>
#include <QString>

namespace lumora {

// The safety dump of the day: folder + "Lumoradesk" + MMdd + "_bak.bak".
QString SafetyDumpFileName(const QString &folder, const QDate &day);
// Every backup of the system carries "Lumoradesk" in its name.
bool RestoreFileAcceptable(const QString &path);

struct RestoreOutcome {
    enum class Status { Restored, SafetyDumpFailed, LoadFailed };
    Status status = Status::Restored;
    QString safetyFile;
    QString error; // the tool's text

    bool loaded() const { return status != Status::SafetyDumpFailed; }
    // What the operator is told.
    MessageText message() const;
};

class DatabaseRestore {
public:
    DatabaseRestore(const DbParams &target, const QString &safetyFolder);

    // Safety dump first; when it fails nothing is loaded. On success of the load, LastBackDate
    // and the stored wait are written.
    RestoreOutcome Restore(const QString &path, const QString &timeText,
                           const QDate &today = QDate::currentDate()) const;

    QString safetyFile(const QDate &today = QDate::currentDate()) const
    {
        return SafetyDumpFileName(m_safetyFolder, today);
    }

private:
    DbParams m_target;
    QString m_safetyFolder;
};

} // namespace lumora
