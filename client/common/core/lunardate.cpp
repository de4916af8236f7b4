/*
 * Converts a Gregorian QDate to the Chinese lunar calendar through ICU, then names its parts in
 * Chinese: the cyclic year, the month with its leap mark, and the day. Each naming function
 * returns an empty string when its number is out of range. LunarDateText is also empty for an
 * invalid date or an ICU failure.
 */
#include "lunardate.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace lumora {

// A new ICU calendar is created on every call. Status is checked once, after all the get calls,
// because ICU functions return early once status already holds a failure.
std::optional<LunarDate> ToLunarDate(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The day is read in UTC at noon, so the local time zone cannot shift it; the Chinese
    // calendar places its new moons in China's time by itself.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || !calendar)
        return std::nullopt;
    const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
    calendar->setTime(UDate(noon.toMSecsSinceEpoch()), status);
    LunarDate lunar;
    // In ICU's Chinese calendar, UCAL_YEAR is the year within the 60-year cycle, 1 to 60, which is
    // the range the name functions accept.
    lunar.cycleYear = calendar->get(UCAL_YEAR, status);
    // UCAL_MONTH counts from zero, so 1 is added to give 1 to 12.
    lunar.month = calendar->get(UCAL_MONTH, status) + 1;
    lunar.leapMonth = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    lunar.day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return lunar;
}

QString LunarYearName(int cycleYear)
{
    static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
    if (cycleYear < 1 || cycleYear > 60)
        return {};
    // Stems repeat every 10 years and branches every 12: for cycleYear 11 the stem index is 10 %
    // 10 = 0 and the branch index is 10 % 12 = 10.
    return QString(stems.at((cycleYear - 1) % 10)) + branches.at((cycleYear - 1) % 12);
}

QString ChineseZodiac(int cycleYear)
{
    static const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
    if (cycleYear < 1 || cycleYear > 60)
        return {};
    return animals.at((cycleYear - 1) % 12);
}

QString LunarMonthName(int month, bool leapMonth)
{
    static const QStringList names = {"正月", "二月", "三月", "四月", "五月", "六月",
                                      "七月", "八月", "九月", "十月", "冬月", "腊月"};
    if (month < 1 || month > 12)
        return {};
    return (leapMonth ? QStringLiteral("闰") : QString()) + names.at(month - 1);
}

QString LunarDayName(int day)
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    if (day < 1 || day > 30)
        return {};
    if (day == 10)
        return QStringLiteral("初十");
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    static const QStringList tens = {"初", "十", "廿"};
    // For day 21 this gives tens[2] + digits[0], and for day 15 tens[1] + digits[4]. Days 10, 20
    // and 30 are handled above, because day % 10 - 1 would be -1 for them.
    return tens.at(day / 10) + digits.at(day % 10 - 1);
}

QString LunarDateText(const QDate &date)
{
    const std::optional<LunarDate> lunar = ToLunarDate(date);
    if (!lunar)
        return {};
    return LunarYearName(lunar->cycleYear) + QStringLiteral("年") +
           LunarMonthName(lunar->month, lunar->leapMonth) + LunarDayName(lunar->day);
}

QString StatusBarLunarText(const QDate &date)
{
    // If the date cannot be converted, the prefix is still returned, with nothing after it.
    return QStringLiteral("  农历  ") + LunarDateText(date);
}

} // namespace lumora
