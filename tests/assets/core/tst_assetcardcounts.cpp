// The card's quantity, service life and batch count on leaving the field: nothing and any value
// equal to 0 become "1", other numbers stay as typed, a number beyond 32 bits is refused.
#include "assetcardcounts.h"

#include <QtTest>

using namespace lumora;

class TestAssetCardCounts : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the typed text, the text the field keeps and whether a refusal comes with it.
    // The last two rows mark the edge: 2147483647 is the largest signed 32-bit value and is
    // accepted, and one more is refused while the typed text stays in the field.
    void onLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << ""
                               << "1" << false;
        QTest::newRow("blanks") << "  "
                                << "1" << false;
        QTest::newRow("zero") << "0"
                              << "1" << false;
        QTest::newRow("two zeros") << "00"
                                   << "1" << false;
        QTest::newRow("three zeros with blanks") << " 000 "
                                                 << "1" << false;
        QTest::newRow("one") << "1"
                             << "1" << false;
        // Only a value equal to 0 is replaced; any other number keeps its leading zeros rather
        // than becoming "7".
        QTest::newRow("leading zeros kept") << "007"
                                            << "007" << false;
        QTest::newRow("largest") << "2147483647"
                                 << "2147483647" << false;
        QTest::newRow("one more") << "2147483648"
                                  << "2147483648" << true;
    }
    void onLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // QTEST reads the "left" column itself, so only the other two columns are fetched.
        const ExitCheckOutcome outcome = AssetCardCountOnExit(typed);
        QTEST(outcome.text, "left");
        QCOMPARE(outcome.refused(), refused);
        // The refusal's text and icon are read only on refused rows, because outcome.refusal is
        // dereferenced.
        if (refused) {
            QCOMPARE(outcome.refusal->text,
                     QString::fromUtf8("输入的数据已经超过整型数据长度！整型数据长度只有10位。"));
            QCOMPARE(outcome.refusal->icon, MessageIcon::Critical);
        }
    }

    // With IntegerCheckText::BatchAdd the same checks run, but a refusal carries the batch
    // wording. The "00" line shows that zero still becomes "1" under that wording.
    void batchCountHasItsOwnWording()
    {
        const ExitCheckOutcome outcome = AssetCardCountOnExit("99999999999", IntegerCheckText::BatchAdd);
        QVERIFY(outcome.refused());
        QCOMPARE(outcome.refusal->text,
                 QString::fromUtf8("输入的批量增加数据已经超过整型数据长度！整型数据长度只有10位。"));
        QCOMPARE(AssetCardCountOnExit("00", IntegerCheckText::BatchAdd).text, QStringLiteral("1"));
    }
};

// Runs every private slot, with each _data slot feeding the slot of the same name.
QTEST_MAIN(TestAssetCardCounts)
#include "tst_assetcardcounts.moc"
