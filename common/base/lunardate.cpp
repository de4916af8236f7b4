/*
 * Converts a Gregorian day into a sexagenary year, lunar month, leap flag and day, then spells
 * each part in Chinese. It finds the day's lunar year by binary search in a sorted compile-time
 * table and walks that year's month lengths. The naming functions take ToLunarDate's fields and
 * return an empty string for anything out of range. LunarDateText is empty whenever ToLunarDate
 * gives nothing.
 */
#include "lunardate.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace lumora {

namespace {

// One row per lunar year; the rows must stay sorted by year, and so by new-year day, for the
// upper_bound in ToLunarDate.
struct LunarYearRow {
    int year;
    int newYearMonth; // Gregorian month and day of the lunar year's first day
    int newYearDay;
    int leapMonth;            // 0: none
    std::string_view lengths; // one digit per month in order, leap month included: 1 = 30 days
};

// Computed once from new moons and solar terms; see tools/lunar.
constexpr LunarYearRow kLunarYears[] = {
#include "lunaryeartable.inc"
};

// A Julian day number, so a day's place within a year is a plain subtraction.
qint64 newYearDay(const LunarYearRow &row)
{
    return QDate(row.year, row.newYearMonth, row.newYearDay).toJulianDay();
}

} // namespace

std::optional<LunarDate> ToLunarDate(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 day = date.toJulianDay();
    // The last lunar year that starts on or before the day.
    const auto after = std::upper_bound(std::begin(kLunarYears), std::end(kLunarYears), day,
                                        [](qint64 d, const LunarYearRow &row) { return d < newYearDay(row); });
    // A day before the table's first new year has no row.
    if (after == std::begin(kLunarYears))
        return std::nullopt;
    const LunarYearRow &row = *std::prev(after);
    qint64 intoYear = day - newYearDay(row);
    int month = 0;
    for (qsizetype i = 0; i < qsizetype(row.lengths.size()); ++i) {
        // The leap month follows the ordinary month of the same number: with leapMonth 4, indexes
        // 0 to 3 are months 1 to 4, index 4 is the leap fourth month and leaves month at 4, and
        // index 5 is month 5.
        const bool leap = row.leapMonth != 0 && i == row.leapMonth;
        if (!leap)
            ++month;
        const int length = row.lengths[i] == '1' ? 30 : 29;
        if (intoYear < length) {
            // The double modulo keeps years before 1984 in range: 1900 gives (-84 % 60 + 60) % 60
            // + 1 = 37.
            LunarDate lunar;
            // 1984 was 甲子, the first year of a cycle.
            lunar.cycleYear = int(((row.year - 1984) % 60 + 60) % 60) + 1;
            lunar.month = month;
            lunar.leapMonth = leap;
            lunar.day = int(intoYear) + 1;
            return lunar;
        }
        intoYear -= length;
    }
    return std::nullopt; // after the table's last year
}

// Stems repeat every 10 years and branches every 12: cycleYear 43 (2026) gives stem 42 % 10 = 2,
// 丙, and branch 42 % 12 = 6, 午.
QString LunarYearName(int cycleYear)
{
    static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
    if (cycleYear < 1 || cycleYear > 60)
        return {};
    return QString(stems.at((cycleYear - 1) % 10)) + branches.at((cycleYear - 1) % 12);
}

// The animal follows the branch alone, so cycleYear 43 gives index 6, 马.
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
    // Round tens are handled first, because day % 10 - 1 would be -1 for them.
    if (day == 10)
        return QStringLiteral("初十");
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    // The prefix is picked by day / 10: 5 gives 初五, 15 gives 十五 and 23 gives 廿三.
    static const QStringList tens = {"初", "十", "廿"};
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

// The prefix stays even when the date has no lunar date.
QString StatusBarLunarText(const QDate &date)
{
    return QStringLiteral("  农历  ") + LunarDateText(date);
}

} // namespace lumora
