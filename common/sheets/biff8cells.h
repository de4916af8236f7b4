// The cells of a BIFF8 workbook (Excel 97-2003 .xls) read straight from its records, each shown
// as the .xlsx reader shows it: numbers under their XF's number format (cellformat.h), booleans
// TRUE and FALSE, errors as their text ("#DIV/0!"). freexl stays for older workbooks and anything
// this reader does not know.
#pragma once

#include "spreadsheetreader.h"

#include <QByteArray>

#include <optional>

namespace lumora {

// The first sheet of the .xls file's bytes; nullopt when the file is not a BIFF8 workbook this
// reader understands in full (an older version, a chart as the first sheet, an encrypted or
// damaged file): the caller then reads it through freexl, which reads it or says why not.
// Throws Biff8Damaged when the records do not hold together (a length, count, offset or index past
// what the stream holds): such a file is refused, never handed to freexl, whose parser is not
// safe on it.
struct Biff8Damaged {};
std::optional<SheetCells> ReadBiff8Cells(const QByteArray &file);

} // namespace lumora
