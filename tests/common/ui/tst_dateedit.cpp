// Date fields driven from the keyboard and the calendar pop-up, offscreen.
#include "dateedit.h"
#include "fixedclock.h"
#include "optionaldateedit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace lumora;

namespace {

const QDate kToday(2026, 12, 14);

// Shows the field alone and gives it the focus as Tab would: the year is selected.
void FocusField(QDateEdit &edit)
{
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus(Qt::TabFocusReason);
}

// Opens the calendar pop-up with a click on the field's arrow.
QCalendarWidget *OpenPopup(QDateEdit &edit)
{
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 4, edit.height() / 2));
    QCalendarWidget *calendar = edit.calendarWidget();
    return calendar && calendar->window()->isVisible() ? calendar : nullptr;
}

// Clicks a day of the month the calendar shows.
void ClickDay(QCalendarWidget *calendar, int day)
{
    auto *view = calendar->findChild<QTableView *>();
    QVERIFY(view);
    for (int row = 1; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            const bool thisMonth =
                !(row == 1 && index.data().toInt() > 7) && !(row >= 5 && index.data().toInt() < 15);
            if (index.data().toInt() == day && thisMonth) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
    QFAIL("day not shown");
}

} // namespace

class TestDateEdit : public QObject {
    Q_OBJECT

private slots:
    void typingAWholeDateFillsAnEmptyField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("with dashes") << "2021-03-04" << QDate(2021, 3, 4);
        QTest::newRow("digits only") << "20210304" << QDate(2021, 3, 4);
        QTest::newRow("short month and day") << "2021-3-4" << QDate(2021, 3, 4);
        QTest::newRow("month that may grow") << "2019-1-25" << QDate(2019, 1, 25);
        QTest::newRow("slashes") << "2021/11/30" << QDate(2021, 11, 30);
        QTest::newRow("day past the month of today") << "2024-02-29" << QDate(2024, 2, 29);
    }
    void typingAWholeDateFillsAnEmptyField()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        QVERIFY(edit.isEmpty());
        FocusField(edit);
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(expected));
        QCOMPARE(edit.text(), expected.toString("yyyy-MM-dd"));
    }

    void typingAWholeDateReplacesAFieldsDate()
    {
        DateEdit edit(QDate(2026, 12, 14));
        FocusField(edit);
        QTest::keyClicks(&edit, "2021-03-04");
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.date(), QDate(2021, 3, 4));
    }

    // Tab walks the sections; each typed or stepped section changes only itself.
    void eachSectionIsEditedOnItsOwn_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("type the month") << 1 << "11" << 0 << QDate(2021, 11, 4);
        QTest::newRow("type the day") << 2 << "27" << 0 << QDate(2021, 3, 27);
        QTest::newRow("up on the year") << 0 << "" << int(Qt::Key_Up) << QDate(2022, 3, 4);
        QTest::newRow("up on the month") << 1 << "" << int(Qt::Key_Up) << QDate(2021, 4, 4);
        QTest::newRow("down on the day") << 2 << "" << int(Qt::Key_Down) << QDate(2021, 3, 3);
    }
    void eachSectionIsEditedOnItsOwn()
    {
        QFETCH(int, tabs);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QDate, expected);
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        edit.setOptionalDate(QDate(2021, 3, 4));
        FocusField(edit);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(&edit, Qt::Key_Tab);
        QTest::keyClicks(&edit, typed);
        if (key)
            QTest::keyClick(&edit, Qt::Key(key));
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(expected));
    }

    void anArrowOnAnEmptyFieldGivesToday()
    {
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        FocusField(edit);
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(kToday));
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(kToday.addYears(-1)));
    }

    void deletingTheWholeTextEmptiesTheField()
    {
        OptionalDateEdit edit;
        edit.setOptionalDate(QDate(2021, 3, 4));
        FocusField(edit);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QVERIFY(edit.isEmpty());
        QCOMPARE(edit.optionalDate(), std::nullopt);
        QVERIFY(edit.text().trimmed().isEmpty());
        // Typed again afterwards.
        QTest::keyClicks(&edit, "2020-05-06");
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(QDate(2020, 5, 6)));
    }

    void thePopupOfAnEmptyFieldOpensOnTodayAndTodayCanBePicked()
    {
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        FocusField(edit);
        QCalendarWidget *calendar = OpenPopup(edit);
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), kToday);
        QVERIFY(edit.isEmpty()); // opening alone fills nothing
        ClickDay(calendar, kToday.day());
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(kToday));
    }

    void anotherDayOfThePopupIsPicked()
    {
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        FocusField(edit);
        QCalendarWidget *calendar = OpenPopup(edit);
        QVERIFY(calendar);
        ClickDay(calendar, 3);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(QDate(2026, 12, 3)));
    }

    void escapeFromThePopupLeavesAnEmptyFieldEmpty()
    {
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        FocusField(edit);
        QCalendarWidget *calendar = OpenPopup(edit);
        QVERIFY(calendar);
        QTest::keyClick(calendar, Qt::Key_Escape);
        QVERIFY(!calendar->window()->isVisible());
        QVERIFY(edit.isEmpty());
    }

    void storedTextsFillTheField_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("expected"); // invalid: empty
        QTest::newRow("a date") << "2021-03-04" << QDate(2021, 3, 4);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("not a date") << "2021-13-40" << QDate();
    }
    void storedTextsFillTheField()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, expected);
        OptionalDateEdit edit;
        edit.setOptionalDate(QDate(2020, 1, 1));
        edit.setDateText(stored);
        QCOMPARE(edit.optionalDate().value_or(QDate()), expected);
        QCOMPARE(edit.text().trimmed(), stored == "2021-03-04" ? stored : QString());
    }
};

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
