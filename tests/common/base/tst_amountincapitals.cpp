// Amounts in capital numerals: the voucher forms up to eight yuan digits, the groups beyond
// them (亿, 万亿), the fen rounded as the figures are printed, and negative amounts.
#include "amountincapitals.h"

#include <QTest>

#include <limits>

using namespace lumora;

class TestAmountInCapitals : public QObject {
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        const char *rows[][2] = {
            {"0", "整"},
            {"0.05", "伍分"},
            {"0.5", "伍角整"},
            {"0.55", "伍角伍分"},
            {"1", "壹元整"},
            {"1.5", "壹元伍角整"},
            {"10", "壹拾元整"},
            {"100.05", "壹佰元伍分"},
            {"105.3", "壹佰零伍元叁角整"},
            {"1001", "壹仟零壹元整"},
            {"10010.01", "壹万零壹拾元壹分"},
            {"100000", "壹拾万元整"},
            {"1000100", "壹佰万零壹佰元整"},
            {"1010000", "壹佰零壹万元整"},
            {"24680.97", "贰万肆仟陆佰捌拾元玖角柒分"},
            {"40506.07", "肆万零伍佰零陆元柒分"},
            {"20000000", "贰仟万元整"},
            {"21474836.47", "贰仟壹佰肆拾柒万肆仟捌佰叁拾陆元肆角柒分"},
            {"0.125", "壹角叁分"},
            // Past eight digits: the groups go on.
            {"21474836.48", "贰仟壹佰肆拾柒万肆仟捌佰叁拾陆元肆角捌分"},
            {"100000000", "壹亿元整"},
            {"100010000", "壹亿零壹万元整"},
            {"100000001", "壹亿零壹元整"},
            {"10000000000", "壹佰亿元整"},
            {"1000000000000", "壹万亿元整"},
            {"1000100000000", "壹万零壹亿元整"},
            {"922337203685477.5807", "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分"},
            // The fen rounded once on the exact amount as the figures are, a half away from zero:
            // "1.03" beside "壹元叁分", never "壹元贰分".
            {"0.0049", "整"},
            {"0.375", "叁角捌分"},
            {"1.015", "壹元贰分"},
            {"1.025", "壹元叁分"},
            {"12.345", "壹拾贰元叁角伍分"},
            {"100.005", "壹佰元壹分"},
            {"1.0251", "壹元叁分"},
            {"-1.025", "负壹元叁分"},
            // Negative amounts read as their size after "负".
            {"-105.3", "负壹佰零伍元叁角整"},
            {"-0.0049", "整"},
            // The smallest amount has no positive counterpart; its size still reads.
            {"smallest", "负玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        const std::optional<Money> money = amount == u"smallest"
                                               ? Money::fromUnits(std::numeric_limits<std::int64_t>::min())
                                               : Money::parse(amount);
        QVERIFY(money);
        QCOMPARE(AmountInCapitals(*money), words);
    }

    // The words spell the amount the figures print: rounding the figures first changes nothing.
    void wordsSpellTheFigures()
    {
        for (const char *amount : {"1.025", "12.345", "100.005", "0.125", "2.675", "-3.005", "7.9950", "0.0050",
                                   "922337203685477.5807", "-922337203685477.5808"}) {
            const Money money = *Money::parse(QString::fromLatin1(amount));
            QCOMPARE(AmountInCapitals(money), AmountInCapitals(*Money::parse(money.toText(2))));
        }
    }
};

QTEST_GUILESS_MAIN(TestAmountInCapitals)
#include "tst_amountincapitals.moc"
