// Replaces the shared database by a backup file, after a safety dump of the current data.
// The file is loaded into a scratch database and brought to the current schema there; only a
// whole, upgraded copy takes the place of the live tables, in one rename. A load that fails
// or is stopped leaves the live database as it was.
#pragma once

#include "clock.h"
#include "db.h"
#include "messagekind.h"
#include "programfolder.h"
#include "restorecopies.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace lumora {

class LongTask;

// The day's first safety dump: folder + "Lumoradesk" + MMdd + "_bak.bak".
QString SafetyDumpFileName(const QString &folder, const QDate &day);
// The name a new safety dump gets: the day's first name, or "_bak2", "_bak3", ... after it,
// so no safety dump ever replaces another (nor the file being restored).
QString NextSafetyDumpFileName(const QString &folder, const QDate &day);
// Every backup of the system carries "Lumoradesk" in its name.
bool RestoreFileAcceptable(const QString &path);

struct RestoreOutcome {
    enum class Status { Restored, SafetyDumpFailed, LoadFailed, Cancelled };
    Status status = Status::Restored;
    QString safetyFile; // empty until the safety dump is complete
    QString error;      // the tool's or the server's text

    // What the operator is told.
    MessageText message() const;
};

class DatabaseRestore : public QObject {
    Q_OBJECT
public:
    // sqlFolder holds schema.sql and upgrades/ for bringing an older dump up to date.
    DatabaseRestore(const DbParams &target, const QString &safetyFolder,
                    const QString &sqlFolder = ProgramFolder() + QStringLiteral("db/"), QObject *parent = nullptr);
    ~DatabaseRestore() override;

    QString safetyFile(const QDate &today = Clock::today()) const
    {
        return NextSafetyDumpFileName(m_safetyFolder, today);
    }

    // Starts the restore; progress and finished follow from the event loop. On success
    // LastBackDate and the stored wait are written.
    void start(const QString &path, const QString &timeText, const QDate &today = Clock::today());
    bool isRunning() const { return m_running; }
    // Only while the safety dump or the load runs: nothing of the live data is touched then.
    bool canCancel() const;
    void cancel();
    const RestoreOutcome &outcome() const { return m_outcome; }
    // The operator has been told the outcome: a later start has nothing more to say of it.
    void acknowledge();

    // The same, waiting for the end.
    RestoreOutcome Restore(const QString &path, const QString &timeText,
                           const QDate &today = Clock::today());

    // The scratch database a restore loads into and the one the replaced tables pass through.
    static QString ScratchName(const QString &database) { return RestoreScratchName(database); }
    static QString RetiredName(const QString &database) { return RestoreRetiredName(database); }

signals:
    void progress(int percent);
    void finished();

private:
    // A step either starts a task (and the next step waits for it) or does its work at once;
    // it returns the task, or nullptr, and fails by throwing DbError.
    struct Step {
        std::function<LongTask *()> run;
        int from = 0; // progress range of the step
        int to = 0;
    };
    void runNext();
    void fail(RestoreOutcome::Status status, const QString &error);
    void dropScratch();
    LongTask *prepareScratch();
    LongTask *checkScratch();
    LongTask *swapTables();
    LongTask *stamp();
    QSqlDatabase connection() const;

    DbParams m_target;
    QString m_safetyFolder;
    QString m_sqlFolder;
    QString m_path;
    int m_seconds = 30;
    // The version of the loaded file; a file from before versioning counts as the first.
    int m_fileVersion = 1;
    bool m_running = false;
    bool m_swapped = false;
    std::deque<Step> m_steps;
    Step m_current;
    LongTask *m_task = nullptr;
    RestoreOutcome m_outcome;
};

} // namespace lumora
