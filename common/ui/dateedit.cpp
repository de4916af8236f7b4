/*
 * Collects typed digits and separators itself instead of letting QDateEdit edit its sections. The
 * first digit saves the current date, the base and the part under the cursor. The text then shows
 * as typed until a whole date, another key, focus loss or takeTyped ends it, and finishTyping sets
 * the date it reads or restores the saved one.
 */
#include "dateedit.h"

#include "inputhold.h"
#include "messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace lumora {

namespace {

// Shift or keypad is the only modifier allowed, so Ctrl and Alt chords keep their meaning.
bool IsDateSeparator(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.size() == 1 && QStringLiteral("-/.").contains(text.front()) &&
           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

bool IsDigit(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.size() == 1 && text.front() >= u'0' && text.front() <= u'9' &&
           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

DateEdit::DateEdit(const QDate &date, QWidget *parent) : DateEdit(parent)
{
    setDate(date);
}

QDate DateEdit::typingBase() const
{
    return date();
}

DatePart DateEdit::typingPart() const
{
    switch (currentSection()) {
    case MonthSection:
        return DatePart::Month;
    case DaySection:
        return DatePart::Day;
    default:
        return DatePart::Year;
    }
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // A separator only continues typing already begun; as a first key it falls through to the
    // section handling below.
    if (IsDigit(event) || (m_typing && IsDateSeparator(event))) {
        if (!m_typing)
            beginTyping();
        // Ten characters, the length of "2026-12-15", cap the text; further keys are accepted but
        // not added.
        if (m_typed.size() < 10)
            m_typed += event->text();
        showTyped();
        event->accept();
        // A whole date is taken without waiting for Enter.
        if (TypedDateComplete(m_typed) && finishTyping(Refusal::ShowNow))
            lineEdit()->selectAll(); // the next digit starts another date
        return;
    }
    if (m_typing && key == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        m_typed.chop(1);
        showTyped();
        event->accept();
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Leaves the field, never steps through its parts.
        focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Any other key settles the typing first; a refused date swallows the key.
    if (m_typing && !finishTyping(Refusal::ShowNow)) {
        event->accept();
        return;
    }
    // A section still wholly selected was entered, not typed into: its dash is already behind.
    if (IsDateSeparator(event) && lineEdit()->hasSelectedText() &&
        lineEdit()->selectedText() == sectionText(currentSection())) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing)
        finishTyping(Refusal::ShowAfterFocusChange);
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Skips QDateEdit's own version, so focus moves to another widget rather than to the next part
    // of the date.
    return QWidget::focusNextPrevChild(next);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // What is being typed is checked when it is whole.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

bool DateEdit::takeTyped()
{
    return !m_typing || finishTyping(Refusal::ShowNow);
}

void DateEdit::beginTyping()
{
    // The date before typing is what a refusal or an empty text returns to.
    m_before = date();
    m_base = typingBase();
    m_part = typingPart();
    m_typed.clear();
    m_typing = true;
}

void DateEdit::showTyped()
{
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

bool DateEdit::finishTyping(Refusal refusal)
{
    // Typing ends before anything else, so validate checks the text normally again whether the
    // date is taken or refused.
    m_typing = false;
    const QString typed = m_typed;
    m_typed.clear();
    QDate typedDate = typed.isEmpty() ? m_before : ReadTypedDate(typed, m_part, m_base);
    // A date outside the minimum and maximum is refused like one that does not exist.
    const bool refused = !typedDate.isValid() || typedDate < minimumDate() || typedDate > maximumDate();
    if (refused)
        typedDate = m_before;
    setDate(typedDate); // shows the date again, also when it did not change
    if (!refused)
        return true;
    if (refusal == Refusal::ShowNow) {
        Messages::show(NotADateMessage(), window());
        lineEdit()->selectAll();
        return false;
    }
    // A box inside the focus change would leave a clicked button half pressed; until it shows,
    // the click that moved the focus does not act.
    auto *hold = new InputHold(this, window());
    // Queued, so the message shows once the focus change is over; the hold is released just before
    // it.
    QMetaObject::invokeMethod(
        this,
        [this, hold] {
            delete hold;
            showRefusal();
        },
        Qt::QueuedConnection);
    return false;
}

void DateEdit::showRefusal()
{
    Messages::show(NotADateMessage(), window());
    // A field hidden meanwhile gets the message but not the focus.
    if (!isVisible())
        return;
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
}

} // namespace lumora
