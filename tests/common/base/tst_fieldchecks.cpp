// What number and money fields do with their text when the operator leaves them.
#include "fieldchecks.h"

#include <QTest>

using namespace lumora;

namespace {
// These are the exact refusal texts the checks must produce, so any change of wording in the
// checks fails these tests.
const QString kNotCurrency = QString::fromUtf8("输入的不是货币型数据！请检查。");
const QString kInvalid = QString::fromUtf8("输入的数据不合法！请检查。");
const QString kTooLong = QString::fromUtf8("输入的数据已经超过整型数据长度！整型数据长度只有10位。");
const QString kBatchTooLong =
    QString::fromUtf8("输入的批量增加数据已经超过整型数据长度！整型数据长度只有10位。");
} // namespace

class TestFieldChecks : public QObject {
    Q_OBJECT

private slots:
    // refusal empty: passes with the given text after leaving.
    void currency_data()
    {
        // Each row holds the typed text, the text the field holds after leaving, and the expected
        // refusal, with an empty string meaning no refusal.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("refusal");
        // Empty or blank input becomes "0" without a refusal.
        QTest::newRow("empty") << ""
                               << "0"
                               << "";
        QTest::newRow("blanks") << "   "
                                << "0"
                                << "";
        QTest::newRow("decimal") << "12.5"
                                 << "12.5"
                                 << "";
        // Accepted text is left as typed: leading zeros and a trailing zero are not normalised.
        QTest::newRow("kept as typed") << "007.50"
                                       << "007.50"
                                       << "";
        QTest::newRow("leading point") << ".25"
                                       << ".25"
                                       << "";
        QTest::newRow("trailing point") << "3."
                                        << "3."
                                        << "";
        // This check sets no limit on the number of decimals.
        QTest::newRow("five decimals") << "1.23456"
                                       << "1.23456"
                                       << "";
        QTest::newRow("negative") << "-3"
                                  << "-3"
                                  << "";
        // Refused input keeps the typed text so the operator can correct it.
        QTest::newRow("two points") << "1.2.3"
                                    << "1.2.3" << kNotCurrency;
        // Exponent notation and a comma separator are not accepted as amounts.
        QTest::newRow("exponent") << "1e5"
                                  << "1e5" << kNotCurrency;
        QTest::newRow("letters") << "abc"
                                 << "abc" << kNotCurrency;
        QTest::newRow("sign alone") << "-"
                                    << "-" << kNotCurrency;
        QTest::newRow("point alone") << "."
                                     << "." << kNotCurrency;
        QTest::newRow("comma separator") << "1,5"
                                         << "1,5" << kNotCurrency;
        // An amount too large to hold is refused with the same not-currency wording, not a
        // separate message.
        QTest::newRow("too large") << "99999999999999999999"
                                   << "99999999999999999999" << kNotCurrency;
    }
    void currency()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, refusal);
        const ExitCheckOutcome outcome = CurrencyCheckOnExit(typed);
        QCOMPARE(outcome.text, after);
        // refused() must agree with the row, and when it is true a refusal object with text,
        // caption and icon must be present to read.
        QCOMPARE(outcome.refused(), !refusal.isEmpty());
        if (outcome.refused()) {
            QCOMPARE(outcome.refusal->text, refusal);
            QCOMPARE(outcome.refusal->caption, QString::fromUtf8("提示"));
            QCOMPARE(outcome.refusal->icon, MessageIcon::Critical);
        }
    }

    void currencyInvalidWording()
    {
        // MoneyCheckText::Invalid changes only the refusal wording; empty input still becomes "0".
        QCOMPARE(CurrencyCheckOnExit("1.2.3", MoneyCheckText::Invalid).refusal->text, kInvalid);
        QCOMPARE(CurrencyCheckOnExit("", MoneyCheckText::Invalid).text, QString("0"));
    }

    void integer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<bool>("zeroBecomesOne");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // Empty input takes the caller's defaultText, which is "1" in one row and "0" in the
        // other.
        QTest::newRow("empty, moved quantity") << ""
                                               << "1" << false << "1" << false;
        QTest::newRow("empty, counted quantity") << ""
                                                 << "0" << false << "0" << false;
        QTest::newRow("blanks") << "  "
                                << "1" << false << "1" << false;
        QTest::newRow("zero kept") << "0"
                                   << "0" << false << "0" << false;
        // zeroBecomesOne replaces only the exact text "0". The "00" row below stays as typed, so
        // the match is on text, not on value.
        QTest::newRow("zero becomes one") << "0"
                                          << "1" << true << "1" << false;
        QTest::newRow("leading zeros are not zero") << "00"
                                                    << "1" << true << "00" << false;
        // 2147483647 is the largest 32-bit signed int and passes; 2147483648 is refused.
        QTest::newRow("largest") << "2147483647"
                                 << "1" << false << "2147483647" << false;
        QTest::newRow("one more") << "2147483648"
                                  << "1" << false << "2147483648" << true;
        QTest::newRow("eleven nines") << "99999999999"
                                      << "1" << false << "99999999999" << true;
        // Ten characters whose value is 12 pass.
        QTest::newRow("ten digits with zeros") << "0000000012"
                                               << "1" << false << "0000000012" << false;
        // Letters or a decimal point are refused, and integer() expects the too-long wording for
        // these rows as well.
        QTest::newRow("pasted letters") << "12a"
                                        << "1" << false << "12a" << true;
        QTest::newRow("pasted decimal") << "1.5"
                                        << "1" << false << "1.5" << true;
    }
    void integer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, defaultText);
        QFETCH(bool, zeroBecomesOne);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        IntegerFieldRule rule;
        rule.defaultText = defaultText;
        rule.zeroBecomesOne = zeroBecomesOne;
        const ExitCheckOutcome outcome = IntegerCheckOnExit(typed, rule);
        QCOMPARE(outcome.text, after);
        QCOMPARE(outcome.refused(), refused);
        if (refused) {
            QCOMPARE(outcome.refusal->text, kTooLong);
            QCOMPARE(outcome.refusal->caption, QString::fromUtf8("提示"));
            QCOMPARE(outcome.refusal->icon, MessageIcon::Critical);
        }
    }

    void integerBatchAddWording()
    {
        IntegerFieldRule rule;
        rule.message = IntegerCheckText::BatchAdd;
        // BatchAdd changes only the refusal wording, not what is refused.
        QCOMPARE(IntegerCheckOnExit("99999999999", rule).refusal->text, kBatchTooLong);
    }

    void defaultOnEmpty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty") << ""
                               << "21888";
        QTest::newRow("blanks") << " "
                                << "21888";
        QTest::newRow("anything else untouched") << "abc"
                                                 << "abc";
    }
    void defaultOnEmpty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // Only empty or blank text is replaced by the given default. Anything else, even "abc", is
        // returned untouched and never refused.
        const ExitCheckOutcome outcome = DefaultOnEmptyExit(typed, "21888");
        QCOMPARE(outcome.text, after);
        QVERIFY(!outcome.refused());
    }
};

QTEST_GUILESS_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
