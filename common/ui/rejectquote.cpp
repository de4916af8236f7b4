/*
 * Shows the refusal over the field's window and gives the field back its focus when the text holds
 * a quote. The line-edit forms only read the field's text and build the wording.
 */
#include "rejectquote.h"

#include "messages.h"

#include <QLineEdit>

namespace lumora {

bool RejectQuote(QWidget *field, const QString &text, const MessageText &refusal)
{
    if (!HasQuote(text))
        return false;
    // A null field shows the box without a parent.
    Messages::show(refusal, field ? field->window() : nullptr);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool RejectQuote(QLineEdit *field, const QString &fieldName)
{
    return RejectQuote(field, field->text(), RejectQuoteEntryMessage(fieldName));
}

bool RejectQuote(QLineEdit *field, const QString &label, QuoteLookupEnding ending)
{
    return RejectQuote(field, field->text(), RejectQuoteLookupMessage(label, ending));
}

} // namespace lumora
