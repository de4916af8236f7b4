/*
 * Implements Money as a count of ten-thousandths in a 64-bit integer, and ExactDecimal as a
 * fraction of two 128-bit integers. Money's arithmetic widens to 128 bits and rounds half away
 * from zero through divideRounded128. A result outside int64 becomes nullopt through moneyOf, or
 * throws MoneyOutOfRange through checked or divideRounded. ExactDecimal keeps a positive
 * denominator in lowest terms after each step. It marks overflow or division by zero with a zero
 * denominator that every later operation passes on, and rounds to Money only in toMoney.
 */
#include "money.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

namespace lumora {

namespace {

// Rounds numerator / denominator half away from zero, in 128 bits so that products fit.
__int128 divideRounded128(__int128 numerator, __int128 denominator)
{
    // A negative denominator is moved onto the numerator, so only the numerator's sign decides the
    // direction.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    __int128 magnitude = negative ? -numerator : numerator;
    // floor((2m + d) / 2d) rounds m / d half up, exactly for odd and even d.
    const __int128 quotient = (2 * magnitude + denominator) / (2 * denominator);
    // Rounding the magnitude and then restoring the sign gives half away from zero: 5 / 2 gives
    // (10 + 2) / 4 = 3, and -5 / 2 gives -3.
    return negative ? -quotient : quotient;
}

bool fits(__int128 units)
{
    return units >= std::numeric_limits<std::int64_t>::min() && units <= std::numeric_limits<std::int64_t>::max();
}

// The gate from 128-bit results back to Money: a result outside int64 becomes nullopt instead of a
// wrapped value.
std::optional<Money> moneyOf(__int128 units)
{
    if (!fits(units))
        return std::nullopt;
    return Money::fromUnits(std::int64_t(units));
}

std::int64_t divideRounded(__int128 numerator, __int128 denominator)
{
    const __int128 quotient = divideRounded128(numerator, denominator);
    if (!fits(quotient))
        throw MoneyOutOfRange();
    return std::int64_t(quotient);
}

} // namespace

// what() holds the same text as outOfRangeText, converted by toStdString.
MoneyOutOfRange::MoneyOutOfRange() : std::overflow_error(Money::outOfRangeText().toStdString()) {}

QString Money::outOfRangeText()
{
    return QStringLiteral("金额超出了本系统能处理的范围（%1 至 %2）。")
        .arg(lowest().toSqlText(), highest().toSqlText());
}

QString Money::storedOutOfRangeText(const QVariant &value)
{
    return QStringLiteral("数据库中的金额“%1”超出了本系统能处理的范围（%2 至 %3），操作已停止，什么也没有改变。")
        .arg(value.toString(), lowest().toSqlText(), highest().toSqlText());
}

Money Money::checked(std::optional<Money> result)
{
    if (!result)
        throw MoneyOutOfRange();
    return *result;
}

std::optional<Money> Money::plus(Money other) const
{
    return moneyOf(__int128(m_units) + other.m_units);
}

std::optional<Money> Money::minus(Money other) const
{
    return moneyOf(__int128(m_units) - other.m_units);
}

std::optional<Money> Money::times(std::int64_t factor) const
{
    return moneyOf(__int128(m_units) * factor);
}

// Negating the lowest amount passes the highest, so this throws for that one value.
Money Money::operator-() const
{
    return checked(moneyOf(-__int128(m_units)));
}

std::optional<Money> Money::parse(QStringView text)
{
    const QStringView s = text.trimmed();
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
    // Only ASCII digits count, since isDigit alone also admits digits of other scripts.
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) {
        whole = whole * 10 + (s[pos].unicode() - '0');
        // Checked after each digit, so whole stays small enough that whole times kScale fits; a
        // 16th whole digit of 922337203685478 is refused.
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
            // Past the fourth digit only the fifth matters: "1.23456" keeps 2345, its 5 sets
            // roundUp and the result is 12346 units; later digits are read but ignored.
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundUp = digit >= 5;
            ++fractionDigits;
            ++pos;
        }
    }
    // Trailing text, a lone sign or a lone "." is refused; "1." is accepted.
    if (pos != s.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Pads the fraction to four places: ".25" becomes 2500.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    const __int128 units = whole * kScale + fraction + (roundUp ? 1 : 0);
    // The lowest amount has no positive counterpart: "-922337203685477.5808" is one.
    return moneyOf(negative ? -units : units);
}

std::optional<Money> Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    // A double is printed with six decimals and then parsed, so it rounds at the fifth decimal
    // like typed text: 0.1 becomes 1000 units.
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return parse(QString::number(value.toDouble(), 'f', 6));
    return parse(value.toString());
}

QString Money::toText(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // Rounded in 128 bits: the highest amount to whole yuan is one beyond what Money holds.
    __int128 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // For 12.5050 (125050 units) at two decimals, step is 100, the rounded units are 1251 × 100 =
    // 125100, and the digits written are "12.51".
    const __int128 rounded = divideRounded128(m_units, step) * step;
    const bool negative = rounded < 0;
    const auto magnitude = static_cast<unsigned __int128>(negative ? -rounded : rounded);
    // Written from the right into one buffer: imports and exports write several amounts a row.
    char16_t text[32];
    // Thirty-two code units hold the at most 15 whole digits, the point, four decimals and a sign.
    qsizetype at = std::size(text);
    if (decimals > 0) {
        // The fraction's first digits: rounded already, the rest are zeros.
        static constexpr std::uint64_t kDropped[5] = {10000, 1000, 100, 10, 1};
        auto fraction = std::uint64_t(magnitude % kScale / kDropped[decimals]);
        for (int i = 0; i < decimals; ++i, fraction /= 10)
            text[--at] = char16_t(u'0' + fraction % 10);
        text[--at] = u'.';
    }
    auto whole = std::uint64_t(magnitude / kScale);
    do {
        text[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    // The sign comes from the rounded value, so an amount that rounds to zero prints without a
    // minus: -0.004 at two decimals gives "0.00".
    if (negative)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(text + at), qsizetype(std::size(text)) - at);
}

QString Money::toSqlText() const
{
    return toText(4);
}

QString Money::toDisplayText() const
{
    // toText(4) always contains a point, so trimming stops there: "10.0000" becomes "10." and then
    // "10", never "1".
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
    __int128 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // Throws when rounding up leaves the range, as with the highest amount rounded to whole yuan.
    return checked(moneyOf(divideRounded128(m_units, step) * step));
}

Money Money::multipliedBy(Money other) const
{
    // Both factors carry the scale, so the product of units is divided by kScale once: 2.5 × 0.13
    // is 25000 × 1300 / 10000 = 3250 units, or 0.325.
    return Money(divideRounded(__int128(m_units) * other.m_units, kScale));
}

std::optional<Money> Money::dividedBy(std::int64_t divisor) const
{
    if (divisor == 0)
        return std::nullopt;
    return moneyOf(divideRounded128(m_units, divisor));
}

std::optional<Money> Money::dividedBy(Money divisor) const
{
    if (divisor.m_units == 0)
        return std::nullopt;
    // The dividend is scaled first so that the quotient keeps four decimals: 1 / 3 is 10000 ×
    // 10000 / 30000, rounded to 3333 units.
    return moneyOf(divideRounded128(__int128(m_units) * kScale, divisor.m_units));
}

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

UInt128 magnitudeOf(Int128 value)
{
    // Negating in unsigned arithmetic also covers the lowest 128-bit value, whose signed negation
    // would overflow.
    return value < 0 ? UInt128(0) - UInt128(value) : UInt128(value);
}

UInt128 greatestCommonDivisor(UInt128 a, UInt128 b)
{
    while (b != 0) {
        // Within 64 bits the machine's own division does the rest, several times faster than
        // the 128-bit routine; most amounts get there at once.
        if ((a >> 64) == 0 && (b >> 64) == 0)
            return std::gcd(std::uint64_t(a), std::uint64_t(b));
        const UInt128 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

ExactDecimal::ExactDecimal(Int128 numerator, Int128 denominator)
{
    const Int128 lowest = std::numeric_limits<Int128>::min();
    // Negating the lowest 128-bit value overflows, so a negative denominator paired with that
    // value makes the result invalid.
    if (denominator == 0 || (denominator < 0 && (numerator == lowest || denominator == lowest))) {
        m_denominator = 0;
        return;
    }
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // The result is reduced to lowest terms with a positive denominator, so ratio(6, -4) ends as
    // -3/2; zero becomes 0/1 because the gcd of 0 and d is d.
    const UInt128 divisor = greatestCommonDivisor(magnitudeOf(numerator), UInt128(denominator));
    m_numerator = divisor > 1 ? numerator / Int128(divisor) : numerator;
    m_denominator = divisor > 1 ? denominator / Int128(divisor) : denominator;
}

ExactDecimal::ExactDecimal(Money amount) : ExactDecimal(Int128(amount.units()), Money::kScale) {}

ExactDecimal ExactDecimal::fromInt(std::int64_t whole)
{
    return ExactDecimal(Int128(whole), 1);
}

ExactDecimal ExactDecimal::ratio(std::int64_t numerator, std::int64_t denominator)
{
    return ExactDecimal(Int128(numerator), Int128(denominator));
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal &other) const
{
    if (!isValid() || !other.isValid())
        return ExactDecimal(0, 0);
    // a/b + c/d over the least common denominator keeps the terms small.
    const Int128 common = Int128(greatestCommonDivisor(UInt128(m_denominator), UInt128(other.m_denominator)));
    // Example: 1/6 + 1/4 has common 2 and factors 2 and 3, giving (2 + 3) / 12 = 5/12.
    const Int128 leftFactor = other.m_denominator / common;
    const Int128 rightFactor = m_denominator / common;
    Int128 left = 0, right = 0, sum = 0, denominator = 0;
    // Any overflow on the way gives an invalid result instead of a wrapped one.
    if (__builtin_mul_overflow(m_numerator, leftFactor, &left) ||
        __builtin_mul_overflow(other.m_numerator, rightFactor, &right) ||
        __builtin_add_overflow(left, right, &sum) ||
        __builtin_mul_overflow(m_denominator, leftFactor, &denominator))
        return ExactDecimal(0, 0);
    return ExactDecimal(sum, denominator);
}

ExactDecimal ExactDecimal::operator-() const
{
    if (!isValid() || m_numerator == std::numeric_limits<Int128>::min())
        return ExactDecimal(0, 0);
    ExactDecimal negated = *this;
    negated.m_numerator = -m_numerator;
    return negated;
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal &other) const
{
    return *this + (-other);
}

ExactDecimal ExactDecimal::operator*(const ExactDecimal &other) const
{
    if (!isValid() || !other.isValid())
        return ExactDecimal(0, 0);
    // Cancel crosswise first so that the products stay within 128 bits as long as possible.
    const Int128 g1 = Int128(greatestCommonDivisor(magnitudeOf(m_numerator), UInt128(other.m_denominator)));
    const Int128 g2 = Int128(greatestCommonDivisor(magnitudeOf(other.m_numerator), UInt128(m_denominator)));
    const Int128 d1 = g1 == 0 ? 1 : g1;
    const Int128 d2 = g2 == 0 ? 1 : g2;
    Int128 numerator = 0, denominator = 0;
    // Example: 2/3 × 9/4 cancels 2 against 4 and 9 against 3, leaving 1 × 3 over 1 × 2 = 3/2.
    if (__builtin_mul_overflow(m_numerator / d1, other.m_numerator / d2, &numerator) ||
        __builtin_mul_overflow(m_denominator / d2, other.m_denominator / d1, &denominator))
        return ExactDecimal(0, 0);
    return ExactDecimal(numerator, denominator);
}

ExactDecimal ExactDecimal::operator/(const ExactDecimal &other) const
{
    if (!isValid() || !other.isValid() || other.m_numerator == 0)
        return ExactDecimal(0, 0);
    // The reciprocal goes through the constructor, which moves a negative sign onto the numerator.
    return *this * ExactDecimal(other.m_denominator, other.m_numerator);
}

int ExactDecimal::sign() const
{
    if (!isValid())
        return 0;
    return m_numerator < 0 ? -1 : (m_numerator > 0 ? 1 : 0);
}

std::optional<Money> ExactDecimal::toMoney(Rounding rounding) const
{
    if (!isValid())
        return std::nullopt;
    Int128 scaled = 0;
    if (__builtin_mul_overflow(m_numerator, Int128(Money::kScale), &scaled))
        return std::nullopt;
    const bool negative = scaled < 0;
    const UInt128 magnitude = magnitudeOf(scaled);
    const UInt128 denominator = UInt128(m_denominator);
    UInt128 quotient = magnitude / denominator;
    const UInt128 rest = magnitude % denominator;
    // Compare the rest with half the denominator without overflowing: 2·rest vs denominator.
    const UInt128 other = denominator - rest;
    // Ties follow the rounding mode. 0.00005 is 1/20000, scaled to 10000/20000, with quotient 0
    // and rest equal to other. HalfAwayFromZero gives 1 unit; HalfToEven keeps 0 because the
    // quotient is even.
    if (rest > other || (rest == other && (rounding == Rounding::HalfAwayFromZero || quotient % 2 == 1)))
        ++quotient;
    // The magnitude must fit a positive int64 before the sign is restored.
    if (quotient > UInt128(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto units = std::int64_t(quotient);
    return Money::fromUnits(negative ? -units : units);
}

long double ExactDecimal::toLongDouble() const
{
    if (!isValid())
        return 0.0L;
    return static_cast<long double>(m_numerator) / static_cast<long double>(m_denominator);
}

} // namespace lumora
