/*
 * Writes a one-sheet .xlsx file with libxlsxwriter, placing row r, column c of the QVariant table
 * at the same zero-based cell. The cell's type chooses the writer call. workbook_close is what
 * writes the file, so its result is the only sign that the file was written.
 */
#include "testworkbook.h"

#include <QDate>
#include <QFile>

#include <xlsxwriter.h>

namespace lumora::test {

bool WriteTestWorkbook(const QString &path, const TestSheetRows &rows)
{
    // QFile::encodeName gives the path in the file system's local 8-bit encoding.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // One date format is shared by all date cells, while each ShownNumber gets a format object of
    // its own.
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &cell = rows[r][c];
            switch (cell.typeId()) {
            case QMetaType::Bool:
                worksheet_write_boolean(sheet, r, lxw_col_t(c), cell.toBool(), nullptr);
                break;
            case QMetaType::Int:
            case QMetaType::Double:
                worksheet_write_number(sheet, r, lxw_col_t(c), cell.toDouble(), nullptr);
                break;
            case QMetaType::QDate: {
                const QDate date = cell.toDate();
                // Only the date is set; the time fields are zero, so the cell holds midnight of
                // that day.
                lxw_datetime value = {date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, lxw_col_t(c), &value, dateFormat);
                break;
            }
            default:
                // Types not handled above: a ShownNumber is written under its own format; anything
                // else, including a qint64 or unsigned value, is written as its toString text, and
                // an empty text writes nothing, leaving the cell blank.
                if (cell.metaType() == QMetaType::fromType<ShownNumber>()) {
                    const ShownNumber shown = cell.value<ShownNumber>();
                    lxw_format *format = workbook_add_format(book);
                    format_set_num_format(format, shown.format.toUtf8().constData());
                    worksheet_write_number(sheet, r, lxw_col_t(c), shown.value, format);
                } else if (!cell.toString().isEmpty())
                    worksheet_write_string(sheet, r, lxw_col_t(c), cell.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace lumora::test
