// Lunar dates of known days from ICU's Chinese calendar, and their Chinese names.
#include "lunardate.h"

#include <QTest>

using namespace lumora;

class TestLunarDate : public QObject {
    Q_OBJECT

private slots:
    void knownDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Both sides of a year change: 2026-02-16 is the 29th of the twelfth month of 乙巳 and the
        // next day starts 丙午, so the year name must switch at the lunar new year, not in January.
        QTest::newRow("new year 2026") << QDate(2026, 2, 17) << QString("丙午年正月初一");
        QTest::newRow("eve before it") << QDate(2026, 2, 16) << QString("乙巳年腊月廿九");
        QTest::newRow("mid-autumn 2025") << QDate(2025, 10, 6) << QString("乙巳年八月十五");
        // 2025 has a leap sixth month, and its first day must carry the 闰 mark.
        QTest::newRow("leap sixth month 2025") << QDate(2025, 7, 25) << QString("乙巳年闰六月初一");
        QTest::newRow("new year 2000") << QDate(2000, 2, 5) << QString("庚辰年正月初一");
        QTest::newRow("dragon boat 2024") << QDate(2024, 6, 10) << QString("甲辰年五月初五");
    }

    void knownDays()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(date), text);
        // The status bar text is the same date text behind a fixed label with two spaces on each
        // side.
        QCOMPARE(StatusBarLunarText(date), QString("  农历  ") + text);
    }

    void names_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << QString("初一");
        QTest::newRow("10") << 10 << QString("初十");
        QTest::newRow("11") << 11 << QString("十一");
        QTest::newRow("20") << 20 << QString("二十");
        // Days 21 to 29 use 廿, while 20 and 30 are written out in full; 31 has no name and gives
        // an empty string.
        QTest::newRow("21") << 21 << QString("廿一");
        QTest::newRow("29") << 29 << QString("廿九");
        QTest::newRow("30") << 30 << QString("三十");
        QTest::newRow("out of range") << 31 << QString();
    }

    void names()
    {
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(LunarDayName(day), name);
    }

    void yearNamesFollowTheCycle()
    {
        QCOMPARE(LunarYearName(1), QString("甲子"));
        QCOMPARE(LunarYearName(60), QString("癸亥"));
        // 丙午 is the 43rd pair of the sixty-year cycle that starts at 甲子 as 1, so 43 must give the
        // horse.
        QCOMPARE(ChineseZodiac(43), QString("马")); // 丙午
        QCOMPARE(LunarMonthName(11, false), QString("冬月"));
        QCOMPARE(LunarMonthName(4, true), QString("闰四月"));
    }

    void invalidDateHasNoText() { QCOMPARE(LunarDateText(QDate()), QString()); }
};

QTEST_GUILESS_MAIN(TestLunarDate)
#include "tst_lunardate.moc"
