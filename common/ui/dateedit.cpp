#include "dateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace lumora {

namespace {

bool IsDateSeparator(const QKeyEvent *event)
{
    const QString text = event->text();
    return text.size() == 1 && QStringLiteral("-/.").contains(text.front()) &&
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

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // A section still wholly selected was entered, not typed into: its dash is already behind.
    if (IsDateSeparator(event) && lineEdit()->hasSelectedText() &&
        lineEdit()->selectedText() == sectionText(currentSection())) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace lumora
