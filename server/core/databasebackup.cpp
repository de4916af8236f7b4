/*
 * Reads and stores the backup columns of baseset, turns folder text into the dated dump file name,
 * and starts dumps. Each Start method returns a BackupRun holding the dump task and the file name.
 * It also adds a completion that writes LastBackDate, and for a manual run the folder and the
 * wait, only when the dump succeeded. The blocking forms own the task, wait for it and read its
 * outcome.
 */
#include "databasebackup.h"

#include "datetext.h"
#include "db.h"
#include "longtask.h"
#include "mariadbtools.h"
#include "programfolder.h"

#include <QDir>

#include <memory>

namespace lumora {

namespace {

bool flag(const QVariant &value)
{
    // Any nonzero integer counts as set; text that is not a number reads as 0.
    return value.toInt() != 0;
}

} // namespace

BackupSettings BackupSettings::read()
{
    SqlQuery query(
        QStringLiteral("SELECT auto_backup, auto_backup_time, exit_back_hint, backpath, LastBackDate, "
                       "back1, back2 FROM baseset LIMIT 1"));
    query.exec();
    BackupSettings settings;
    // With no baseset row every field keeps its default: automatic backup is off and backPath is
    // empty, which AutomaticBackupFolder turns into the default folder.
    if (!query.next())
        return settings;
    settings.autoBackup = flag(query.value(0));
    settings.autoBackupTime = query.text(1);
    settings.exitBackHint = flag(query.value(2));
    settings.backPath = query.text(3);
    settings.lastBackDate = query.text(4);
    settings.back1 = query.text(5);
    settings.back2 = query.text(6);
    return settings;
}

void BackupSettings::saveAutomatic(const QString &folder, bool exitBackHint, bool autoBackup,
                                   const QString &time)
{
    const QString path = folder.trimmed().isEmpty() ? QStringLiteral("123") : folder.trimmed();
    Execute(
        QStringLiteral("UPDATE baseset SET BackPath=?, exit_back_hint=?, auto_backup=?, auto_backup_time=?"),
        {path, exitBackHint ? 1 : 0, autoBackup ? 1 : 0, time});
}

QString DefaultBackupFolder()
{
    return ProgramFolder() + QStringLiteral("backup/");
}

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString AutomaticBackupFolder(const QString &backPath, const QString &defaultFolder)
{
    const QString path = backPath.trimmed();
    if (path.isEmpty() || path == u"123")
        return defaultFolder;
    return WithTrailingSlash(path);
}

QString BackupFileName(const QString &folder, const QDate &day)
{
    // A folder without a trailing slash gains one, so "/data/bk" and "/data/bk/" give the same
    // file, and all backups made on one day share one file name.
    return WithTrailingSlash(folder) + QStringLiteral("Lumoradesk") +
           day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".bak");
}

int StoredSeconds(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // " 30 " gives 30, while "0", "-5" and "abc" give the fallback.
    return ok && value > 0 ? value : fallback;
}

BackupCheck CheckManualBackup(const QString &folderText, const QString &timeText)
{
    const QString folder = folderText.trimmed();
    if (folder.isEmpty())
        return {{QStringLiteral("提示"), QStringLiteral("请选择数据备份路径！"), MessageIcon::Information}};
    // A trimmed path of one or two characters, such as "/", is refused as too short.
    if (folder.size() <= 2)
        return {
            {QStringLiteral("提示"), QStringLiteral("备份路径不合法，请重新选择！"), MessageIcon::Warning}};
    // This is the only refusal that asks the dialog to focus the time field, and it comes before
    // the folder's existence is checked.
    if (timeText.trimmed().isEmpty())
        return {{QStringLiteral("提示"), QStringLiteral("请填写备份所需时间！"), MessageIcon::Information},
                true};
    if (!QDir(folder).exists())
        return {{QStringLiteral("请检查"), QStringLiteral("存放备份文件的目标文件夹不存在，请重新选择！"),
                 MessageIcon::Warning}};
    return {CheckBackupFolderText(folder)};
}

MessageText CheckBackupFolderText(const QString &folderText)
{
    const QString folder = folderText.trimmed();
    if (folder.contains(u'\''))
        return {QStringLiteral("警告"),
                QStringLiteral("所选的备份路径中存在引号，可能会无法备份，请另选备份路径！"),
                MessageIcon::Warning};
    if (folder.contains(u' '))
        return {QStringLiteral("警告"),
                QStringLiteral("所选的备份路径中存在空格，可能会无法备份，请另选备份路径！"),
                MessageIcon::Critical};
    return {};
}

DatabaseBackup::DatabaseBackup(const DbParams &target, const QString &defaultFolder)
    : m_target(target), m_defaultFolder(WithTrailingSlash(defaultFolder))
{
}

QString DatabaseBackup::automaticFolder() const
{
    return AutomaticBackupFolder(BackupSettings::read().backPath, m_defaultFolder);
}

BackupOutcome BackupRun::outcome() const
{
    BackupOutcome outcome;
    outcome.file = file;
    // ok needs a finished task with a good result; the error text is copied even when ok is false.
    outcome.ok = task->isFinished() && task->result().ok;
    outcome.error = task->result().error;
    return outcome;
}

BackupRun DatabaseBackup::StartBackupDatabase(QObject *parent, const QDate &today) const
{
    QString folder;
    try {
        folder = automaticFolder();
    } catch (const DbError &error) {
        return {LongTask::failure(error.message(), parent), {}};
    }
    QDir().mkpath(folder);
    BackupRun run{MariaDbTools::DumpTask(m_target, BackupFileName(folder, today), parent),
                  BackupFileName(folder, today)};
    // Runs after the dump. A failed dump leaves LastBackDate untouched, and the update's own
    // database error message is returned as this completion's text.
    run.task->addCompletion([](const LongTask::Result &result) -> QString {
        if (!result.ok)
            return {};
        try {
            Execute(QStringLiteral("UPDATE baseset SET LastBackDate=?"), {NowText()});
        } catch (const DbError &error) {
            return error.message();
        }
        return {};
    });
    return run;
}

BackupRun DatabaseBackup::StartManualBackup(const QString &folderText, const QString &timeText, QObject *parent,
                                            const QDate &today) const
{
    const QString folder = WithTrailingSlash(folderText.trimmed());
    BackupRun run{MariaDbTools::DumpTask(m_target, BackupFileName(folder, today), parent),
                  BackupFileName(folder, today)};
    // An empty, non-numeric or non-positive wait is stored as 6 seconds.
    const int seconds = StoredSeconds(timeText, 6);
    // The folder and the wait are captured by value because the completion runs after this method
    // has returned.
    run.task->addCompletion([folder, seconds](const LongTask::Result &result) -> QString {
        if (!result.ok)
            return {};
        try {
            Execute(QStringLiteral("UPDATE baseset SET backpath=?, LastBackDate=?, back1=?"),
                    {folder, NowText(), seconds});
        } catch (const DbError &error) {
            return error.message();
        }
        return {};
    });
    return run;
}

BackupOutcome DatabaseBackup::BackupDatabase(const QDate &today) const
{
    const BackupRun run = StartBackupDatabase(nullptr, today);
    // With no parent the task is owned here and deleted when this method returns, after its
    // outcome has been read.
    std::unique_ptr<LongTask> owner(run.task);
    run.task->waitForFinished();
    return run.outcome();
}

BackupOutcome DatabaseBackup::ManualBackup(const QString &folderText, const QString &timeText,
                                           const QDate &today) const
{
    const BackupRun run = StartManualBackup(folderText, timeText, nullptr, today);
    std::unique_ptr<LongTask> owner(run.task);
    run.task->waitForFinished();
    return run.outcome();
}

} // namespace lumora
