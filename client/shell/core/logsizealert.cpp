/*
 * Decides whether the login log has outgrown the configured limit and words the reminder.
 */
#include "logsizealert.h"

#include "db.h"

namespace lumora {

std::optional<MessageText> LogSizeAlert(bool alertOn, int logRows, int limit)
{
    // A count equal to the limit raises nothing; only more rows than the limit do.
    if (!alertOn || logRows <= limit)
        return std::nullopt;
    return MessageText{
        QStringLiteral("提醒"),
        QStringLiteral("系统日志记录数现在：%1条，已超过预设的报警值：%2条！\n\n请注意及时清理。")
            .arg(logRows)
            .arg(limit),
        MessageIcon::Warning};
}

std::optional<MessageText> CheckLogSizeAlert()
{
    SqlQuery settings(QStringLiteral("SELECT rz_alert, rz_alert_num FROM baseset ORDER BY id LIMIT 1"));
    settings.exec();
    // A missing settings row or a switched-off alert gives no reminder, and the log is then not
    // counted.
    if (!settings.next() || !settings.value(0).toBool())
        return std::nullopt;
    const int limit = settings.integer(1);
    const int rows = QueryValue(QStringLiteral("SELECT COUNT(*) FROM rizhi")).toInt();
    return LogSizeAlert(true, rows, limit);
}

} // namespace lumora
