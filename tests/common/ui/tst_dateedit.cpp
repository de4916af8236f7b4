// Date fields driven from the keyboard and the calendar pop-up, offscreen.
#include "dateedit.h"
#include "fixedclock.h"
#include "messages.h"
#include "optionaldateedit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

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

// A date field holding 2021-03-04 and a field after it, in an active window.
struct DateWindow {
    QWidget window;
    DateEdit *edit = new DateEdit(QDate(2021, 3, 4), &window);
    QLineEdit *after = new QLineEdit(&window);

    bool show()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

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

    // Digits typed into one part change that part; the arrows step the part the cursor is in.
    void eachSectionIsEditedOnItsOwn_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("type the month") << int(QDateTimeEdit::MonthSection) << "11" << 0 << QDate(2021, 11, 4);
        QTest::newRow("type the day") << int(QDateTimeEdit::DaySection) << "27" << 0 << QDate(2021, 3, 27);
        QTest::newRow("type the year") << int(QDateTimeEdit::YearSection) << "2019" << 0 << QDate(2019, 3, 4);
        QTest::newRow("up on the year") << int(QDateTimeEdit::YearSection) << "" << int(Qt::Key_Up) << QDate(2022, 3, 4);
        QTest::newRow("up on the month") << int(QDateTimeEdit::MonthSection) << "" << int(Qt::Key_Up) << QDate(2021, 4, 4);
        QTest::newRow("down on the day") << int(QDateTimeEdit::DaySection) << "" << int(Qt::Key_Down) << QDate(2021, 3, 3);
    }
    void eachSectionIsEditedOnItsOwn()
    {
        QFETCH(int, section);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QDate, expected);
        test::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
        OptionalDateEdit edit;
        edit.setOptionalDate(QDate(2021, 3, 4));
        FocusField(edit);
        edit.setCurrentSection(QDateTimeEdit::Section(section));
        QTest::keyClicks(&edit, typed);
        if (key)
            QTest::keyClick(&edit, Qt::Key(key));
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.optionalDate(), std::optional<QDate>(expected));
    }

    // A whole date typed over the field in any of the forms people type, whatever part the
    // cursor is in, after Ctrl+A, after Shift+Tab into the field.
    void aWholeDateIsTakenWhereverTheCursorIs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("before");
        for (const char *typed : {"2026-12-15", "20261215", "2026/12/15", "2026.12.15"})
            for (const char *before : {"year", "month", "day", "ctrl+a", "shift+tab", "click"})
                QTest::addRow("%s after %s", typed, before) << typed << before;
    }
    void aWholeDateIsTakenWhereverTheCursorIs()
    {
        QFETCH(QString, typed);
        QFETCH(QString, before);
        MessagesRecorder recorder;
        DateWindow window;
        QVERIFY(window.show());
        DateEdit *edit = window.edit;
        QLineEdit *after = window.after;
        if (before == "shift+tab") {
            after->setFocus(Qt::TabFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(edit->hasFocus());
        } else {
            edit->setFocus(Qt::TabFocusReason);
            if (before == "month")
                edit->setCurrentSection(QDateTimeEdit::MonthSection);
            else if (before == "day")
                edit->setCurrentSection(QDateTimeEdit::DaySection);
            else if (before == "ctrl+a")
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            else if (before == "click")
                QTest::mouseClick(edit->findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(40, edit->height() / 2));
        }
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->date(), QDate(2026, 12, 15));
        QCOMPARE(edit->text(), QString("2026-12-15"));
        QVERIFY(after->hasFocus());
        QVERIFY(recorder.isEmpty());
    }

    // Tab and Shift+Tab leave the field in one step; the date stays as it was.
    void tabLeavesTheFieldInOneStep()
    {
        QWidget window;
        auto *first = new QLineEdit(&window);
        auto *edit = new DateEdit(QDate(2021, 3, 4), &window);
        auto *last = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(edit), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(last->hasFocus());
        QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(first->hasFocus());
        QCOMPARE(edit->date(), QDate(2021, 3, 4));
    }

    // A day that does not exist is refused with a message; the field keeps its date.
    void anImpossibleDateIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave"); // else the date refuses itself once whole
        QTest::newRow("13th month, whole") << "20261315" << false;
        QTest::newRow("30 February, whole") << "2026-02-30" << false;
        QTest::newRow("day 0, left with Tab") << "2026-1-0" << true;
        QTest::newRow("two-digit year, left with Tab") << "26-12-15" << true;
        QTest::newRow("a day 32 typed into the day") << "32" << true;
    }
    void anImpossibleDateIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        MessagesRecorder recorder;
        DateWindow window;
        QVERIFY(window.show());
        DateEdit *edit = window.edit;
        edit->setFocus(Qt::TabFocusReason);
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(edit, typed);
        if (leave)
            QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_COMPARE(recorder.texts(), QStringList{"输入的不是有效的日期！请检查。"});
        QCOMPARE(edit->date(), QDate(2021, 3, 4));
        QCOMPARE(edit->text(), QString("2021-03-04"));
        QVERIFY(edit->hasFocus());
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
