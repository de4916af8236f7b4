// Writes a small .xlsx workbook for import tests: one sheet of rows, each cell a text, a
// number, a date (yyyy-mm-dd format) or a boolean; an empty text leaves the cell empty.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace lumora::test {

using TestSheetRows = QList<QVariantList>;

bool WriteTestWorkbook(const QString &path, const TestSheetRows &rows);

} // namespace lumora::test
