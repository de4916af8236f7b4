// Holds the program's clock at a moment for one test and gives it back to the system clock
// when the test ends, also when a check fails half-way.
#pragma once

#include "clock.h"

namespace lumora::test {

class FixedClock {
public:
    explicit FixedClock(const QDateTime &moment) { Clock::set(moment); }
    ~FixedClock() { Clock::reset(); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    void set(const QDateTime &moment) { Clock::set(moment); }
    void advanceSeconds(qint64 seconds) { Clock::advanceSeconds(seconds); }
};

} // namespace lumora::test
