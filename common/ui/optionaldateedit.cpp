#include "optionaldateedit.h"

#include "clock.h"
#include "datetext.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace lumora {

namespace {

// Below every date a field holds; the edit shows it as blank.
const QDate kEmptyDate(100, 1, 1);

} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : DateEdit(parent)
{
    setMinimumDate(kEmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmptyDate);
    // The pop-up of an empty field opens on today, which is then picked by one click.
    if (QCalendarWidget *calendar = calendarWidget())
        calendar->window()->installEventFilter(this);
}

std::optional<QDate> OptionalDateEdit::optionalDate() const
{
    return isEmpty() ? std::nullopt : std::optional<QDate>(date());
}

void OptionalDateEdit::setOptionalDate(const std::optional<QDate> &value)
{
    if (!value || !value->isValid() || *value <= kEmptyDate) {
        clear();
        return;
    }
    setDate(*value);
}

void OptionalDateEdit::setDateText(const QString &text)
{
    const QDate parsed = ParseDateText(text.trimmed());
    setOptionalDate(parsed.isValid() ? std::optional<QDate>(parsed) : std::nullopt);
}

void OptionalDateEdit::clear()
{
    setDate(kEmptyDate);
}

bool OptionalDateEdit::isEmpty() const
{
    return date() == kEmptyDate;
}

void OptionalDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isTyping() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        (isEmpty() || lineEdit()->selectedText() == lineEdit()->text())) {
        clear();
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    DateEdit::keyPressEvent(event);
}

void OptionalDateEdit::focusOutEvent(QFocusEvent *event)
{
    // Every digit erased by hand leaves the field empty rather than back on its old date.
    if (!isTyping() && !isEmpty() && lineEdit()->text().trimmed().isEmpty())
        clear();
    DateEdit::focusOutEvent(event);
}

void OptionalDateEdit::stepBy(int steps)
{
    if (isEmpty()) {
        fillToday();
        return;
    }
    DateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled OptionalDateEdit::stepEnabled() const
{
    if (isEmpty())
        return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
    return DateEdit::stepEnabled();
}

bool OptionalDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && isEmpty()) {
        // Without signals: moving the calendar's selection would fill the field at once.
        QCalendarWidget *calendar = calendarWidget();
        const QSignalBlocker blocker(calendar);
        calendar->setSelectedDate(Clock::today());
    }
    return DateEdit::eventFilter(watched, event);
}

QDate OptionalDateEdit::typingBase() const
{
    return isEmpty() ? Clock::today() : date();
}

DatePart OptionalDateEdit::typingPart() const
{
    return isEmpty() ? DatePart::Year : DateEdit::typingPart();
}

void OptionalDateEdit::fillToday()
{
    setDate(Clock::today());
    setSelectedSection(YearSection);
}

} // namespace lumora
