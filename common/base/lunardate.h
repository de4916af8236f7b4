// Chinese lunar dates of Gregorian days (lunar years 1900 to 2100) and their Chinese texts.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

struct LunarDate {
    int cycleYear = 0; // 1..60 in the sexagenary cycle, 1 = 甲子
    int month = 0;     // 1..12
    bool leapMonth = false;
    int day = 0; // 1..30
};

// nullopt for an invalid date or a day outside the lunar years 1900 to 2100.
std::optional<LunarDate> ToLunarDate(const QDate &date);

QString LunarYearName(int cycleYear);              // "丙午"
QString LunarMonthName(int month, bool leapMonth); // "正月", "闰四月", "冬月", "腊月"
QString LunarDayName(int day);                     // "初一", "十五", "廿三", "三十"
QString ChineseZodiac(int cycleYear);              // "马"

// "丙午年正月初一"; empty when the date has no lunar date.
QString LunarDateText(const QDate &date);
// The status bar's text: "  农历  " + the lunar date.
QString StatusBarLunarText(const QDate &date);

} // namespace lumora
