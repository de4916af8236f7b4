// Reads the first worksheet of an .xls or .xlsx workbook as the sheet displays it: each cell's
// formatted text (dates "yyyy-MM-dd", whole numbers without ".0", text as stored), up to the
// last row that holds a value. Imports take their rows from here.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace lumora {

// A workbook that cannot be read; message() says why, in the operator's words.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The displayed text of a sheet's cells, rows and columns counted from 0. Each column keeps its
// cells' text one after another in one buffer: an import reads a column from top to bottom, and a
// large sheet is millions of short texts.
class SheetCells {
public:
    // Rows up to the last one that holds a value (header row included); 0 for an empty sheet.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return int(m_columns.size()); }
    // "" for a cell outside the sheet or without a value.
    QString cell(int row, int column) const { return cellView(row, column).toString(); }
    // The same text in place, valid until the sheet changes or goes.
    QStringView cellView(int row, int column) const;
    QStringList row(int row) const;
    // The memory the cells take, for the benchmarks.
    qint64 memoryBytes() const;

    // For the readers: sets a cell, growing the sheet; empty texts are not stored, so the
    // rows end at the last one that holds a value.
    void setCell(int row, int column, QStringView text);

private:
    // Only the cells set cost memory: a cell far below or right of the rest leaves no trace of
    // the empty area between.
    struct Column {
        QString text;
        std::vector<quint32> rows; // the rows set, going down
        std::vector<quint32> ends; // where each of those rows' text ends in `text`
        // A cell set again, or set above a row already set (readers go down the sheet, so rarely).
        std::map<int, QString> later;
        // Where the last look-up found its row: an import reads a column from top to bottom.
        mutable size_t hint = 0;
    };
    std::vector<Column> m_columns;
    int m_rowCount = 0;
};

class SpreadsheetReader {
public:
    // The first worksheet of the workbook; the kind is told by the file's content, not its name.
    // Throws SpreadsheetError.
    static SheetCells ReadFirstSheet(const QString &path);

    static SheetCells ReadXls(const QString &path);
    // Every .xls through freexl, BIFF8 too: what ReadXls falls back on, and the tests' reference.
    static SheetCells ReadXlsThroughFreexl(const QString &path);
    static SheetCells ReadXlsx(const QString &path);

    // The reasons, shared by both readers.
    static SpreadsheetError CannotOpen(const QString &path);
    static SpreadsheetError NotWorkbook(const QString &path);
    static SpreadsheetError Damaged(const QString &path, const QString &detail);
    static SpreadsheetError OlderFormat(const QString &path);
    static SpreadsheetError PasswordProtected(const QString &path);
    // Anything else reading threw (memory ran out): the file is refused all the same.
    static SpreadsheetError CannotRead(const QString &path, const std::exception &error);

private:
    static SheetCells ReadFirstSheetOf(const QString &path);
    // freexl reads `file`; refusals name `path`.
    static SheetCells ReadThroughFreexl(const QString &file, const QString &path);
};

} // namespace lumora
