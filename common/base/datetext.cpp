/*
 * Formats and parses the stored text of dates and times with one fixed pattern each, taking today
 * and now from Clock, so a held test clock shows up here too.
 */
#include "datetext.h"

#include "clock.h"

namespace lumora {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QString DateText(const QDate &date)
{
    return date.toString(kDateFormat);
}

QString DateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(kDateTimeFormat);
}

QString TodayText()
{
    return DateText(Clock::today());
}

QString NowText()
{
    return DateTimeText(Clock::now());
}

QDate ParseDateText(const QString &text)
{
    // Any text that is not exactly ten characters long comes back invalid without parsing; a
    // ten-character text naming no real day comes back invalid from QDate::fromString.
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, kDateFormat);
}

QDateTime ParseDateTimeText(const QString &text)
{
    // The same rule for date-times: only exactly nineteen characters are parsed.
    if (text.size() != 19)
        return {};
    return QDateTime::fromString(text, kDateTimeFormat);
}

} // namespace lumora
