/*
 * Stores a sheet's cell texts column by column and picks a reader for a workbook by its first
 * eight bytes. Each column packs its cells' texts into one string, with their row numbers and end
 * offsets kept in step, plus a map for cells set out of order. cellView looks in that map first,
 * then at the entry the previous look-up found and the one after it, and only then searches.
 * ReadFirstSheet wraps the chosen reader so that any other std::exception reaching it becomes a
 * SpreadsheetError naming the file.
 */
#include "spreadsheetreader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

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
    // A cell in later wins over the packed text, because it was set again or set above the
    // column's last packed row.
    if (!cells.later.empty()) {
        const auto later = cells.later.find(row);
        if (later != cells.later.end())
            return later->second;
    }
    const auto wanted = quint32(row);
    // Tries the entry found last time and then the next one before searching: reading a column
    // downwards finds hint 4, then entry 5, with no search.
    size_t index = cells.hint;
    if (index < cells.rows.size() && cells.rows[index] != wanted)
        ++index;
    if (index >= cells.rows.size() || cells.rows[index] != wanted) {
        // The binary search holds because setCell packs only rows larger than the last packed one,
        // so rows is strictly increasing.
        const auto found = std::lower_bound(cells.rows.begin(), cells.rows.end(), wanted);
        if (found == cells.rows.end() || *found != wanted)
            return {};
        index = size_t(found - cells.rows.begin());
    }
    cells.hint = index;
    // An entry's text runs from the previous entry's end to its own: ends {3, 7} give entry 1 the
    // characters 3 to 6.
    const quint32 start = index > 0 ? cells.ends[index - 1] : 0;
    return QStringView(cells.text).sliced(start, cells.ends[index] - start);
}

QStringList SheetCells::row(int row) const
{
    // A row outside the sheet still gives columnCount() empty texts, not an empty list.
    if (row < 0 || row >= m_rowCount)
        return QStringList(columnCount());
    QStringList cells;
    cells.reserve(columnCount());
    for (int column = 0; column < columnCount(); ++column)
        cells << cell(row, column);
    return cells;
}

qint64 SheetCells::memoryBytes() const
{
    qint64 bytes = qint64(m_columns.capacity() * sizeof(Column));
    for (const Column &cells : m_columns) {
        bytes += cells.text.capacity() * qint64(sizeof(QChar)) +
                 qint64((cells.rows.capacity() + cells.ends.capacity()) * sizeof(quint32));
        for (const auto &later : cells.later)
            bytes += 64 + later.second.capacity() * qint64(sizeof(QChar));
    }
    return bytes;
}

void SheetCells::setCell(int row, int column, QStringView text)
{
    // Negative positions are dropped as well as empty texts.
    if (text.isEmpty() || row < 0 || column < 0)
        return;
    if (size_t(column) >= m_columns.size())
        m_columns.resize(size_t(column) + 1);
    Column &cells = m_columns[size_t(column)];
    // Packing only goes down: a row at or above the last packed row goes to later, where it also
    // replaces any earlier value for that row.
    if (!cells.rows.empty() && quint32(row) <= cells.rows.back()) {
        cells.later[row] = text.toString();
    } else {
        cells.text.append(text);
        cells.rows.push_back(quint32(row));
        cells.ends.push_back(quint32(cells.text.size()));
    }
    m_rowCount = qMax(m_rowCount, row + 1);
}

SpreadsheetError SpreadsheetReader::CannotOpen(const QString &path)
{
    // The message names the file alone, not its folder.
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

SpreadsheetError SpreadsheetReader::OlderFormat(const QString &path)
{
    return SpreadsheetError(QStringLiteral("Excel文件“%1”是Excel 5.0/95格式，无法读取；请在Excel中把它另存为"
                                           "“Excel 97-2003 工作簿（.xls）”或“Excel 工作簿（.xlsx）”后再导入。")
                                .arg(QFileInfo(path).fileName()));
}

SpreadsheetError SpreadsheetReader::PasswordProtected(const QString &path)
{
    return SpreadsheetError(QStringLiteral("Excel文件“%1”设有密码，无法读取；请在Excel中打开它，取消密码后"
                                           "另存，再导入。")
                                .arg(QFileInfo(path).fileName()));
}

SpreadsheetError SpreadsheetReader::CannotRead(const QString &path, const std::exception &error)
{
    // Running out of memory gets its own wording; every other exception reads as odd content.
    const bool memory = dynamic_cast<const std::bad_alloc *>(&error) != nullptr;
    return SpreadsheetError(QStringLiteral("文件“%1”无法读取（%2）。")
                                .arg(QFileInfo(path).fileName(),
                                     memory ? QStringLiteral("文件太大，内存不足") : QStringLiteral("文件内容异常")));
}

SheetCells SpreadsheetReader::ReadFirstSheet(const QString &path)
{
    try {
        return ReadFirstSheetOf(path);
    } catch (const SpreadsheetError &) {
        throw;
    } catch (const std::exception &error) {
        throw CannotRead(path, error);
    }
}

SheetCells SpreadsheetReader::ReadFirstSheetOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpen(path);
    // Only the first eight bytes are read, so a shorter file matches neither signature and is
    // reported as not a workbook.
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
