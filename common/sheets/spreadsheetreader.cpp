#include "spreadsheetreader.h"

#include <QFile>
#include <QFileInfo>

namespace lumora {

SpreadsheetError::SpreadsheetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString SheetCells::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[size_t(row)].value(column);
}

QStringList SheetCells::row(int row) const
{
    QStringList cells = row >= 0 && row < rowCount() ? m_rows[size_t(row)] : QStringList();
    while (cells.size() < m_columns)
        cells << QString();
    return cells;
}

void SheetCells::setCell(int row, int column, const QString &text)
{
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    QStringList &cells = m_rows[size_t(row)];
    // Grown once to the widest row so far: a row read cell by cell would otherwise reallocate
    // its list again and again.
    if (cells.size() <= column)
        cells.resize(qMax(column + 1, m_columns));
    cells[column] = text;
    m_columns = qMax(m_columns, column + 1);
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
