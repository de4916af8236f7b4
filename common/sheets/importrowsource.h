// Where an import's rows come from: the first sheet of a workbook, or the lines of a text file.
// A source hands out the header texts and each cell's displayed text, untrimmed.
#pragma once

#include "spreadsheetreader.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumora {

class ImportRowSource {
public:
    virtual ~ImportRowSource() = default;
    // Rows of data, the header row not counted.
    virtual int rowCount() const = 0;
    // The header row's texts as written; empty for a source whose columns stand by position.
    virtual QStringList headers() const = 0;
    virtual int columnCount() const = 0;
    // The cell in place, valid while the source lives.
    virtual QStringView cellView(int row, int column) const = 0;
    QString cell(int row, int column) const { return cellView(row, column).toString(); }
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
    QStringView cellView(int row, int column) const override { return m_sheet.cellView(row + 1, column); }
    int displayRow(int row) const override { return row + 2; }
    QString messagePrefix() const override { return QStringLiteral("要导入的EXCEL数据中，第"); }

private:
    SheetCells m_sheet;
};

// The lines of a text file, each split at every comma into its fields; no header line, so the
// fields stand by position. Read as UTF-8 with its byte-order mark, UTF-16 with its mark, or,
// without a mark, as the file's own encoding: UTF-8 or the legacy Chinese code page (GB18030),
// told by its first line that is not plain ASCII. Every line must be valid in that encoding: the
// first that is not (a UTF-8 line in a GB18030 file, a broken sequence, a lone surrogate) refuses
// the file by its number. The text is kept whole and split on demand, so a line of a million
// commas costs its characters and no more.
class TextRowSource : public ImportRowSource {
public:
    // Throws SpreadsheetError naming `fileName` when the text cannot be decoded.
    explicit TextRowSource(const QByteArray &bytes, const QString &fileName = QString());
    // Reads the file; throws SpreadsheetError naming it when it cannot be read.
    static TextRowSource FromFile(const QString &path);

    int rowCount() const override { return int(m_lineEnds.size()); }
    QStringList headers() const override { return {}; }
    int columnCount() const override { return m_columns; }
    // Empty beyond the line's last field.
    QStringView cellView(int row, int column) const override;
    // How many fields the line has.
    int fieldCount(int row) const;
    int displayRow(int row) const override { return row + 1; }
    QString messagePrefix() const override { return QStringLiteral("要导入的Txt数据中，第"); }
    // The memory the lines take, for the benchmarks.
    qint64 memoryBytes() const
    {
        return m_text.capacity() * qint64(sizeof(QChar)) + qint64(m_lineEnds.capacity() * sizeof(quint32));
    }

private:
    QStringView line(int row) const;

    QString m_text;
    std::vector<quint32> m_lineEnds; // where each line ends in m_text, its line break left out
    int m_columns = 0;
};

} // namespace lumora
