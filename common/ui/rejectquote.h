// The quote check of a field as its window runs it: the refusal is shown and the field gets
// the focus back. Each returns true when the text was refused (the caller then stops).
#pragma once

#include "messagekind.h"
#include "quotecheck.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace lumora {

// Entry dialog, on saving: fieldName + "中不能出现引号！".
bool RejectQuote(QLineEdit *field, const QString &fieldName);
// Lookup field on leaving it, search box on each change: label + "栏内数值里不能出现引号，" + ending.
bool RejectQuote(QLineEdit *field, const QString &label, QuoteLookupEnding ending);
// Any other field (an editable combo box) or wording (the batch edit): text is the field's text.
bool RejectQuote(QWidget *field, const QString &text, const MessageText &refusal);

} // namespace lumora
