// Reads back the first sheet of an .xlsx file written by the program: the cells with their
// types and values, the styles they use and the column widths, straight from the package's XML.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace lumora::test {

struct XlsxCellStyle {
    bool bold = false;
    bool thinBorders = false; // thin on all four sides
    bool centred = false;
    QString numberFormat; // "General", "@", "0", "0.00", ...
};

struct XlsxCell {
    QString type; // "s" text, "n" number, "" blank
    QString value;
    XlsxCellStyle style;
};

struct XlsxSheetContent {
    QString error; // not empty: the file could not be read
    QMap<QPair<int, int>, XlsxCell> cells; // (row, column) from 0
    QHash<int, int> columnPixels;          // columns with their own width
    int rowCount = 0;                      // rows holding any cell
    int columnCount = 0;

    XlsxCell cell(int row, int column) const { return cells.value({row, column}); }
    QStringList row(int row) const; // the values of a row, up to columnCount
};

XlsxSheetContent ReadXlsxSheet(const QString &path);

} // namespace lumora::test
