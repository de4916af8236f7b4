// The text a spreadsheet shows for a number cell under its number format: dates as
// "yyyy-MM-dd", whole numbers without ".0", zero padding and fixed decimals as the format asks.
#pragma once

#include <QString>

namespace lumora {

// The format code of a built-in number format id ("General" when the id has none of its own).
QString BuiltInNumberFormat(int id);

// What a format code shows: a date, a time, both, or a number.
enum class CellFormatKind { Number, Date, Time, DateTime, Text };
CellFormatKind FormatKind(const QString &formatCode);

// serial is the stored value; date1904 the workbook's date system.
QString DisplayedNumber(double value, const QString &formatCode, bool date1904 = false);
// The same with the code's kind already known (FormatKind(formatCode)): a reader of many cells
// works it out once per style.
QString DisplayedNumber(double value, const QString &formatCode, CellFormatKind kind, bool date1904);

// A number as the General format shows it: up to 15 significant digits, no trailing zeros.
QString GeneralNumberText(double value);

} // namespace lumora
