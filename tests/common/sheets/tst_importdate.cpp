// The date cells the imports accept: four-digit year, month and day of one or two digits, joined
// by "-", a real day; anything else is no date.
#include "importrules.h"

#include <QTest>

using namespace lumora;

class TestImportDate : public QObject {
    Q_OBJECT

private slots:
    void importDate_data();
    void importDate();
};

void TestImportDate::importDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("as a date cell reads") << QStringLiteral("2021-03-04") << QDate(2021, 3, 4);
    QTest::newRow("one-digit month and day") << QStringLiteral("2019-5-1") << QDate(2019, 5, 1);
    QTest::newRow("leap day") << QStringLiteral("2024-02-29") << QDate(2024, 2, 29);
    QTest::newRow("a line end after the day") << QStringLiteral("2021-03-04\n") << QDate(2021, 3, 4);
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
    QTest::newRow("full-width digits") << QStringLiteral("２０２１-03-04") << QDate();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢١-03-04") << QDate();
    QTest::newRow("a sign") << QStringLiteral("+2021-03-04") << QDate();
    QTest::newRow("empty") << QString() << QDate();
    QTest::newRow("a number") << QStringLiteral("44259") << QDate();
}

void TestImportDate::importDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(ImportDate(text), date);
}

QTEST_GUILESS_MAIN(TestImportDate)
#include "tst_importdate.moc"
