// Where an import's rows come from: the first sheet of a workbook today, a text file later.
// A source hands out the header texts and each cell's displayed text, untrimmed.
#pragma once

#include "spreadsheetreader.h"

#include <QString>
#include <QStringList>

namespace lumora {

class ImportRowSource {
public:
    virtual ~ImportRowSource() = default;
    // Rows of data, the header row not counted.
    virtual int rowCount() const = 0;
    // The header row's texts as written; empty for a source whose columns stand by position.
    virtual QStringList headers() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // The number by which the operator finds a row in the file (a sheet's header is row 1).
    virtual int displayRow(int row) const = 0;
    // The start of every refusal: "要导入的EXCEL数据中，第".
    virtual QString messagePrefix() const = 0;
};

// The first sheet of a workbook: row 1 the headers, every row below it down to the last used
// row one data row.
class SheetRowSource : public ImportRowSource {
public:
    explicit SheetRowSource(SheetCells sheet) : m_sheet(std::move(sheet)) {}
    // Reads the workbook; throws SpreadsheetError.
    static SheetRowSource FromFile(const QString &path);

    int rowCount() const override { return qMax(0, m_sheet.rowCount() - 1); }
    QStringList headers() const override { return m_sheet.row(0); }
    int columnCount() const override { return m_sheet.columnCount(); }
    QString cell(int row, int column) const override { return m_sheet.cell(row + 1, column); }
    int displayRow(int row) const override { return row + 2; }
    QString messagePrefix() const override { return QStringLiteral("要导入的EXCEL数据中，第"); }

private:
    SheetCells m_sheet;
};

} // namespace lumora
