// Lunar dates of known days, every Spring Festival of two centuries, and the Chinese names.
#include "lunardate.h"

#include <QFile>
#include <QTest>

using namespace lumora;

class TestLunarDate : public QObject {
    Q_OBJECT

private slots:
    void knownDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("new year 2026") << QDate(2026, 2, 17) << QString("丙午年正月初一");
        // 廿九 is the last day of the twelfth month here, so that month has 29 days, while the 2030
        // eve below falls on 三十.
        QTest::newRow("eve before it") << QDate(2026, 2, 16) << QString("乙巳年腊月廿九");
        QTest::newRow("mid-autumn 2025") << QDate(2025, 10, 6) << QString("乙巳年八月十五");
        QTest::newRow("leap sixth month 2025") << QDate(2025, 7, 25) << QString("乙巳年闰六月初一");
        QTest::newRow("new year 2000") << QDate(2000, 2, 5) << QString("庚辰年正月初一");
        QTest::newRow("dragon boat 2024") << QDate(2024, 6, 10) << QString("甲辰年五月初五");
        // New moons and solar terms within minutes of midnight, China time.
        QTest::newRow("new year 2027") << QDate(2027, 2, 6) << QString("丁未年正月初一");
        QTest::newRow("eve of 2027") << QDate(2027, 2, 5) << QString("丙午年腊月廿九");
        QTest::newRow("new year 2030") << QDate(2030, 2, 3) << QString("庚戌年正月初一");
        QTest::newRow("eve of 2030") << QDate(2030, 2, 2) << QString("己酉年腊月三十");
        QTest::newRow("leap sixth month 1987") << QDate(1987, 7, 26) << QString("丁卯年闰六月初一");
        QTest::newRow("seventh month 1987") << QDate(1987, 8, 24) << QString("丁卯年七月初一");
        QTest::newRow("tenth month 2018") << QDate(2018, 11, 8) << QString("戊戌年十月初一");
        // The eleventh month is named 冬月, so its leap month reads 闰冬月.
        QTest::newRow("leap eleventh month 2033") << QDate(2033, 12, 22) << QString("癸丑年闰冬月初一");
        // Conversion covers 1900-01-31 through 2101-01-28; the day before and the day after give
        // nothing, as outsideTheTableHasNoText checks.
        QTest::newRow("first day of the table") << QDate(1900, 1, 31) << QString("庚子年正月初一");
        QTest::newRow("last day of the table") << QDate(2101, 1, 28) << QString("庚申年腊月廿九");
    }

    void knownDays()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(date), text);
        // The status bar text is the same date, preceded by two spaces, 农历 and two more spaces.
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
        // Days 21 to 29 use 廿, while 20 and 30 are written out as 二十 and 三十.
        QTest::newRow("21") << 21 << QString("廿一");
        QTest::newRow("29") << 29 << QString("廿九");
        QTest::newRow("30") << 30 << QString("三十");
        // Any day outside 1 to 30 gives an empty name.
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
        // Cycle years count from 1 to 60, with 甲子 first and 癸亥 last.
        QCOMPARE(LunarYearName(1), QString("甲子"));
        QCOMPARE(LunarYearName(60), QString("癸亥"));
        QCOMPARE(ChineseZodiac(43), QString("马")); // 丙午
        QCOMPARE(LunarMonthName(11, false), QString("冬月"));
        QCOMPARE(LunarMonthName(4, true), QString("闰四月"));
    }

    void springFestivals()
    {
        // The list of dates is found through LUMORA_SOURCE_DIR, so the file cannot be opened when
        // that variable is unset.
        QFile file(qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/tests/common/base/data/springfestivals.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // One ISO date per line, in consecutive years from 1901; blank lines and lines starting
        // with # are skipped.
        int year = 1901;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QDate newYear = QDate::fromString(line, Qt::ISODate);
            QCOMPARE(newYear.year(), year);
            const std::optional<LunarDate> first = ToLunarDate(newYear);
            QVERIFY2(first && first->month == 1 && !first->leapMonth && first->day == 1, qPrintable(line));
            // The formula gives cycle year 1, 甲子, for 1984, and adding 6000, a multiple of 60,
            // keeps the remainder positive for earlier years; for 2026, (42 + 6000) % 60 + 1 = 43,
            // 丙午.
            QCOMPARE(LunarYearName(first->cycleYear), LunarYearName((year - 1984 + 6000) % 60 + 1));
            const std::optional<LunarDate> eve = ToLunarDate(newYear.addDays(-1));
            // The day before each New Year must be the 29th or 30th of the twelfth month, and not
            // of a leap month.
            QVERIFY2(eve && eve->month == 12 && !eve->leapMonth && eve->day >= 29, qPrintable(line));
            ++year;
        }
        // The list must end with the Spring Festival of 2099, with no year missing or repeated.
        QCOMPARE(year, 2100);
    }

    void outsideTheTableHasNoText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("invalid") << QDate();
        QTest::newRow("before the first lunar year") << QDate(1900, 1, 30);
        QTest::newRow("after the last lunar year") << QDate(2101, 1, 29);
    }

    void outsideTheTableHasNoText()
    {
        QFETCH(QDate, date);
        QVERIFY(!ToLunarDate(date));
        QCOMPARE(LunarDateText(date), QString());
    }
};

QTEST_GUILESS_MAIN(TestLunarDate)
#include "tst_lunardate.moc"
