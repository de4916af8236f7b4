/*
 * Runs a restore as a queue of steps driven from the event loop. The steps are: a safety dump of
 * the live database, an empty scratch database, the chosen file loaded into it, a check of its
 * tables and schema version, schema.sql and any newer upgrade files, one RENAME TABLE that moves
 * live tables out and scratch tables in, and a stamp in baseset. Each step returns a LongTask to
 * wait for, or nullptr to go on at once. A DbError thrown by a step, or a failed task, ends the
 * run through fail. A journal file written just before the rename keeps the safety file's name
 * until acknowledge removes it.
 */
#include "databaserestore.h"

#include "databasebackup.h"
#include "databasesetup.h"
#include "datetext.h"
#include "filereplacement.h"
#include "longtask.h"
#include "mariadbtools.h"
#include "restoreleftovers.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace lumora {

namespace {

// One named connection serves every step; connection() opens it lazily, and it is closed when the
// run finishes or fails and in the destructor.
const QString kConnection = QStringLiteral("lumora_restore");
// Workstations were sent away; a session still holding a table gets this long to let go.
constexpr int kSwapLockWaitSeconds = 60;

// Table names come from the restored file: quoted as identifiers, never pasted bare.
QString identifier(const QString &name)
{
    // Doubling each backtick keeps a name from closing the quotes early: a`b becomes `a``b`.
    QString quoted = name;
    quoted.replace(u'`', QStringLiteral("``"));
    return u'`' + quoted + u'`';
}

// Only base tables are listed, so views are neither renamed nor counted; the schema name is bound
// as a parameter.
QStringList baseTables(const QString &database, const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT table_name FROM information_schema.TABLES "
                                  "WHERE table_schema=? AND table_type='BASE TABLE'"),
                   {database}, db);
    query.exec();
    QStringList names;
    while (query.next())
        names << query.text(0);
    return names;
}

// For folder "/bk/" and 5 March the prefix is "/bk/Lumoradesk0305_bak".
QString safetyPrefix(const QString &folder, const QDate &day)
{
    return WithTrailingSlash(folder) + QStringLiteral("Lumoradesk") + day.toString(QStringLiteral("MMdd")) +
           QStringLiteral("_bak");
}

} // namespace

QString SafetyDumpFileName(const QString &folder, const QDate &day)
{
    return safetyPrefix(folder, day) + QStringLiteral(".bak");
}

QString NextSafetyDumpFileName(const QString &folder, const QDate &day)
{
    // Numbering starts at 2 after the plain name: if _bak.bak and _bak2.bak exist, _bak3.bak is
    // returned.
    QString name = SafetyDumpFileName(folder, day);
    for (int number = 2; QFileInfo::exists(name); ++number)
        name = safetyPrefix(folder, day) + QString::number(number) + QStringLiteral(".bak");
    return name;
}

bool RestoreFileAcceptable(const QString &path)
{
    // The check is case-insensitive and matches anywhere in the path, folder names included.
    return path.trimmed().toUpper().contains(QStringLiteral("LUMORADESK"));
}

MessageText RestoreOutcome::message() const
{
    // The location is appended only once the safety dump has completed; it is empty otherwise.
    const QString kept =
        safetyFile.isEmpty() ? QString() : QStringLiteral("\r\r恢复前的数据已备份在：\r") + safetyFile;
    switch (status) {
    case Status::Restored:
        return {QStringLiteral("提示"), QStringLiteral("数据恢复成功，请重新登陆软件！"),
                MessageIcon::Information};
    case Status::SafetyDumpFailed:
        return {QStringLiteral("提示"), QStringLiteral("恢复前备份当前数据失败，数据没有恢复！\r\r") + error,
                MessageIcon::Critical};
    case Status::Cancelled:
        return {QStringLiteral("提示"), QStringLiteral("数据恢复已取消，当前数据保持不变。") + kept,
                MessageIcon::Warning};
    case Status::LoadFailed:
        // LoadFailed shares the fallback message after the switch.
        break;
    }
    return {QStringLiteral("提示"), QStringLiteral("数据恢复失败！当前数据保持不变。\r\r") + error + kept,
            MessageIcon::Critical};
}

DatabaseRestore::DatabaseRestore(const DbParams &target, const QString &safetyFolder,
                                 const QString &sqlFolder, QObject *parent)
    : QObject(parent), m_target(target), m_safetyFolder(WithTrailingSlash(safetyFolder)),
      m_sqlFolder(WithTrailingSlash(sqlFolder))
{
}

DatabaseRestore::~DatabaseRestore()
{
    Db::close(kConnection);
}

QSqlDatabase DatabaseRestore::connection() const
{
    // A failed open becomes a DbError; runNext catches it when it is thrown inside a step.
    if (!Db::isOpen(kConnection)) {
        QString error;
        if (!Db::open(m_target, &error, kConnection))
            throw DbError(error);
    }
    return Db::database(kConnection);
}

void DatabaseRestore::start(const QString &path, const QString &timeText, const QDate &today)
{
    // A second start during a run is ignored; the fields reset below let one object run restores
    // again.
    if (m_running)
        return;
    m_running = true;
    m_swapped = false;
    m_outcome = {};
    m_path = path.trimmed();
    m_seconds = StoredSeconds(timeText, 30);
    // The name is fixed before the dump exists, so each restore on the same day gets its own file.
    const QString safety = NextSafetyDumpFileName(m_safetyFolder, today);
    const QString scratch = ScratchName(m_target.database);
    QDir().mkpath(m_safetyFolder);

    // Builds a step that loads one SQL file into the scratch database; the task is made only when
    // its step comes up.
    const auto load = [this, scratch](const QString &file) {
        return [this, scratch, file] {
            LongTask *task = MariaDbTools::LoadTask(m_target, scratch, file, false, this);
            task->setCancellable(true);
            return task;
        };
    };
    m_steps.clear();
    // A dump that completes sets safetyFile; runNext relies on it still being empty to tell a
    // failed dump from a failed load.
    m_steps.push_back({[this, safety] {
                           LongTask *task = MariaDbTools::DumpTask(m_target, safety, this);
                           task->addCompletion([this, safety](const LongTask::Result &result) {
                               if (result.ok)
                                   m_outcome.safetyFile = safety;
                               return QString();
                           });
                           return task;
                       },
                       0, 30});
    // Steps 2 to 8 follow.
    m_steps.push_back({[this] { return prepareScratch(); }, 30, 31});
    // The restored file may switch to another database; what it does there is skipped.
    m_steps.push_back({[this, scratch] {
                           LongTask *task = MariaDbTools::LoadTask(m_target, scratch, m_path, true, this);
                           task->setCancellable(true);
                           return task;
                       },
                       31, 85});
    m_steps.push_back({[this] { return checkScratch(); }, 85, 86});
    // Tables the file lacks are made empty, as a new database has them.
    m_steps.push_back({load(m_sqlFolder + QStringLiteral("schema.sql")), 86, 90});
    // After the version is restored, upgrade loads are pushed to the front of the queue, so they
    // run before the swap. Walking the keys backwards keeps them ascending: with keys 2, 3, 4 and
    // version 2, 4 is pushed and then 3, giving 3, 4, swap, stamp.
    m_steps.push_back({[this, load] {
                           // A file from before an upgrade gets that upgrade, in number order. schema.sql
                           // has just stamped its own version on a file that had none: put the file's back.
                           const int version = m_fileVersion;
                           SqlQuery(QStringLiteral("UPDATE %1.schema_version SET version = ?")
                                        .arg(identifier(ScratchName(m_target.database))),
                                    {version}, connection())
                               .exec();
                           const QMap<int, QString> upgrades =
                               DatabaseSetup(m_target, m_sqlFolder).upgradeFiles();
                           const QList<int> numbers = upgrades.keys();
                           for (auto it = numbers.crbegin(); it != numbers.crend(); ++it) {
                               if (*it > version)
                                   m_steps.push_front(Step{load(upgrades.value(*it)), 90, 92});
                           }
                           // nullptr lets runNext go on to the queued upgrades at once.
                           return static_cast<LongTask *>(nullptr);
                       },
                       90, 92});
    m_steps.push_back({[this] { return swapTables(); }, 92, 97});
    m_steps.push_back({[this] { return stamp(); }, 97, 100});
    // Deferred, so start returns before any signal; Restore connects finished before calling
    // start.
    QTimer::singleShot(0, this, &DatabaseRestore::runNext);
}

void DatabaseRestore::runNext()
{
    // A run ended by fail stops here, even if a timer was still pending.
    if (!m_running)
        return;
    // An empty queue means every step succeeded; the status keeps the Restored set in start.
    if (m_steps.empty()) {
        m_running = false;
        Db::close(kConnection);
        emit progress(100);
        emit finished();
        return;
    }
    // The current step is kept for mapping task progress onto its range.
    m_current = m_steps.front();
    m_steps.pop_front();
    emit progress(m_current.from);
    LongTask *task = nullptr;
    try {
        task = m_current.run();
    } catch (const DbError &error) {
        fail(RestoreOutcome::Status::LoadFailed, error.message());
        return;
    }
    if (!task) {
        QTimer::singleShot(0, this, &DatabaseRestore::runNext);
        return;
    }
    m_task = task;
    // The task's share is scaled into the step's range: for range 31 to 85 with 50 of 200 done,
    // 54*50/200 is 13, so 44 is reported. A total of 0 is ignored.
    connect(task, &LongTask::progress, this, [this](qint64 done, qint64 total) {
        if (total > 0)
            emit progress(m_current.from +
                          int((m_current.to - m_current.from) * std::min(done, total) / total));
    });
    connect(task, &LongTask::finished, this, [this, task](bool ok) {
        m_task = nullptr;
        // deleteLater, because the task is still emitting; the result read next stays valid until
        // control returns to the loop.
        task->deleteLater();
        const LongTask::Result &result = task->result();
        if (ok) {
            runNext();
            return;
        }
        // A cancel comes first. Otherwise, with no safety file yet, the failing task can only have
        // been the dump; any later failure is a load failure.
        if (result.cancelled)
            fail(RestoreOutcome::Status::Cancelled, result.error);
        else if (m_outcome.safetyFile.isEmpty())
            fail(RestoreOutcome::Status::SafetyDumpFailed, result.error);
        else
            fail(RestoreOutcome::Status::LoadFailed, result.error);
    });
    task->start();
}

void DatabaseRestore::fail(RestoreOutcome::Status status, const QString &error)
{
    // The queue is cleared so no step follows. Before the swap the live data is untouched, so the
    // copies and the journal go. After it the journal stays, so the operator is still told.
    m_steps.clear();
    if (!m_swapped) {
        dropScratch();
        QFile::remove(RestoreJournalFile(m_safetyFolder));
    }
    Db::close(kConnection);
    m_outcome.status = status;
    m_outcome.error = error;
    m_running = false;
    emit finished();
}

void DatabaseRestore::dropScratch()
{
    // The scratch database is made only after the dump has completed, so there is nothing to drop
    // before.
    if (m_outcome.safetyFile.isEmpty())
        return; // nothing was made yet
    try {
        const QSqlDatabase db = connection();
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(ScratchName(m_target.database)), {},
                db);
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(RetiredName(m_target.database)), {},
                db);
    } catch (const DbError &) {
        // a leftover scratch copy is dropped by the next restore
    }
}

void DatabaseRestore::acknowledge()
{
    QFile::remove(RestoreJournalFile(m_safetyFolder));
}

bool DatabaseRestore::canCancel() const
{
    return m_running && !m_swapped && m_task && m_task->canCancel();
}

void DatabaseRestore::cancel()
{
    if (canCancel())
        m_task->cancel();
}

// The names are checked first because they are pasted into statements. Any scratch copy left from
// an earlier run is dropped, then recreated empty with the server's character set and collation.
LongTask *DatabaseRestore::prepareScratch()
{
    // Database names are pasted into statements as identifiers.
    if (!DatabaseSetup::isPlainName(ScratchName(m_target.database)) ||
        !DatabaseSetup::isPlainName(RetiredName(m_target.database)))
        throw DbError(QStringLiteral("数据库名称不合法：") + m_target.database);
    const QSqlDatabase db = connection();
    const QString scratch = identifier(ScratchName(m_target.database));
    Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + scratch, {}, db);
    Execute(QStringLiteral("CREATE DATABASE ") + scratch +
                QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci"),
            {}, db);
    return nullptr;
}

LongTask *DatabaseRestore::checkScratch()
{
    const QString scratch = ScratchName(m_target.database);
    const QStringList tables = baseTables(scratch, connection());
    if (tables.isEmpty())
        throw DbError(QStringLiteral("备份数据文件中没有数据表：") + m_path);
    // Without a schema_version table, or with a null value, the file counts as version 1.
    m_fileVersion = 1;
    if (tables.contains(QStringLiteral("schema_version"), Qt::CaseInsensitive)) {
        const QVariant version = QueryValue(
            QStringLiteral("SELECT version FROM %1.schema_version LIMIT 1").arg(identifier(scratch)), {},
            connection());
        if (version.isValid() && !version.isNull())
            m_fileVersion = version.toInt();
    }
    return nullptr;
}

// One rename list moves every live table to the retired database and every scratch table into the
// live one.
LongTask *DatabaseRestore::swapTables()
{
    const QSqlDatabase db = connection();
    const QString live = m_target.database;
    const QString scratch = ScratchName(live);
    const QString retired = RetiredName(live);
    Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(retired), {}, db);
    Execute(QStringLiteral("CREATE DATABASE ") + identifier(retired), {}, db);
    QStringList renames;
    for (const QString &table : baseTables(live, db))
        renames << identifier(live) + u'.' + identifier(table) + QStringLiteral(" TO ") +
                       identifier(retired) + u'.' + identifier(table);
    for (const QString &table : baseTables(scratch, db))
        renames << identifier(scratch) + u'.' + identifier(table) + QStringLiteral(" TO ") +
                       identifier(live) + u'.' + identifier(table);
    // RENAME TABLE waits at most 60 seconds for locks held by other sessions, then fails.
    // m_swapped is still false then, so fail drops the copies and the live tables stay.
    Execute(QStringLiteral("SET SESSION lock_wait_timeout=%1").arg(kSwapLockWaitSeconds), {}, db);
    // Should the program end before the operator is told, the next start still tells.
    if (!ReplaceFileWith(RestoreJournalFile(m_safetyFolder), m_outcome.safetyFile.toUtf8()))
        throw DbError(QStringLiteral("无法写入文件：") + RestoreJournalFile(m_safetyFolder));
    // One statement: every table changes place, or none does.
    Execute(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")), {}, db);
    // From here on, cancel is refused and fail keeps the journal.
    m_swapped = true;
    try {
        // The retired database now holds the old tables and the scratch one is empty; a failure
        // here still leaves the restore done.
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(retired), {}, db);
        Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identifier(scratch), {}, db);
    } catch (const DbError &) {
        // the old tables stay in the retired copy until the next restore drops it
    }
    return nullptr;
}

LongTask *DatabaseRestore::stamp()
{
    try {
        // The UPDATE has no WHERE, so it writes every row of baseset.
        Execute(QStringLiteral("UPDATE %1.baseset SET LastBackDate=?, back2=?")
                    .arg(identifier(m_target.database)),
                {NowText(), m_seconds}, connection());
    } catch (const DbError &) {
        // the data is restored; only the date of the last restore is missing
    }
    return nullptr;
}

RestoreOutcome DatabaseRestore::Restore(const QString &path, const QString &timeText, const QDate &today)
{
    // If a run is already going, start ignores the new arguments and this waits for that run's
    // end.
    QEventLoop loop;
    connect(this, &DatabaseRestore::finished, &loop, &QEventLoop::quit);
    start(path, timeText, today);
    if (m_running)
        loop.exec();
    return m_outcome;
}

} // namespace lumora
