/*
 * Turns a display pattern into a ReportNumberFormat and prints numbers with it. parse takes an
 * optional trailing "%", a whole part of "#", "0" and ",", and a fraction; apply has Money write
 * all decimals, trims the unneeded zeros, groups thousands and adds the suffix. FormatReportValue
 * falls back to the value's own text for an empty or unparseable format and for anything not Money
 * or an integer.
 */
#include "reportformat.h"

namespace lumora {

std::optional<ReportNumberFormat> ReportNumberFormat::parse(const QString &format)
{
    QString body = format.trimmed();
    ReportNumberFormat result;
    if (body.endsWith(u'%')) {
        result.suffix = QStringLiteral("%");
        body.chop(1);
    }
    const qsizetype point = body.indexOf(u'.');
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    if (whole.isEmpty() || (!whole.contains(u'0') && !whole.contains(u'#')))
        return std::nullopt;
    for (const QChar c : whole) {
        if (c != u'#' && c != u'0' && c != u',')
            return std::nullopt;
    }
    bool optionalPart = false;
    // Fraction digits are "0"s then "#"s: "#,##0.0#" gives one fixed and one optional decimal with
    // grouping, while "0.#0" is refused.
    for (const QChar c : fraction) {
        if (c == u'0' && !optionalPart)
            ++result.decimals;
        else if (c == u'#') {
            optionalPart = true;
            ++result.optionalDecimals;
        } else
            return std::nullopt;
    }
    if (result.decimals + result.optionalDecimals > 4)
        return std::nullopt;
    result.grouping = whole.contains(u',');
    return result;
}

QString ReportNumberFormat::apply(const Money &value) const
{
    QString text = value.toText(decimals + optionalDecimals);
    if (optionalDecimals > 0) {
        const qsizetype point = text.indexOf(u'.');
        int droppable = optionalDecimals;
        // Only the optional places lose trailing zeros: with "0.0#", 12.50 prints "12.5"; with
        // "0.##", 12.00 drops both zeros and then the point, giving "12".
        while (droppable > 0 && text.endsWith(u'0')) {
            text.chop(1);
            --droppable;
        }
        if (text.endsWith(u'.') && point >= 0)
            text.chop(1);
    }
    if (grouping) {
        const qsizetype start = text.startsWith(u'-') ? 1 : 0;
        qsizetype end = text.indexOf(u'.');
        if (end < 0)
            end = text.size();
        // Commas go in every three digits leftward from the point, stopping before the sign:
        // "-1234567.50" becomes "-1,234,567.50".
        for (qsizetype at = end - 3; at > start; at -= 3)
            text.insert(at, u',');
    }
    return text + suffix;
}

QString FormatReportValue(const ReportValue &value, const QString &format)
{
    if (format.isEmpty())
        return ReportValueText(value);
    const auto number = ReportNumberFormat::parse(format);
    if (!number)
        return ReportValueText(value);
    if (const auto *money = std::get_if<Money>(&value))
        return number->apply(*money);
    if (const auto *integer = std::get_if<qint64>(&value))
        return number->apply(Money::fromInt(*integer));
    return ReportValueText(value);
}

} // namespace lumora
