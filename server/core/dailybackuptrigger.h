// Decides on each one-second tick whether the daily backup is due.
#pragma once

#include <QString>
#include <QTime>

namespace lumora {

class DailyBackupTrigger {
public:
    // The tick before the first one is the start itself: a start after the set time waits
    // for the next day.
    explicit DailyBackupTrigger(const QTime &start) : m_previous(start) {}

    // True on the first tick at or past the set time ("HH:mm:ss") whose previous tick was
    // before it, so a second missed by a busy window still fires, and only once.
    bool tick(const QTime &now, bool enabled, const QString &setTime);

    // The stored time text of a picked time.
    static QString TimeText(const QTime &time) { return time.toString(QStringLiteral("HH:mm:ss")); }
    static QTime ParseTimeText(const QString &text);

private:
    QTime m_previous;
};

} // namespace lumora
