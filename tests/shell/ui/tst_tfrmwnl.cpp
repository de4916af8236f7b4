// The perpetual calendar: festivals of known days, the cell texts, and the window on show.
#include "festivals.h"
#include "fixedclock.h"
#include "tfrmwnl.h"

#include <QLabel>
#include <QTextCharFormat>
#include <QtTest>

using namespace lumora;

// Festival names and cell texts are checked as plain functions of a date. The window is checked
// with a fixed clock.
class TestTfrmwnl : public QObject {
    Q_OBJECT

private slots:
    void festivals_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("spring festival") << QDate(2026, 2, 17) << QStringList{"春节"};
        // According to the row name, the eve here follows a 29-day month. It must be found from
        // the next day's new year and not from a day-30 rule.
        QTest::newRow("eve after a 29-day month") << QDate(2025, 1, 28) << QStringList{"除夕"};
        QTest::newRow("eve, 2026") << QDate(2026, 2, 16) << QStringList{"除夕"};
        QTest::newRow("mid-autumn") << QDate(2025, 10, 6) << QStringList{"中秋节"};
        QTest::newRow("national day") << QDate(2025, 10, 1) << QStringList{"国庆节"};
        QTest::newRow("new year's day") << QDate(2026, 1, 1) << QStringList{"元旦"};
        QTest::newRow("mother's day, second Sunday of May") << QDate(2026, 5, 10) << QStringList{"母亲节"};
        QTest::newRow("first Sunday of May is not") << QDate(2026, 5, 3) << QStringList{};
        // According to the row name, this is the first day of a leap month. It gets no festival,
        // even where the same day of a regular month would have one.
        QTest::newRow("first day of a leap month is no festival") << QDate(2025, 7, 25) << QStringList{};
    }

    void festivals()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, names);
        QCOMPARE(FestivalsOf(date), names);
    }

    void cellTexts_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // A festival name takes the place of both the month text and the day text.
        QTest::newRow("festival wins") << QDate(2026, 2, 17) << QString("春节");
        QTest::newRow("first day shows the month") << QDate(2026, 3, 19) << QString("二月");
        QTest::newRow("leap month") << QDate(2025, 7, 25) << QString("闰六月");
        QTest::newRow("other days show the day") << QDate(2026, 2, 18) << QString("初二");
    }

    void cellTexts()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(CalendarCellText(date), text);
    }

    void windowShowsTodayInWords()
    {
        // FixedClock sets the current time to 2030-02-03 08:00 while clock is in scope. It has to
        // be created before the window, so the window opens on that date.
        test::FixedClock clock(QDateTime(QDate(2030, 2, 3), QTime(8, 0)));
        Tfrmwnl window;
        QCOMPARE(window.windowTitle(), QString("万年历查询"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Calendar->selectedDate(), QDate(2030, 2, 3));
        QCOMPARE(window.Calendar->yearShown(), 2030);
        QCOMPARE(window.Calendar->monthShown(), 2);
        // The label is compared to DayDescription for the same date. The selection at 457 must
        // then update the label to the exact text pinned at 458.
        QCOMPARE(window.LblDay->text(), Tfrmwnl::DayDescription(QDate(2030, 2, 3)));
        QCOMPARE(window.Calendar->headerTextFormat().font().pointSize(), 18);
        window.Calendar->setSelectedDate(QDate(2026, 2, 17));
        QCOMPARE(window.LblDay->text(), QString("2026年2月17日  星期二  农历丙午(马)年正月初一  春节"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestTfrmwnl)
#include "tst_tfrmwnl.moc"
