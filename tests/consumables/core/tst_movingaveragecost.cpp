// The moving average cost on ten-thousandths: exact to the end, one rounding half to even, and
// the receipts that start the stock afresh.
#include "movingaveragecost.h"

#include <QTest>

using namespace lumora;

namespace {

// Parses a decimal literal into Money and dereferences the result without a check, so every
// literal in the data below must parse.
Money M(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace

class TestMovingAverageCost : public QObject {
    Q_OBJECT

private slots:
    void average_data()
    {
        QTest::addColumn<qlonglong>("stock");
        QTest::addColumn<Money>("cost");
        QTest::addColumn<qlonglong>("quantity");
        QTest::addColumn<Money>("price");
        QTest::addColumn<Money>("expected");
        // (10 × 2.5 + 5 × 4) / 15 = 45 / 15 = 3.
        QTest::newRow("10 at 2.5 + 5 at 4") << 10LL << M("2.5") << 5LL << M("4") << M("3");
        // (3 + 4 × 1.1) / 7 = 7.4 / 7 = 1.05714…, kept to four places as 1.0571.
        QTest::newRow("3 at 1 + 4 at 1.1") << 3LL << M("1") << 4LL << M("1.1") << M("1.0571");
        QTest::newRow("nothing in stock") << 0LL << M("0") << 6LL << M("2.75") << M("2.75");
        // A negative stock still counts: (−2 × 5 + 15) / 3 = 5 / 3 = 1.6667.
        QTest::newRow("-2 at 5 + 5 at 3") << -2LL << M("5") << 5LL << M("3") << M("1.6667");
        QTest::newRow("prior cost replaced at 0") << 0LL << M("9.99") << 2LL << M("3") << M("3");
        // (1.0001 + 1) / 2 = 1.00005; the half goes to the even last digit, 0.
        QTest::newRow("half to even") << 1LL << M("1.0001") << 1LL << M("1") << M("1.0000");
        // (1.0003 + 1) / 2 = 1.00015 rounds up to the even 2.
        QTest::newRow("half to even, odd") << 1LL << M("1.0003") << 1LL << M("1") << M("1.0002");
        // The new stock is 0, so the receipt's price is taken instead of dividing.
        QTest::newRow("fills a negative stock") << -5LL << M("2") << 5LL << M("3") << M("3");
        // S × C is 2 × 10^21 ten-thousandths, beyond 64 bits.
        QTest::newRow("no overflow") << 2000000000LL << M("100000000") << 1LL << M("100000000")
                                     << M("100000000");
        // 2 × 10^17 / 2000000001 = 99999999.950000…
        QTest::newRow("no overflow, free unit")
            << 2000000000LL << M("100000000") << 1LL << M("0") << M("99999999.95");
    }
    void average()
    {
        QFETCH(qlonglong, stock);
        QFETCH(Money, cost);
        QFETCH(qlonglong, quantity);
        QFETCH(Money, price);
        QFETCH(Money, expected);
        QCOMPARE(MovingAverageCost(stock, cost, quantity, price * quantity, price),
                 std::optional<Money>(expected));
    }
};

QTEST_GUILESS_MAIN(TestMovingAverageCost)
#include "tst_movingaveragecost.moc"
