// The festivals the perpetual calendar names: fixed Gregorian days, lunar days, and days
// counted by weekday within a month.
#pragma once

#include <QDate>
#include <QStringList>

namespace lumora {

// Lunar festivals first, then Gregorian ones, then those counted by weekday.
QStringList FestivalsOf(const QDate &date);

// What a calendar cell shows under the day: the first festival, else the lunar month's name
// on its first day, else the lunar day.
QString CalendarCellText(const QDate &date);

} // namespace lumora
