#include "databaserestore.h"

#include "databasebackup.h"
#include "datetext.h"
#include "db.h"
#include "mariadbtools.h"

#include <QDir>

namespace lumora {

QString SafetyDumpFileName(const QString &folder, const QDate &day)
{
    return WithTrailingSlash(folder) + QStringLiteral("Lumoradesk") + day.toString(QStringLiteral("MMdd")) +
           QStringLiteral("_bak.bak");
}

bool RestoreFileAcceptable(const QString &path)
{
    return path.trimmed().toUpper().contains(QStringLiteral("LUMORADESK"));
}

MessageText RestoreOutcome::message() const
{
    switch (status) {
    case Status::Restored:
        return {QStringLiteral("提示"), QStringLiteral("数据恢复成功，请重新登陆软件！"),
                MessageIcon::Information};
    case Status::SafetyDumpFailed:
        return {QStringLiteral("提示"), QStringLiteral("恢复前备份当前数据失败，数据没有恢复！\r\r") + error,
                MessageIcon::Critical};
    case Status::LoadFailed:
        break;
    }
    return {QStringLiteral("提示"),
            QStringLiteral("数据恢复失败！\r\r") + error + QStringLiteral("\r\r恢复前的数据已备份在：\r") +
                safetyFile,
            MessageIcon::Critical};
}

DatabaseRestore::DatabaseRestore(const DbParams &target, const QString &safetyFolder)
    : m_target(target), m_safetyFolder(WithTrailingSlash(safetyFolder))
{
}

RestoreOutcome DatabaseRestore::Restore(const QString &path, const QString &timeText,
                                        const QDate &today) const
{
    RestoreOutcome outcome;
    outcome.safetyFile = safetyFile(today);
    QDir().mkpath(m_safetyFolder);
    const ToolResult safety = MariaDbTools::Dump(m_target, outcome.safetyFile);
    if (!safety.ok) {
        outcome.status = RestoreOutcome::Status::SafetyDumpFailed;
        outcome.error = safety.error;
        return outcome;
    }
    const ToolResult load = MariaDbTools::Load(m_target, path.trimmed());
    if (!load.ok) {
        outcome.status = RestoreOutcome::Status::LoadFailed;
        outcome.error = load.error;
        return outcome;
    }
    try {
        Execute(QStringLiteral("UPDATE baseset SET LastBackDate=?, back2=?"),
                {NowText(), StoredSeconds(timeText, 30)});
    } catch (const DbError &error) {
        outcome.status = RestoreOutcome::Status::LoadFailed;
        outcome.error = error.message();
    }
    return outcome;
}

} // namespace lumora
