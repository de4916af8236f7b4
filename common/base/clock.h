// The program's today and now. Every rule and window asks here instead of the system clock,
// so that tests can hold the day and the time where they need them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lumora {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    // Holds the clock at a moment (tests); it stays there until moved on or reset.
    static void set(const QDateTime &moment);
    static void advanceSeconds(qint64 seconds);
    // Back to the system clock.
    static void reset();
};

} // namespace lumora
