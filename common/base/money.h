// Fixed-point currency with four decimals, as DECIMAL(19,4) holds it.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace lumora {

// Thrown by the operators below when their result leaves what Money holds, instead of wrapping
// round; what() is the user's message (UTF-8). Amounts that come from input are added and
// multiplied with plus, minus and times first, which say so without throwing.
class MoneyOutOfRange : public std::overflow_error {
public:
    MoneyOutOfRange();
};

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromInt(std::int64_t whole) { return Money(whole * kScale); }

    // Parses a decimal text with "." as separator ("12", "-3.5", ".25", "1e2" is refused).
    // More than four decimals round half away from zero. Blanks around the text are ignored.
    static std::optional<Money> parse(QStringView text);
    // A database value: DECIMAL read as text (HighPrecision), a number, or NULL (= 0); nullopt
    // for a value Money cannot hold (a DECIMAL(19,4) goes beyond it), never a silent 0.
    static std::optional<Money> fromVariant(const QVariant &value);
    // The message for a stored value fromVariant refused.
    static QString storedOutOfRangeText(const QVariant &value);
    // The message for a result beyond the range ("金额超出了…").
    static QString outOfRangeText();

    static constexpr Money lowest() { return Money(std::numeric_limits<std::int64_t>::min()); }
    static constexpr Money highest() { return Money(std::numeric_limits<std::int64_t>::max()); }

    constexpr std::int64_t units() const { return m_units; }
    // Four decimals, for binding and storing: "12.5000".
    QString toSqlText() const;
    // Shortest form for display: "12.5", "3", "-0.0001".
    QString toDisplayText() const;
    // A fixed number of decimals (0..4), rounded half away from zero: "12.50".
    QString toText(int decimals) const;
    double toDouble() const { return double(m_units) / kScale; }

    // Rounded half away from zero; throws MoneyOutOfRange past the ends (the highest amount to
    // whole yuan).
    Money roundedTo(int decimals) const;

    // Checked arithmetic: nullopt when the result leaves what Money holds.
    std::optional<Money> plus(Money other) const;
    std::optional<Money> minus(Money other) const;
    std::optional<Money> times(std::int64_t factor) const;

    // The same, throwing MoneyOutOfRange when the result leaves the range.
    Money operator-() const;
    Money operator+(Money other) const { return checked(plus(other)); }
    Money operator-(Money other) const { return checked(minus(other)); }
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    Money operator*(std::int64_t factor) const { return checked(times(factor)); }
    // Product of two amounts (price × rate), rounded half away from zero to four decimals;
    // throws MoneyOutOfRange beyond the range.
    Money multipliedBy(Money other) const;
    // Division by a count (cost per unit), rounded half away from zero; nullopt for 0.
    std::optional<Money> dividedBy(std::int64_t divisor) const;
    // Ratio of two amounts, rounded half away from zero; nullopt for a zero divisor or a ratio
    // beyond the range.
    std::optional<Money> dividedBy(Money divisor) const;

    auto operator<=>(const Money &) const = default;
    bool isZero() const { return m_units == 0; }

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    static Money checked(std::optional<Money> result);
    std::int64_t m_units = 0;
};

enum class Rounding { HalfAwayFromZero, HalfToEven };

// A rational amount kept exact through sums, products and quotients (128-bit numerator and
// denominator), rounded once to Money at the end: 316.6667 × 12 must not stand in for 3800 / 12 × 12.
// Overflow or a zero divisor makes the value invalid, and stays so through further arithmetic.
class ExactDecimal {
public:
    ExactDecimal() = default;
    ExactDecimal(Money amount); // NOLINT: an amount is an exact decimal
    static ExactDecimal fromInt(std::int64_t whole);
    // numerator / denominator; invalid for a zero denominator.
    static ExactDecimal ratio(std::int64_t numerator, std::int64_t denominator);

    bool isValid() const { return m_denominator != 0; }
    ExactDecimal operator+(const ExactDecimal &other) const;
    ExactDecimal operator-(const ExactDecimal &other) const;
    ExactDecimal operator*(const ExactDecimal &other) const;
    ExactDecimal operator/(const ExactDecimal &other) const;
    ExactDecimal operator-() const;
    // -1, 0 or 1; 0 for an invalid value.
    int sign() const;

    // Four decimals, rounded once; nullopt when invalid or beyond what Money holds.
    std::optional<Money> toMoney(Rounding rounding) const;
    long double toLongDouble() const;

private:
    ExactDecimal(__int128 numerator, __int128 denominator);
    __int128 m_numerator = 0;
    __int128 m_denominator = 1; // > 0 when valid, 0 when invalid
};

} // namespace lumora

Q_DECLARE_METATYPE(lumora::Money)
