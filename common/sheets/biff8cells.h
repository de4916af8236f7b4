// The cells of a BIFF8 workbook (Excel 97-2003 .xls) read straight from its records, each shown
// as the .xlsx reader shows it: numbers under their XF's number format (cellformat.h), booleans
// TRUE and FALSE, errors as their text ("#DIV/0!"). freexl stays for older workbooks and anything
// this reader does not know.
#pragma once

#include "spreadsheetreader.h"

#include <QByteArray>

#include <optional>

namespace lumora {

// The first worksheet of the .xls file's bytes; nullopt when the file is not a BIFF8 workbook this
// reader understands in full (an older version, no worksheet, an encrypted or damaged file): the
// caller then reads it through freexl, which reads it or says why not.
// Throws Biff8Damaged when the records do not hold together (a length, count, offset or index past
// what the stream holds): such a file is refused, never handed to freexl, whose parser is not
// safe on it.
struct Biff8Damaged {};
std::optional<SheetCells> ReadBiff8Cells(const QByteArray &file);

// Throws Biff8Damaged unless freexl can take the workbook stream safely: every record it reads
// lies within the stream, each sheet's entry points at a substream, each sheet states its size at
// most once (of several sheets, each exactly once), within BIFF8's 65,536 rows and 256 columns, no
// cell lies past the 256th column, and all sheets together hold no more cells than one full sheet
// (freexl keeps every cell of every sheet at once).
void CheckRecordsForFreexl(const QByteArray &stream);

// freexl gives booleans and errors as the numbers 1 and 0: the cells of its first sheet that hold
// one (a BOOLERR cell or a formula's result) are set to what the sheet shows ("TRUE", "#DIV/0!").
void ShowBooleansAndErrors(SheetCells &sheet, const QByteArray &stream);

} // namespace lumora
