#include "money.h"

#include <algorithm>
#include <limits>

namespace lumora {

namespace {

// Rounds numerator / denominator half away from zero, in 128 bits so that products fit.
std::int64_t divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    __int128 magnitude = negative ? -numerator : numerator;
    // floor((2m + d) / 2d) rounds m / d half up, exactly for odd and even d.
    const __int128 quotient = (2 * magnitude + denominator) / (2 * denominator);
    return std::int64_t(negative ? -quotient : quotient);
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    bool negative = false;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        pos = 1;
    }
    __int128 whole = 0;
    int wholeDigits = 0;
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) {
        whole = whole * 10 + (s[pos].unicode() - '0');
        if (whole > std::numeric_limits<std::int64_t>::max() / kScale)
            return std::nullopt;
        ++pos;
        ++wholeDigits;
    }
    __int128 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) {
            const int digit = s[pos].unicode() - '0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundUp = digit >= 5;
            ++fractionDigits;
            ++pos;
        }
    }
    if (pos != s.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    __int128 units = whole * kScale + fraction + (roundUp ? 1 : 0);
    if (units > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Money(std::int64_t(negative ? -units : units));
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return parse(QString::number(value.toDouble(), 'f', 6)).value_or(Money());
    return parse(value.toString()).value_or(Money());
}

QString Money::toText(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Money rounded = roundedTo(decimals);
    const bool negative = rounded.m_units < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(rounded.m_units)
                                             : std::uint64_t(rounded.m_units);
    QString result = QString::number(magnitude / kScale);
    if (decimals > 0) {
        const QString fraction = QStringLiteral("%1").arg(magnitude % kScale, 4, 10, QLatin1Char('0'));
        result += u'.' + fraction.left(decimals);
    }
    if (negative)
        result.prepend(u'-');
    return result;
}

QString Money::toSqlText() const
{
    return toText(4);
}

QString Money::toDisplayText() const
{
    QString text = toText(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

Money Money::roundedTo(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return Money(divideRounded(m_units, step) * step);
}

Money Money::multipliedBy(Money other) const
{
    return Money(divideRounded(__int128(m_units) * other.m_units, kScale));
}

std::optional<Money> Money::dividedBy(std::int64_t divisor) const
{
    if (divisor == 0)
        return std::nullopt;
    return Money(divideRounded(m_units, divisor));
}

std::optional<Money> Money::dividedBy(Money divisor) const
{
    if (divisor.m_units == 0)
        return std::nullopt;
    return Money(divideRounded(__int128(m_units) * kScale, divisor.m_units));
}

} // namespace lumora
