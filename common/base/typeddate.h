// A date typed over a date field's content: a whole date ("2026-12-15", "20261215",
// "2026/12/15", "2026.12.15", "2026-3-4") or, typed into one part of the field, that part alone
// ("15" typed into the day).
#pragma once

#include "messagekind.h"

#include <QDate>
#include <QString>

namespace lumora {

enum class DatePart { Year, Month, Day };

// Whether typed already holds all of a whole date, so the field can take it without waiting for
// Enter or Tab: eight digits, or three parts whose day has two digits.
bool TypedDateComplete(const QString &typed);

// The date typed means; invalid for a day that does not exist or a text that is no date.
// typedInto is the part of the field the typing began in, current the date it held.
QDate ReadTypedDate(const QString &typed, DatePart typedInto, const QDate &current);

// "输入的不是有效的日期！请检查。"
MessageText NotADateMessage();

} // namespace lumora
