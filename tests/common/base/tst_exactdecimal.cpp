// ExactDecimal: exact sums, products and quotients with one rounding at the end, in both modes.
#include "money.h"

#include <QTest>

using lumora::ExactDecimal;
using lumora::Money;
using lumora::Rounding;

// Lets ExactDecimal be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(lumora::ExactDecimal)

namespace {

// Calls value() on the parse result, so a test text that fails to parse throws
// std::bad_optional_access instead of giving a silent default.
Money amount(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

} // namespace

class TestExactDecimal : public QObject {
    Q_OBJECT

private slots:
    void rounding_data()
    {
        QTest::addColumn<ExactDecimal>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("awayFromZero");
        QTest::addColumn<qint64>("toEven");

        using E = ExactDecimal;
        // Half-way cases: the two modes part at an even last digit.
        QTest::newRow("half over even 0") << E::ratio(1, 20000) << true << qint64(1) << qint64(0);
        // Expected values are Money units, and one unit is 1/10000, as the 316.6667 row shows.
        // 3/20000 is 1.5 units, and both modes give 2 because 2 is already even.
        QTest::newRow("half over odd 1") << E::ratio(3, 20000) << true << qint64(2) << qint64(2);
        // 5/20000 is 2.5 units: away from zero gives 3, while to even gives 2.
        QTest::newRow("half over even 2") << E::ratio(5, 20000) << true << qint64(3) << qint64(2);
        QTest::newRow("negative half over even") << E::ratio(-1, 20000) << true << qint64(-1) << qint64(0);
        QTest::newRow("negative half over odd") << E::ratio(-3, 20000) << true << qint64(-2) << qint64(-2);
        QTest::newRow("negative half over even 2") << E::ratio(-5, 20000) << true << qint64(-3) << qint64(-2);
        // 0.0025 × 0.5 = 0.00125, which is 12.5 units, so the two modes part at 13 and 12.
        QTest::newRow("half from a product")
            << E(amount("0.0025")) * E(amount("0.5")) << true << qint64(13) << qint64(12);
        // 1.0005 / 2 = 0.50025, which is 5002.5 units.
        QTest::newRow("half from a quotient")
            << E(amount("1.0005")) / E::fromInt(2) << true << qint64(5003) << qint64(5002);
        // The dividend is 9e18 + 1 units, and half of it is 4.5e18 + 0.5. The half survives only
        // if the quotient is kept exact until toMoney.
        QTest::newRow("half of a large amount")
            << E(amount("900000000000000.0001")) / E::fromInt(2) << true << qint64(4500000000000000000LL + 1)
            << qint64(4500000000000000000LL);
        // Near half: both modes agree.
        QTest::newRow("just below half") << E::ratio(49999, 1000000000) << true << qint64(0) << qint64(0);
        QTest::newRow("just above half") << E::ratio(50001, 1000000000) << true << qint64(1) << qint64(1);
        // 1/3 is 3333.33… units and rounds down in both modes. -2/3 is -6666.67… units and goes to
        // -6667.
        QTest::newRow("a third") << E::ratio(1, 3) << true << qint64(3333) << qint64(3333);
        QTest::newRow("two thirds") << E::ratio(-2, 3) << true << qint64(-6667) << qint64(-6667);
        // Nothing is rounded on the way: a twelfth times twelve is whole again.
        QTest::newRow("3800 / 12 × 12") << E(amount("3800")) / E::fromInt(12) * E::fromInt(12) << true
                                        << qint64(38000000) << qint64(38000000);
        // This row shows the cost of rounding between steps: taking 3800/12 as 316.6667 and
        // multiplying by 12 gives 38000004, four units over the exact row above.
        QTest::newRow("316.6667 × 12")
            << E(amount("316.6667")) * E::fromInt(12) << true << qint64(38000004) << qint64(38000004);
        // 12000 × (1 − 0.05) / 60 = 190, which is 1900000 units.
        QTest::newRow("monthly straight line")
            << E(amount("12000")) * (E::fromInt(1) - E(amount("5")) / E::fromInt(100)) / E::fromInt(60)
            << true << qint64(1900000) << qint64(1900000);
        QTest::newRow("sum and difference")
            << E(amount("0.1")) + E::ratio(1, 3) - E::ratio(1, 3) << true << qint64(1000) << qint64(1000);
        QTest::newRow("negation") << -E(amount("7.25")) << true << qint64(-72500) << qint64(-72500);
        // The largest int64 count of units still converts exactly in both modes.
        QTest::newRow("largest amount") << E(Money::fromUnits(9223372036854775807LL)) << true
                                        << qint64(9223372036854775807LL) << qint64(9223372036854775807LL);
        // Failures stay visible instead of giving a number.
        QTest::newRow("beyond Money") << E(Money::fromUnits(9223372036854775807LL)) + E::ratio(1, 10000)
                                      << false << qint64(0) << qint64(0);
        // A default-constructed value is zero, since sign() is 0 below. Dividing by it yields an
        // invalid value, not a number.
        QTest::newRow("zero divisor") << E::fromInt(5) / E() << false << qint64(0) << qint64(0);
        QTest::newRow("zero denominator") << E::ratio(1, 0) << false << qint64(0) << qint64(0);
        // Invalidity carries through: adding 1 and multiplying by zero do not turn it back into 0.
        QTest::newRow("invalid stays invalid")
            << (E::ratio(1, 0) + E::fromInt(1)) * E::fromInt(0) << false << qint64(0) << qint64(0);
        // (2^63 − 1)^2 still fits in 128 bits, but the cube does not.
        QTest::newRow("128-bit overflow")
            << E::fromInt(INT64_MAX) * E::fromInt(INT64_MAX) * E::fromInt(INT64_MAX) << false << qint64(0)
            << qint64(0);
    }

    void rounding()
    {
        QFETCH(ExactDecimal, value);
        QFETCH(bool, valid);
        QFETCH(qint64, awayFromZero);
        QFETCH(qint64, toEven);

        const std::optional<Money> away = value.toMoney(Rounding::HalfAwayFromZero);
        const std::optional<Money> even = value.toMoney(Rounding::HalfToEven);
        // Both modes must agree on validity. For invalid rows the expected unit counts are never
        // read.
        QCOMPARE(away.has_value(), valid);
        QCOMPARE(even.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(away->units(), awayFromZero);
        QCOMPARE(even->units(), toEven);
    }

    void signAndFloatingPoint()
    {
        QCOMPARE(ExactDecimal::ratio(-1, 3).sign(), -1);
        QCOMPARE(ExactDecimal().sign(), 0);
        // A negative denominator makes the sign negative, just as a negative numerator does.
        QCOMPARE(ExactDecimal::ratio(2, -4).sign(), -1);
        // 1/4 is exact in binary floating point, so an exact comparison is sound here.
        QCOMPARE(ExactDecimal::ratio(1, 4).toLongDouble(), 0.25L);
    }
};

QTEST_APPLESS_MAIN(TestExactDecimal)
#include "tst_exactdecimal.moc"
