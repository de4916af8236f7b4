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

} // namespace lumora
