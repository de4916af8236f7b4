/*
 * Keeps an optional fixed moment behind one mutex. While the moment is set, every read returns it;
 * otherwise reads return the system time.
 */
#include "clock.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace lumora {

namespace {

QMutex g_mutex;
std::optional<QDateTime> g_fixed;

} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&g_mutex);
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &moment)
{
    QMutexLocker lock(&g_mutex);
    g_fixed = moment;
}

void Clock::advanceSeconds(qint64 seconds)
{
    QMutexLocker lock(&g_mutex);
    // Advancing an unset clock fixes it at the current system time plus the seconds, so it stops
    // following the system clock until reset().
    g_fixed = (g_fixed ? *g_fixed : QDateTime::currentDateTime()).addSecs(seconds);
}

void Clock::reset()
{
    QMutexLocker lock(&g_mutex);
    g_fixed.reset();
}

} // namespace lumora
