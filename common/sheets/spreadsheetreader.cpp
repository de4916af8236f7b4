#include "spreadsheetreader.h"

#include <QFile>
#include <QFileInfo>

namespace lumora {

SpreadsheetError::SpreadsheetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QStringView SheetCells::cellView(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columnCount())
        return {};
    const Column &cells = m_columns[size_t(column)];
    if (!cells.later.empty()) {
        const auto later = cells.later.find(row);
        if (later != cells.later.end())
            return later->second;
    }
    if (size_t(row) >= cells.ends.size())
        return {};
    const quint32 start = row > 0 ? cells.ends[size_t(row) - 1] : 0;
    return QStringView(cells.text).sliced(start, cells.ends[size_t(row)] - start);
}

QStringList SheetCells::row(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return QStringList(columnCount());
    QStringList cells;
    cells.reserve(columnCount());
    for (int column = 0; column < columnCount(); ++column)
        cells << cell(row, column);
    return cells;
}

void SheetCells::setCell(int row, int column, QStringView text)
{
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    if (size_t(column) >= m_columns.size())
        m_columns.resize(size_t(column) + 1);
    Column &cells = m_columns[size_t(column)];
    if (size_t(row) < cells.ends.size()) {
        cells.later[row] = text.toString();
    } else {
        // The rows between the column's last set row and this one are empty.
        cells.ends.resize(size_t(row), quint32(cells.text.size()));
        cells.text.append(text);
        cells.ends.push_back(quint32(cells.text.size()));
    }
    m_rowCount = qMax(m_rowCount, row + 1);
}

SpreadsheetError SpreadsheetReader::CannotOpen(const QString &path)
{
    return SpreadsheetError(QStringLiteral("无法打开文件“%1”。").arg(QFileInfo(path).fileName()));
}

SpreadsheetError SpreadsheetReader::Damaged(const QString &path, const QString &detail)
{
    return SpreadsheetError(
        QStringLiteral("Excel文件“%1”已损坏，无法读取（%2）。").arg(QFileInfo(path).fileName(), detail));
}

SpreadsheetError SpreadsheetReader::NotWorkbook(const QString &path)
{
    return SpreadsheetError(
        QStringLiteral("文件“%1”不是Excel工作簿（.xls或.xlsx）。").arg(QFileInfo(path).fileName()));
}

SheetCells SpreadsheetReader::ReadFirstSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpen(path);
    const QByteArray head = file.read(8);
    file.close();
    // A zip package is .xlsx; a compound document is the binary .xls.
    if (head.startsWith("PK\x03\x04"))
        return ReadXlsx(path);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return ReadXls(path);
    throw NotWorkbook(path);
}

} // namespace lumora
