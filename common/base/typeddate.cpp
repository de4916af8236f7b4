/*
 * Reads dates typed into a date field: a whole date as eight digits or three parts split by '-',
 * '/' or '.', else one number replacing the year, month or day of the field's current date. An
 * invalid QDate stands for anything that is no real date.
 */
#include "typeddate.h"

#include <QRegularExpression>
#include <QStringList>

namespace lumora {

namespace {

bool AllDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text is not all digits.
    return !text.isEmpty();
}

QStringList Parts(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[-/.]"));
    return typed.split(separators);
}

bool WholeDateParts(const QStringList &parts)
{
    return parts.size() == 3 && parts[0].size() == 4 && parts[1].size() >= 1 && parts[1].size() <= 2 &&
           parts[2].size() >= 1 && parts[2].size() <= 2 && AllDigits(parts[0]) && AllDigits(parts[1]) &&
           AllDigits(parts[2]);
}

} // namespace

bool TypedDateComplete(const QString &typed)
{
    // All digits: complete only at eight, so "2026121" still waits.
    if (AllDigits(typed))
        return typed.size() == 8;
    const QStringList parts = Parts(typed);
    // The day needs two digits, since "2026-3-1" may still become "2026-3-15".
    return WholeDateParts(parts) && parts[2].size() == 2;
}

QDate ReadTypedDate(const QString &typed, DatePart typedInto, const QDate &current)
{
    if (AllDigits(typed) && typed.size() == 8)
        return QDate(typed.left(4).toInt(), typed.mid(4, 2).toInt(), typed.right(2).toInt());
    const QStringList parts = Parts(typed);
    if (WholeDateParts(parts))
        return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    // Otherwise only a bare number is read, and it needs a valid current date for the other parts.
    if (!AllDigits(typed) || !current.isValid())
        return {};
    const int value = typed.toInt();
    switch (typedInto) {
    case DatePart::Year:
        return typed.size() == 4 ? QDate(value, current.month(), current.day()) : QDate();
    case DatePart::Month:
        return typed.size() <= 2 ? QDate(current.year(), value, current.day()) : QDate();
    case DatePart::Day:
        // "15" into Day with current 2026-12-01 gives 2026-12-15; "31" with a February current
        // gives invalid.
        return typed.size() <= 2 ? QDate(current.year(), current.month(), value) : QDate();
    }
    return {};
}

MessageText NotADateMessage()
{
    return HintMessage(QStringLiteral("输入的不是有效的日期！请检查。"), MessageIcon::Critical);
}

} // namespace lumora
