#include "importrules.h"

#include <QDate>
#include <QRegularExpression>

namespace lumora {

QString ImportRows::value(int row, int field) const
{
    // Never a null text: bound, that would be NULL rather than an empty value.
    const int column = valueColumn(field);
    const QString text = column < 0 ? QString() : m_source.cell(row, column).trimmed();
    return text.isNull() ? QStringLiteral("") : text;
}

QDate ImportDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace lumora
