// Money: parsing, rounding half away from zero, display and arithmetic.
#include "money.h"

#include <QTest>

#include <functional>
#include <limits>
#include <optional>

using lumora::Money;

// Each *_data slot fills a table and the slot of the same name without "_data" runs once per row,
// reading the columns by name with QFETCH.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        // The units column is checked only on rows where valid is true, so on refused rows it is 0
        // and never read.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("units");

        // Money counts ten-thousandths, so each amount carries four decimals: "12" is 12 × 10000 =
        // 120000 units, and "12.5" is 125000.
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("decimal") << "12.5" << true << qint64(125000);
        QTest::newRow("blanks") << "  7.25 " << true << qint64(72500);
        QTest::newRow("leading point") << ".25" << true << qint64(2500);
        QTest::newRow("trailing point") << "3." << true << qint64(30000);
        QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
        QTest::newRow("plus") << "+1" << true << qint64(10000);
        // A fifth decimal is rounded: 0.00005 is half a unit and rounds up to 1, while 0.00004 is
        // 0.4 of a unit and drops to 0.
        QTest::newRow("fifth decimal rounds up") << "0.00005" << true << qint64(1);
        QTest::newRow("fifth decimal rounds down") << "0.00004" << true << qint64(0);
        // -1.23455 is -12345.5 units, and it rounds away from zero to -12346, not toward zero to
        // -12345.
        QTest::newRow("negative rounds away") << "-1.23455" << true << qint64(-12346);
        // The qint64 maximum 9223372036854775807, read with four decimals, is this text. The next
        // row is one unit more and is refused, not wrapped to a negative value.
        QTest::newRow("largest amount held") << "922337203685477.5807" << true
                                             << qint64(9223372036854775807LL);
        QTest::newRow("beyond the largest amount") << "922337203685477.5808" << false << qint64(0);
        // The lowest amount, as toSqlText writes it, reads back.
        QTest::newRow("lowest amount held") << "-922337203685477.5808" << true
                                            << std::numeric_limits<qint64>::min();
        QTest::newRow("beyond the lowest amount") << "-922337203685477.5809" << false << qint64(0);
        // This is 9223372036854775807.5 units, so rounding half away from zero would need ...808.
        // The rounding step is range-checked too.
        QTest::newRow("rounding past the largest") << "922337203685477.58075" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        // Only plain decimal notation is read: exponents, comma separators and full-width digits
        // are each refused.
        QTest::newRow("exponent") << "1e5" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("comma separator") << "1,5" << false << qint64(0);
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << false << qint64(0);
        // Twenty digits is past the qint64 range before any scaling by 10000.
        QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
    }

    // money is nullopt on a refused row, so units() is read only when valid is true.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, units);
        const auto money = Money::parse(text);
        QCOMPARE(money.has_value(), valid);
        if (valid)
            QCOMPARE(money->units(), units);
    }

    void display_data()
    {
        // toDisplayText drops trailing zeros, and the point too when nothing follows it, while
        // toSqlText always writes four decimals.
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("sql");
        QTest::newRow("trailing zeros go") << qint64(125000) << "12.5" << "12.5000";
        QTest::newRow("whole") << qint64(30000) << "3" << "3.0000";
        QTest::newRow("zero") << qint64(0) << "0" << "0.0000";
        QTest::newRow("smallest negative") << qint64(-1) << "-0.0001" << "-0.0001";
        QTest::newRow("negative") << qint64(-125000) << "-12.5" << "-12.5000";
    }

    void display()
    {
        QFETCH(qint64, units);
        QFETCH(QString, display);
        QFETCH(QString, sql);
        const Money money = Money::fromUnits(units);
        QCOMPARE(money.toDisplayText(), display);
        QCOMPARE(money.toSqlText(), sql);
        // Each SQL text must parse back to exactly the units it was made from.
        QCOMPARE(Money::parse(money.toSqlText())->units(), units);
    }

    void fixedDecimals()
    {
        // toText(n) rounds half away from zero to n decimals: 2.345 gives 2.35 and -2.345 gives
        // -2.35, symmetric around zero.
        QCOMPARE(Money::parse(u"2.345")->toText(2), QString("2.35"));
        QCOMPARE(Money::parse(u"-2.345")->toText(2), QString("-2.35"));
        QCOMPARE(Money::parse(u"2.344")->toText(2), QString("2.34"));
        QCOMPARE(Money::parse(u"0.5")->toText(0), QString("1"));
        QCOMPARE(Money::parse(u"-0.5")->toText(0), QString("-1"));
        QCOMPARE(Money::parse(u"2.3456")->toText(1), QString("2.3"));
        QCOMPARE(Money::parse(u"2.3456")->toText(3), QString("2.346"));
        // -0.0004 rounds to zero at three decimals, and the zero is written without a minus sign.
        QCOMPARE(Money::parse(u"-0.0004")->toText(3), QString("0.000"));
        QCOMPARE(Money::parse(u"0.0500")->toText(2), QString("0.05"));
        // toText pads with zeros up to n decimals and puts in no thousands separator.
        QCOMPARE(Money::parse(u"1000000")->toText(2), QString("1000000.00"));
        QCOMPARE(Money::fromUnits(std::numeric_limits<qint64>::max()).toSqlText(),
                 QString("922337203685477.5807"));
        QCOMPARE(Money::fromUnits(std::numeric_limits<qint64>::min()).toSqlText(),
                 QString("-922337203685477.5808"));
        // Rounding the ends to whole yuan goes past what Money holds; the text still says it.
        QCOMPARE(Money::highest().toText(0), QString("922337203685478"));
        // At two decimals the lowest amount's ".5808" drops its "08", which is under half, so it
        // stays within range.
        QCOMPARE(Money::lowest().toText(2), QString("-922337203685477.58"));
        QCOMPARE(Money::lowest().toText(0), QString("-922337203685478"));
    }

    void arithmetic()
    {
        const Money price = *Money::parse(u"10.3333");
        // 103333 units × 3 = 309999 exactly, so no rounding takes place.
        QCOMPARE((price * 3).toSqlText(), QString("30.9999"));
        // Moving-average cost: 100 / 3 per unit, rounded half away from zero.
        QCOMPARE(Money::fromInt(100).dividedBy(3)->toSqlText(), QString("33.3333"));
        // -100 / 3 is -333333.33 units, rounded away from zero to -333333, the mirror of the
        // positive case.
        QCOMPARE(Money::fromInt(-100).dividedBy(3)->toSqlText(), QString("-33.3333"));
        // 2 units / 4 = 0.5 unit, rounded away from zero to 1 unit, and to -1 for the negative
        // amount.
        QCOMPARE(Money::parse(u"0.0002")->dividedBy(4)->toSqlText(), QString("0.0001"));
        QCOMPARE(Money::parse(u"-0.0002")->dividedBy(4)->toSqlText(), QString("-0.0001"));
        QVERIFY(!Money::fromInt(1).dividedBy(0).has_value());
        // multipliedBy(Money) scales back by 10000: 12345678 × 500 / 10000 = 617283.9, rounded up
        // to 617284 units.
        QCOMPARE(Money::parse(u"1234.5678")->multipliedBy(*Money::parse(u"0.05")).toSqlText(),
                 QString("61.7284"));
        // 1 / 3 = 3333.33 units, which rounds down to 3333.
        QCOMPARE(Money::fromInt(1).dividedBy(*Money::parse(u"3"))->toSqlText(), QString("0.3333"));
        QVERIFY(!Money::fromInt(1).dividedBy(Money()).has_value());
        QVERIFY(*Money::parse(u"1.5") > *Money::parse(u"1.4999"));
    }

    // Every operation that can leave the range says so: the checked forms with nullopt, the
    // operators by MoneyOutOfRange; nothing wraps round.
    void rangeEnds_data()
    {
        // The enum is stored as an int. Plus, Minus and Times are 0, 1 and 2, which match case 0,
        // case 1 and default in rangeEnds. left and right are raw units, except that for Times
        // right is a plain integer factor.
        QTest::addColumn<int>("operation");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("right");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("result");
        enum { Plus, Minus, Times };
        const qint64 top = std::numeric_limits<qint64>::max();
        const qint64 bottom = std::numeric_limits<qint64>::min();
        // A line of 999999999999.9999 × 1000 once came out as -844674407370955.2616.
        QTest::newRow("line beyond") << int(Times) << qint64(9999999999999999LL) << qint64(1000) << false << qint64(0);
        // 9999999999999999 × 922 = 9219999999999999078, just under the qint64 maximum of
        // 9223372036854775807. × 1000 would be past it.
        QTest::newRow("line within") << int(Times) << qint64(9999999999999999LL) << qint64(922) << true
                                     << qint64(9219999999999999078LL);
        // Two lines of 500000000000000 once totalled -844674407370955.1616.
        QTest::newRow("two large lines") << int(Plus) << qint64(5000000000000000000LL) << qint64(5000000000000000000LL)
                                         << false << qint64(0);
        QTest::newRow("up to the top") << int(Plus) << top - 1 << qint64(1) << true << top;
        QTest::newRow("down to the bottom") << int(Minus) << bottom + 1 << qint64(1) << true << bottom;
        QTest::newRow("below the bottom") << int(Minus) << bottom << qint64(1) << false << qint64(0);
        // The bottom × -1 would be 2^63, one more than the top.
        QTest::newRow("negated bottom") << int(Times) << bottom << qint64(-1) << false << qint64(0);
        QTest::newRow("negative product") << int(Times) << qint64(-10000) << qint64(3) << true << qint64(-30000);
    }

    void rangeEnds()
    {
        QFETCH(int, operation);
        QFETCH(qint64, left);
        QFETCH(qint64, right);
        QFETCH(bool, fits);
        QFETCH(qint64, result);
        // Every row is tried in both forms: the checked call (plus, minus, times) and its operator
        // (+=, -, *). The lambdas capture a and right by reference and run only inside this slot.
        const Money a = Money::fromUnits(left);
        std::optional<Money> checked;
        std::function<Money()> thrown;
        switch (operation) {
        case 0:
            checked = a.plus(Money::fromUnits(right));
            thrown = [&] { Money sum = a; sum += Money::fromUnits(right); return sum; };
            break;
        case 1:
            checked = a.minus(Money::fromUnits(right));
            thrown = [&] { return a - Money::fromUnits(right); };
            break;
        default:
            checked = a.times(right);
            thrown = [&] { return a * right; };
        }
        QCOMPARE(checked.has_value(), fits);
        if (fits) {
            QCOMPARE(checked->units(), result);
            QCOMPARE(thrown().units(), result);
        } else {
            // The operator form has to throw MoneyOutOfRange itself; any other exception, or none,
            // fails the row.
            QVERIFY_THROWS_EXCEPTION(lumora::MoneyOutOfRange, thrown());
        }
    }

    void otherOperationsAtTheEnds()
    {
        // Negating the lowest amount, doubling the top, and rounding the top to whole units (up to
        // ...478) all overflow and throw. The checked divisions below give nullopt instead.
        QVERIFY_THROWS_EXCEPTION(lumora::MoneyOutOfRange, -Money::lowest());
        QVERIFY_THROWS_EXCEPTION(lumora::MoneyOutOfRange, Money::highest().multipliedBy(Money::fromInt(2)));
        QVERIFY_THROWS_EXCEPTION(lumora::MoneyOutOfRange, Money::highest().roundedTo(0));
        QVERIFY(!Money::highest().dividedBy(*Money::parse(u"0.5")).has_value());
        QVERIFY(!Money::lowest().dividedBy(-1).has_value());
        // The exception's text is outOfRangeText, which names the top amount.
        QCOMPARE(QString::fromUtf8(lumora::MoneyOutOfRange().what()), Money::outOfRangeText());
        QVERIFY(Money::outOfRangeText().contains(QStringLiteral("922337203685477.5807")));
    }

    void fromDatabaseValues()
    {
        // fromVariant takes string, null, double and int variants. A null variant gives zero
        // units, not nullopt, and the double 2.5 becomes 25000 units.
        QCOMPARE(Money::fromVariant(QVariant(QString("123456789012.3456")))->toSqlText(),
                 QString("123456789012.3456"));
        QCOMPARE(Money::fromVariant(QVariant())->units(), qint64(0));
        QCOMPARE(Money::fromVariant(QVariant(2.5))->toSqlText(), QString("2.5000"));
        QCOMPARE(Money::fromVariant(QVariant(7))->toSqlText(), QString("7.0000"));
        // What DECIMAL(19,4) holds beyond Money is no amount here, never a silent 0.
        QVERIFY(!Money::fromVariant(QVariant(QString("999999999999999.9999"))).has_value());
        // One unit below the lowest amount is refused, while the lowest itself is read to qint64's
        // minimum.
        QVERIFY(!Money::fromVariant(QVariant(QString("-922337203685477.5809"))).has_value());
        QCOMPARE(Money::fromVariant(QVariant(QString("-922337203685477.5808")))->units(),
                 std::numeric_limits<qint64>::min());
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
