/*
 * Drives an XlsxWriter through one export: begin() writes the header row, each step() appends a
 * batch of records, and the last step writes the totals and closes the workbook. The row count
 * taken in begin() holds for the whole run. Any writer failure goes through fail(), which keeps
 * the first message and discards the workbook.
 */
#include "gridsheetexport.h"

#include "db.h"

namespace lumora {

GridSheetExport::GridSheetExport(const GridRowsModel &model, QList<SheetColumn> columns)
    : m_model(model), m_columns(std::move(columns)), m_rows(model.rowCount())
{
}

bool GridSheetExport::begin(const QString &path)
{
    m_error.clear();
    // Counted again here, so that step() compares against the rows present when writing starts.
    m_rows = m_model.rowCount();
    m_next = 0;
    if (!m_writer.open(path))
        return fail();
    for (int c = 0; c < m_columns.size(); ++c) {
        const SheetColumn &column = m_columns[c];
        if (column.widthPixels && !m_writer.setColumnWidth(c, *column.widthPixels))
            return fail();
        // Sheet column c is m_columns[c], and the header occupies sheet row 0.
        const auto style = column.bold ? XlsxWriter::Style::BoldHeader : XlsxWriter::Style::Header;
        if (!m_writer.writeText(0, c, column.header, style))
            return fail();
    }
    return true;
}

LongTask::Chunk GridSheetExport::step(int maxRows)
{
    LongTask::Chunk chunk;
    chunk.total = m_rows;
    if (!m_writer.isOpen()) {
        // Reached after a failure or without a successful begin(); a kept message is preferred
        // over the generic one.
        chunk.error = m_error.isEmpty() ? QStringLiteral("Excel工作簿没有打开。") : m_error;
        return chunk;
    }
    // The rows must be those counted at the start; a list read again meanwhile is another export.
    if (m_model.rowCount() != m_rows) {
        m_writer.discard();
        m_error = QStringLiteral("导出过程中表格内的数据已改变，请重新导出。");
        chunk.error = m_error;
        return chunk;
    }
    // Each call writes at least one row. Example: 250 rows, m_next 200 and maxRows 100 give end =
    // min(250, 300) = 250.
    const int end = qMin(m_rows, m_next + qMax(1, maxRows));
    for (; m_next < end; ++m_next) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const SheetColumn &column = m_columns[c];
            // Record r goes to sheet row r + 1, below the header.
            if (!writeValue(m_next + 1, c, column, m_model.value(m_next, column.modelColumn), false)) {
                fail();
                chunk.error = m_error;
                return chunk;
            }
        }
    }
    chunk.done = m_next;
    if (m_next < m_rows) {
        chunk.more = true;
        return chunk;
    }
    if (!finish())
        chunk.error = m_error;
    return chunk;
}

bool GridSheetExport::finish()
{
    if (!m_totals.isEmpty()) {
        for (int c = 0; c < m_columns.size(); ++c) {
            // The totals go in row m_rows + 1. A column with no entry in m_totals gets an invalid
            // QVariant and so a blank centred cell.
            if (!writeValue(m_rows + 1, c, m_columns[c], m_totals.value(m_columns[c].modelColumn), true))
                return fail();
        }
    }
    if (!m_writer.close())
        return fail();
    return true;
}

bool GridSheetExport::write(const QString &path)
{
    if (!begin(path))
        return false;
    for (;;) {
        // Asking for m_rows + 1 rows covers every record in one step. The loop ends at the first
        // error or once no rows remain.
        const LongTask::Chunk chunk = step(m_rows + 1);
        if (!chunk.error.isEmpty())
            return false;
        if (!chunk.more)
            return true;
    }
}

bool GridSheetExport::writeValue(int sheetRow, int sheetColumn, const SheetColumn &column,
                                 const QVariant &value, bool centred)
{
    using Style = XlsxWriter::Style;
    if (!value.isValid() || value.isNull())
        return m_writer.writeBlank(sheetRow, sheetColumn, centred ? Style::Centred : Style::Text);
    // Money is tested first, by its exact type, because it has none of the built-in ids handled
    // below.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const double number = value.value<Money>().toDouble();
        if (centred)
            return m_writer.writeNumber(sheetRow, sheetColumn, number, Style::Centred);
        if (column.format)
            return m_writer.writeNumber(sheetRow, sheetColumn, number, column.format->decimals,
                                        column.format->percent);
        return m_writer.writeNumber(sheetRow, sheetColumn, number, Style::Number);
    }
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        if (centred)
            return m_writer.writeNumber(sheetRow, sheetColumn, value.toDouble(), Style::Centred);
        if (column.format)
            return m_writer.writeNumber(sheetRow, sheetColumn, value.toDouble(), column.format->decimals,
                                        column.format->percent);
        return m_writer.writeNumber(sheetRow, sheetColumn, value.toDouble(), Style::Integer);
    // Any other type, doubles and dates included, goes out as its text.
    default:
        return m_writer.writeText(sheetRow, sheetColumn, value.toString(), centred ? Style::Centred : Style::Text);
    }
}

bool GridSheetExport::fail()
{
    // The first message wins, so an error raised while discarding cannot hide the cause.
    if (m_error.isEmpty())
        m_error = m_writer.error();
    m_writer.discard();
    return false;
}

} // namespace lumora
