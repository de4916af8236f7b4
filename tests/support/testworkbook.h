// Writes a small .xlsx workbook for import tests: one sheet of rows, each cell a text, a
// number, a date (yyyy-mm-dd format), a boolean or a number under a format of its own
// (ShownNumber); an empty text leaves the cell empty.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace lumora::test {

using TestSheetRows = QList<QVariantList>;

// A number cell shown under a number format: {1234.5, "#,##0.00"} shows "1,234.50".
struct ShownNumber {
    double value = 0;
    QString format;
};

bool WriteTestWorkbook(const QString &path, const TestSheetRows &rows);

} // namespace lumora::test

Q_DECLARE_METATYPE(lumora::test::ShownNumber)
