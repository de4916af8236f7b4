/*
 * Compares each tick with the one before it, so the set time fires when it falls in the interval
 * after the previous tick up to and including now, even when that interval wraps past midnight.
 */
#include "dailybackuptrigger.h"

namespace lumora {

QTime DailyBackupTrigger::ParseTimeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:mm:ss"));
    return time;
}

bool DailyBackupTrigger::tick(const QTime &now, bool enabled, const QString &setTime)
{
    const QTime previous = m_previous;
    // The previous tick is stored before the checks, so a disabled or unreadable setting still
    // moves the window forward.
    m_previous = now;
    if (!enabled)
        return false;
    const QTime due = ParseTimeText(setTime);
    if (!due.isValid())
        return false;
    if (now >= previous)
        return previous < due && due <= now;
    // Midnight lies between the two ticks.
    return due > previous || due <= now;
}

} // namespace lumora
