// The values the imports accept. A date: four-digit year, month and day of one or two digits,
// joined by "-", a real day; anything else is no date. A sheet's cell is read as it shows: a date
// with its time, an amount or a whole number with group separators and (amounts) a yuan sign.
#include "importrules.h"

#include <QTest>

using namespace lumora;

// Each check is a Qt data-driven pair: the _data slot fills a table of named rows, and QTest runs
// the slot of the same name once per row, fetching that row's columns by name.
class TestImportDate : public QObject {
    Q_OBJECT

private slots:
    // Whole import-date strings: only the exact date pattern, with at most one trailing line end,
    // gives a valid date.
    void importDate_data();
    void importDate();
    // Cells as a sheet displays them (date, amount and whole number), each refused on any text off
    // its pattern.
    void displayedDate_data();
    void displayedDate();
    void displayedAmount_data();
    void displayedAmount();
    void displayedWholeNumber_data();
    void displayedWholeNumber();
};

void TestImportDate::importDate_data()
{
    // The column names and types must match the QFETCH calls in importDate; a null QDate in the
    // second column marks text that must be refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("as a date cell reads") << QStringLiteral("2021-03-04") << QDate(2021, 3, 4);
    QTest::newRow("one-digit month and day") << QStringLiteral("2019-5-1") << QDate(2019, 5, 1);
    QTest::newRow("leap day") << QStringLiteral("2024-02-29") << QDate(2024, 2, 29);
    // One trailing line end is tolerated, but two (see the row further down) are not. A time after
    // the day is also refused here; only DisplayedDate accepts one.
    QTest::newRow("a line end after the day") << QStringLiteral("2021-03-04\n") << QDate(2021, 3, 4);
    // 2023 is not a leap year, so the text has the right shape yet names no real day, and the
    // result is still a null date.
    QTest::newRow("no such day") << QStringLiteral("2023-02-29") << QDate();
    QTest::newRow("month 13") << QStringLiteral("2021-13-01") << QDate();
    QTest::newRow("day 0") << QStringLiteral("2021-03-0") << QDate();
    QTest::newRow("two-digit year") << QStringLiteral("21-03-04") << QDate();
    QTest::newRow("five-digit year") << QStringLiteral("02021-03-04") << QDate();
    QTest::newRow("three-digit month") << QStringLiteral("2021-003-04") << QDate();
    QTest::newRow("three-digit day") << QStringLiteral("2021-03-004") << QDate();
    QTest::newRow("no day") << QStringLiteral("2021-03-") << QDate();
    QTest::newRow("no month") << QStringLiteral("2021--04") << QDate();
    QTest::newRow("slashes") << QStringLiteral("2021/03/04") << QDate();
    QTest::newRow("a time after it") << QStringLiteral("2021-03-04 00:00:00") << QDate();
    QTest::newRow("a blank before it") << QStringLiteral(" 2021-03-04") << QDate();
    QTest::newRow("two line ends") << QStringLiteral("2021-03-04\n\n") << QDate();
    // Only ASCII digits count; digits of other scripts are refused even though they write the same
    // year.
    QTest::newRow("full-width digits") << QStringLiteral("２０２１-03-04") << QDate();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢١-03-04") << QDate();
    QTest::newRow("a sign") << QStringLiteral("+2021-03-04") << QDate();
    // A null QString is refused like any other text that does not match.
    QTest::newRow("empty") << QString() << QDate();
    QTest::newRow("a number") << QStringLiteral("44259") << QDate();
}

void TestImportDate::importDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // QCOMPARE of two null QDates passes, so for refused rows ImportDate must return exactly
    // QDate().
    QCOMPARE(ImportDate(text), date);
}

void TestImportDate::displayedDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("a date") << QStringLiteral("2021-03-04") << QDate(2021, 3, 4);
    QTest::newRow("one-digit month and day") << QStringLiteral("2019-5-1") << QDate(2019, 5, 1);
    // A time is accepted after one blank and then dropped: both 08:30:00 and 00:00:00 give 4 March
    // 2021.
    QTest::newRow("with its time") << QStringLiteral("2021-03-04 08:30:00") << QDate(2021, 3, 4);
    QTest::newRow("at midnight") << QStringLiteral("2021-03-04 00:00:00") << QDate(2021, 3, 4);
    QTest::newRow("hours and minutes") << QStringLiteral("2021-03-04 8:30") << QDate(2021, 3, 4);
    QTest::newRow("no such day, with a time") << QStringLiteral("2023-02-29 08:30:00") << QDate();
    // The time must itself be valid: hour 24 or minute 60 makes the whole cell refused, not just
    // the time dropped.
    QTest::newRow("hour 24") << QStringLiteral("2021-03-04 24:00:00") << QDate();
    QTest::newRow("minute 60") << QStringLiteral("2021-03-04 08:60:00") << QDate();
    // Minutes need two digits while hours may have one, as the 8:30 row shows; seconds may be left
    // out.
    QTest::newRow("one-digit minutes") << QStringLiteral("2021-03-04 08:3") << QDate();
    QTest::newRow("hours alone") << QStringLiteral("2021-03-04 08") << QDate();
    // Exactly one blank may separate the date from the time.
    QTest::newRow("two blanks") << QStringLiteral("2021-03-04  08:30:00") << QDate();
    QTest::newRow("a word after it") << QStringLiteral("2021-03-04 上午") << QDate();
    QTest::newRow("day 0 of a serial below 1") << QStringLiteral("1900-01-00 12:00:00") << QDate();
    QTest::newRow("a time alone") << QStringLiteral("08:30:00") << QDate();
}

void TestImportDate::displayedDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(DisplayedDate(text), date);
}

void TestImportDate::displayedAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount"); // empty: refused
    // Accepted amounts are compared through Money::toSqlText, which prints four decimals here:
    // 1234.5 comes back as 1234.5000.
    QTest::newRow("plain") << QStringLiteral("1234.5") << QStringLiteral("1234.5000");
    QTest::newRow("grouped") << QStringLiteral("1,234.50") << QStringLiteral("1234.5000");
    QTest::newRow("millions") << QStringLiteral("12,345,678") << QStringLiteral("12345678.0000");
    QTest::newRow("yuan sign") << QStringLiteral("¥2,469.00") << QStringLiteral("2469.0000");
    QTest::newRow("full-width yuan sign") << QStringLiteral("￥2,469.00") << QStringLiteral("2469.0000");
    // A minus may stand on either side of the yuan sign, but only one minus is allowed in total.
    QTest::newRow("minus before the sign") << QStringLiteral("-¥2,469.00") << QStringLiteral("-2469.0000");
    QTest::newRow("minus after the sign") << QStringLiteral("¥-2,469.00") << QStringLiteral("-2469.0000");
    QTest::newRow("negative grouped") << QStringLiteral("-1,234") << QStringLiteral("-1234.0000");
    // Group commas must split the integer part into threes from the right, with every group after
    // the first exactly three digits; both 1,23.50 and 1234,567 break that rule.
    QTest::newRow("comma in the wrong place") << QStringLiteral("1,23.50") << QString();
    QTest::newRow("four digits before a comma") << QStringLiteral("1234,567") << QString();
    QTest::newRow("leading comma") << QStringLiteral(",123") << QString();
    QTest::newRow("trailing comma") << QStringLiteral("123,") << QString();
    QTest::newRow("comma among the decimals") << QStringLiteral("1.234,5") << QString();
    QTest::newRow("two signs") << QStringLiteral("-¥-5") << QString();
    QTest::newRow("sign after the number") << QStringLiteral("5¥") << QString();
    QTest::newRow("dollar sign") << QStringLiteral("$5.00") << QString();
    QTest::newRow("a blank after the sign") << QStringLiteral("¥ 5.00") << QString();
    QTest::newRow("percent") << QStringLiteral("12.34%") << QString();
    QTest::newRow("error text") << QStringLiteral("#DIV/0!") << QString();
    QTest::newRow("yuan sign alone") << QStringLiteral("¥") << QString();
    // Brackets are not read as a negative amount; the cell is refused.
    QTest::newRow("accounting brackets") << QStringLiteral("(1,234.00)") << QString();
}

void TestImportDate::displayedAmount()
{
    QFETCH(QString, text);
    QFETCH(QString, amount);
    const std::optional<Money> read = DisplayedAmount(text);
    // A refused amount becomes an empty string, which matches the empty expected column.
    QCOMPARE(read ? read->toSqlText() : QString(), amount);
}

void TestImportDate::displayedWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // -1: refused
    QTest::newRow("plain") << QStringLiteral("3") << 3;
    QTest::newRow("grouped") << QStringLiteral("1,200") << 1200;
    // 2147483647 is the largest 32-bit int; one more is refused rather than wrapped.
    QTest::newRow("largest") << QStringLiteral("2,147,483,647") << 2147483647;
    QTest::newRow("beyond 32 bits") << QStringLiteral("2,147,483,648") << -1;
    // Shown decimals are refused even when they are zero, so 3.00 does not read as 3.
    QTest::newRow("decimals shown") << QStringLiteral("3.00") << -1;
    QTest::newRow("grouped with decimals") << QStringLiteral("1,200.00") << -1;
    QTest::newRow("comma in the wrong place") << QStringLiteral("12,00") << -1;
    QTest::newRow("yuan sign") << QStringLiteral("¥3") << -1;
    QTest::newRow("boolean") << QStringLiteral("TRUE") << -1;
    QTest::newRow("error text") << QStringLiteral("#N/A") << -1;
}

void TestImportDate::displayedWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    // value_or(-1) turns a refusal into -1, so the table holds no negative numbers and refusals
    // stay distinct from real values.
    QCOMPARE(DisplayedWholeNumber(text).value_or(-1), number);
}

// Runs every slot under a QCoreApplication with no GUI; the moc include supplies the meta-object
// code for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestImportDate)
#include "tst_importdate.moc"
