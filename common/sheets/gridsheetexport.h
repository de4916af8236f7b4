// Writes the rows of a grid's model to one sheet of an .xlsx workbook: a header row, then the
// rows in the model's order (the order the grid shows), then an optional totals row. Text stays
// text ("0012"), integers and money are numbers, an empty text is a blank cell; every cell of the
// rectangle is bordered. Runs in steps so a window can show progress over a large register.
#pragma once

#include "db.h"
#include "gridrowsmodel.h"
#include "gridsettings.h"
#include "longtask.h"
#include "xlsxbookwriter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace lumora {

struct SheetColumn {
    int modelColumn = -1;
    QString header;
    bool bold = false;
    std::optional<int> widthPixels; // nullopt: the sheet's default width
    // The grid's number format of the column (decimals of money); nullopt: the general format.
    std::optional<GridNumberFormat> format;
};

class GridSheetExport {
public:
    GridSheetExport(const GridRowsModel &model, QList<SheetColumn> columns);

    // The row after the last record, centred: a QString, Money or qint64 per model column.
    void setTotals(QHash<int, QVariant> totals) { m_totals = std::move(totals); }

    // Opens the workbook, sets the widths and writes the header row.
    bool begin(const QString &path);
    // Writes up to maxRows records; after the last one the totals row, then closes the workbook.
    LongTask::Chunk step(int maxRows);
    // begin() and every step at once.
    bool write(const QString &path);

    const QString &error() const { return m_error; }
    int rowCount() const { return m_rows; }

private:
    bool writeValue(int sheetRow, int sheetColumn, const SheetColumn &column, const QVariant &value,
                    bool centred);
    bool finish();
    bool fail();

    const GridRowsModel &m_model;
    QList<SheetColumn> m_columns;
    QHash<int, QVariant> m_totals;
    XlsxWriter m_writer;
    int m_rows = 0;
    int m_next = 0;
    QString m_error;
};

} // namespace lumora
