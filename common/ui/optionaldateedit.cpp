#include "optionaldateedit.h"

#include "clock.h"
#include "datetext.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace lumora {

OptionalDateEdit::OptionalDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(Clock::today());
    // Any change the operator makes gives the field a date again.
    connect(this, &QDateEdit::dateChanged, this, [this] { setEmpty(false); });
    setEmpty(true);
}

std::optional<QDate> OptionalDateEdit::optionalDate() const
{
    return m_empty ? std::nullopt : std::optional<QDate>(date());
}

void OptionalDateEdit::setOptionalDate(const std::optional<QDate> &value)
{
    if (!value || !value->isValid()) {
        clear();
        return;
    }
    setDate(*value);
    setEmpty(false);
}

void OptionalDateEdit::setDateText(const QString &text)
{
    const QDate parsed = ParseDateText(text.trimmed());
    setOptionalDate(parsed.isValid() ? std::optional<QDate>(parsed) : std::nullopt);
}

void OptionalDateEdit::clear()
{
    setEmpty(true);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (!m_empty && lineEdit()->selectedText() != lineEdit()->text()) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        clear();
        return;
    }
    if (m_empty && !event->text().isEmpty())
        setEmpty(false);
    QDateEdit::keyPressEvent(event);
}

QString OptionalDateEdit::textFromDateTime(const QDateTime &dateTime) const
{
    return m_empty ? QString() : QDateEdit::textFromDateTime(dateTime);
}

void OptionalDateEdit::setEmpty(bool empty)
{
    m_empty = empty;
    lineEdit()->setText(empty ? QString() : QDateEdit::textFromDateTime(dateTime()));
}

} // namespace lumora
