/*
 * Names the festivals that fall on a date and picks the text a calendar cell shows under it.
 * FestivalsOf checks three fixed tables in turn: lunar month and day through ToLunarDate,
 * Gregorian month and day, and the nth weekday of a month. CalendarCellText falls back to the
 * lunar month or day name when no festival matches.
 */
#include "festivals.h"

#include "lunardate.h"

namespace lumora {

namespace {

struct DayFestival {
    int month;
    int day;
    const char16_t *name;
};

const DayFestival kLunarFestivals[] = {
    {1, 1, u"春节"},    {1, 15, u"元宵节"}, {2, 2, u"龙抬头"}, {5, 5, u"端午节"},  {7, 7, u"七夕"},
    {7, 15, u"中元节"}, {8, 15, u"中秋节"}, {9, 9, u"重阳节"}, {12, 8, u"腊八节"}, {12, 23, u"小年"},
};

const DayFestival kSolarFestivals[] = {
    {1, 1, u"元旦"},    {2, 14, u"情人节"}, {3, 8, u"妇女节"},   {3, 12, u"植树节"}, {4, 1, u"愚人节"},
    {5, 1, u"劳动节"},  {5, 4, u"青年节"},  {6, 1, u"儿童节"},   {7, 1, u"建党节"},  {8, 1, u"建军节"},
    {9, 10, u"教师节"}, {10, 1, u"国庆节"}, {12, 25, u"圣诞节"},
};

struct WeekdayFestival {
    int month;
    int nth;       // the nth such weekday of the month
    int dayOfWeek; // Qt: 1 = Monday .. 7 = Sunday
    const char16_t *name;
};

const WeekdayFestival kWeekdayFestivals[] = {
    {5, 2, 7, u"母亲节"},
    {6, 3, 7, u"父亲节"},
    {11, 4, 4, u"感恩节"},
};

} // namespace

QStringList FestivalsOf(const QDate &date)
{
    QStringList names;
    if (!date.isValid())
        return names;
    // Lunar festivals and New Year's Eve apply only outside leap months, so a leap month that
    // repeats a month number does not name a festival a second time.
    if (const std::optional<LunarDate> lunar = ToLunarDate(date); lunar && !lunar->leapMonth) {
        for (const DayFestival &festival : kLunarFestivals) {
            if (festival.month == lunar->month && festival.day == lunar->day)
                names << QString::fromUtf16(festival.name);
        }
        // New Year's Eve is the last day of the twelfth month, whether it has 29 or 30 days.
        const std::optional<LunarDate> next = ToLunarDate(date.addDays(1));
        if (lunar->month == 12 && next && next->month == 1 && next->day == 1 && !next->leapMonth)
            names << QStringLiteral("除夕");
    }
    for (const DayFestival &festival : kSolarFestivals) {
        if (festival.month == date.month() && festival.day == date.day())
            names << QString::fromUtf16(festival.name);
    }
    for (const WeekdayFestival &festival : kWeekdayFestivals) {
        if (festival.month == date.month() && date.dayOfWeek() == festival.dayOfWeek &&
            (date.day() - 1) / 7 + 1 == festival.nth)
            names << QString::fromUtf16(festival.name);
    }
    return names;
}

QString CalendarCellText(const QDate &date)
{
    const QStringList festivals = FestivalsOf(date);
    if (!festivals.isEmpty())
        return festivals.first();
    const std::optional<LunarDate> lunar = ToLunarDate(date);
    if (!lunar)
        return {};
    // On the first lunar day the month's name replaces the day name; a date that cannot be
    // converted shows nothing.
    return lunar->day == 1 ? LunarMonthName(lunar->month, lunar->leapMonth) : LunarDayName(lunar->day);
}

} // namespace lumora
