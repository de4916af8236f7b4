// Dates and times are stored as text: "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace lumora {

QString DateText(const QDate &date);
QString DateTimeText(const QDateTime &dateTime);
QString TodayText();
QString NowText();
// An invalid QDate for text that is not exactly "yyyy-MM-dd" naming a real day.
QDate ParseDateText(const QString &text);
QDateTime ParseDateTimeText(const QString &text);

} // namespace lumora
