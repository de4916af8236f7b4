#include "importrules.h"

#include <QDate>

namespace lumora {

QString ImportRows::value(int row, int field) const
{
    // Never a null text: bound, that would be NULL rather than an empty value.
    const int column = valueColumn(field);
    const QStringView text = column < 0 ? QStringView() : m_source.cellView(row, column).trimmed();
    return text.isEmpty() ? QStringLiteral("") : text.toString();
}

QDate ImportDate(QStringView text)
{
    // Read by hand: the checks and the inserts ask it of every date cell, and a pattern match
    // cost more than the rest of the cell. Like "^\d{4}-\d{1,2}-\d{1,2}$", a line end may follow.
    QStringView rest = text;
    if (rest.endsWith(u'\n'))
        rest.chop(1);
    int parts[3] = {0, 0, 0};
    for (int part = 0; part < 3; ++part) {
        const qsizetype longest = part == 0 ? 4 : 2;
        qsizetype digits = 0;
        while (digits < rest.size() && digits < longest && rest[digits] >= u'0' && rest[digits] <= u'9')
            parts[part] = parts[part] * 10 + (rest[digits++].unicode() - u'0');
        if ((part == 0 && digits != 4) || digits == 0)
            return {};
        rest = rest.sliced(digits);
        if (part < 2) {
            if (rest.isEmpty() || rest.front() != u'-')
                return {};
            rest = rest.sliced(1);
        }
    }
    if (!rest.isEmpty())
        return {};
    return QDate(parts[0], parts[1], parts[2]);
}

namespace {

// The digits of a number shown with or without "," between groups of three: "1,234,567.5" gives
// "1234567.5"; empty when the commas stand anywhere else.
QString Ungrouped(QStringView text)
{
    if (!text.contains(u','))
        return text.toString();
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.first(point);
    QString out;
    qsizetype group = -1; // digits since the last comma; -1 before the first comma
    for (const QChar c : whole) {
        if (c == u',') {
            if (out.isEmpty() || (group >= 0 && group != 3) || (group < 0 && out.size() > 3))
                return {};
            group = 0;
            continue;
        }
        out += c;
        if (group >= 0)
            ++group;
    }
    if (group >= 0 && group != 3)
        return {};
    return point < 0 ? out : out + text.sliced(point).toString();
}

// The sign and digits of a shown number: its sign kept, the group commas gone.
std::optional<QString> PlainNumber(QStringView text, bool currency)
{
    QString sign;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        sign = text.front();
        text = text.sliced(1);
    }
    if (currency && (text.startsWith(u'\u00A5') || text.startsWith(u'\uFFE5'))) {
        text = text.sliced(1);
        if (sign.isEmpty() && (text.startsWith(u'-') || text.startsWith(u'+'))) {
            sign = text.front();
            text = text.sliced(1);
        }
    }
    // Only digits, a point and group commas are left to read.
    if (text.isEmpty() || !(text.front().isDigit() || text.front() == u'.'))
        return std::nullopt;
    const QString digits = Ungrouped(text);
    if (digits.isEmpty())
        return std::nullopt;
    return sign + digits;
}

} // namespace

QDate DisplayedDate(QStringView text)
{
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return ImportDate(text);
    const QDate date = ImportDate(text.first(space));
    QStringView time = text.sliced(space + 1);
    if (!date.isValid() || text.first(space).endsWith(u'\n'))
        return {};
    // "H:mm" or "HH:mm:ss", as a date-and-time cell shows it.
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        qsizetype digits = 0;
        while (digits < time.size() && digits < 2 && time[digits] >= u'0' && time[digits] <= u'9')
            parts[count] = parts[count] * 10 + (time[digits++].unicode() - u'0');
        if (digits == 0 || (count > 0 && digits != 2))
            return {};
        time = time.sliced(digits);
        ++count;
        if (time.isEmpty() || time.front() != u':')
            break;
        time = time.sliced(1);
    }
    if (!time.isEmpty() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return {};
    return date;
}

std::optional<Money> DisplayedAmount(QStringView text)
{
    const std::optional<QString> plain = PlainNumber(text, true);
    return plain ? Money::parse(*plain) : std::nullopt;
}

std::optional<int> DisplayedWholeNumber(QStringView text)
{
    const std::optional<QString> plain = PlainNumber(text, false);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const int value = plain->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace lumora
