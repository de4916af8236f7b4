// The card's gross and net values while the operator types: exact products, "0" for an empty
// operand, and a text that is no number yet leaving the shown values alone.
#include "assetcardvalues.h"

#include <QtTest>

using namespace lumora;

class TestAssetCardValues : public QObject {
    Q_OBJECT

private slots:
    // yz is zcsl × dj and jz is yz − ljzj, in exact decimals: 3 × 12.5 = 37.5 and 37.5 − 7.5 = 30,
    // and 3 × 0.3333 gives exactly 0.9999. An empty operand makes its result "0": an empty dj
    // gives yz 0 and jz 0 − 5 = −5, while an empty ljzj gives jz 0, not 20.
    void quantityOrPrice_data()
    {
        QTest::addColumn<QString>("zcsl");
        QTest::addColumn<QString>("dj");
        QTest::addColumn<QString>("ljzj");
        QTest::addColumn<QString>("yz");
        QTest::addColumn<QString>("jz");
        // Shown before every row: yz 20, jz 15.
        QTest::newRow("product and difference") << "3" << "12.5" << "7.5" << "37.5" << "30";
        QTest::newRow("four decimals exact") << "3" << "0.3333" << "0" << "0.9999" << "0.9999";
        QTest::newRow("net below zero") << "1" << "5" << "7.25" << "5" << "-2.25";
        QTest::newRow("price emptied") << "2" << "" << "5" << "0" << "-5";
        QTest::newRow("quantity emptied") << "" << "10" << "5" << "0" << "-5";
        QTest::newRow("depreciation emptied") << "2" << "10" << "" << "20" << "0";
        // A text that is not a number, or a product too large to store, leaves the shown 20 and 15
        // as they were.
        QTest::newRow("lone point keeps both") << "2" << "." << "5" << "20" << "15";
        QTest::newRow("two points keep both") << "2" << "1.2.3" << "5" << "20" << "15";
        QTest::newRow("product beyond the register keeps both")
            << "2147483647" << "999999999999" << "0" << "20" << "15";
        // jz keeps the shown 15 because "." is not a number.
        QTest::newRow("depreciation not a number keeps jz") << "2" << "10" << "." << "20" << "15";
    }
    void quantityOrPrice()
    {
        QFETCH(QString, zcsl);
        QFETCH(QString, dj);
        QFETCH(QString, ljzj);
        // {"20", "15"} are the yz and jz currently shown. They come back unchanged whenever a
        // value cannot be computed.
        const AssetCardValues values = ValuesAfterQuantityOrPrice(zcsl, dj, ljzj, {"20", "15"});
        QTEST(values.yz, "yz");
        QTEST(values.jz, "jz");
    }

    void depreciation_data()
    {
        QTest::addColumn<QString>("yz");
        QTest::addColumn<QString>("ljzj");
        QTest::addColumn<QString>("jz");
        QTest::newRow("difference") << "20" << "7.5" << "12.5";
        QTest::newRow("depreciation emptied") << "20" << "" << "0";
        QTest::newRow("gross empty") << "" << "5" << "0";
        QTest::newRow("lone point keeps jz") << "20" << "." << "15";
    }
    // yz is passed in and must come back unchanged. jz becomes "0" when either yz or ljzj is
    // empty: the "gross empty" row gives 0, not 0 − 5.
    void depreciation()
    {
        QFETCH(QString, yz);
        QFETCH(QString, ljzj);
        QCOMPARE(ValuesAfterDepreciation(ljzj, {yz, "15"}).yz, yz);
        QTEST(ValuesAfterDepreciation(ljzj, {yz, "15"}).jz, "jz");
    }
};

QTEST_GUILESS_MAIN(TestAssetCardValues)
#include "tst_assetcardvalues.moc"
