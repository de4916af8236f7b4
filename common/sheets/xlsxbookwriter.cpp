/*
 * Writes one worksheet of an .xlsx through libxlsxwriter into a temporary file beside the target,
 * which takes the target's name only when close() succeeds. open() first drops any workbook still
 * open, then sets up the replacement file and a workbook in constant-memory mode. The write calls
 * and setColumnWidth need an open sheet and report every failure through check() and fail(), which
 * keep the first error text. Formats are made once per style, or per decimals-and-percent key, and
 * cached until the workbook is closed. discard() abandons a workbook and also runs from the
 * destructor.
 */
#include "xlsxbookwriter.h"

#include "filereplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>

namespace lumora {

XlsxWriter::~XlsxWriter()
{
    discard();
}

bool XlsxWriter::open(const QString &path)
{
    // A workbook still open is closed into its old temporary file and dropped, so open() can be
    // called again on the same writer.
    discard();
    // Cleared so that fail() records this run's first reason and not one left by an earlier run.
    m_error.clear();
    m_path = path;
    const QString folder = QFileInfo(path).absolutePath();
    // A name beside the target, so the final rename stays on one file system.
    m_file = std::make_unique<FileReplacement>(path);
    if (!m_file->open())
        return fail(QStringLiteral("无法保存Excel文件“%1”：%2。").arg(QDir::toNativeSeparators(path), m_file->reason()));

    const QByteArray tempName = QFile::encodeName(m_file->temporaryPath());
    QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    // In constant-memory mode the library flushes each row as the next one begins, so cells are to
    // be written row after row; tmpdir puts its working files in the target's folder.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE; // a large register passes 4 GB of sheet XML before packing
    m_book = workbook_new_opt(tempName.constData(), &options);
    if (!m_book)
        return fail(QStringLiteral("无法建立Excel工作簿“%1”。").arg(QDir::toNativeSeparators(path)));
    // A null name gives the sheet the library's default name.
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        return fail(QStringLiteral("无法在文件夹“%1”中建立工作表的临时文件。").arg(QDir::toNativeSeparators(folder)));
    return true;
}

lxw_format *XlsxWriter::format(Style style)
{
    // Cached by style: both caches are cleared whenever the workbook closes, because the formats
    // belong to it.
    const int key = int(style);
    if (lxw_format *found = m_formats.value(key))
        return found;
    lxw_format *f = workbook_add_format(m_book);
    // A failed format is not cached, so the cell gets the library's default format and the next
    // call tries again.
    if (!f)
        return nullptr;
    // Every style, Header and Number included, at least has a thin border.
    format_set_border(f, LXW_BORDER_THIN);
    switch (style) {
    case Style::Header:
        break;
    case Style::BoldHeader:
        format_set_bold(f);
        break;
    case Style::Text:
        // "@" is Excel's text format, so digits stay as typed.
        format_set_num_format(f, "@");
        break;
    case Style::Integer:
        format_set_num_format(f, "0");
        break;
    case Style::Number:
        break;
    case Style::Centred:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    }
    m_formats.insert(key, f);
    return f;
}

lxw_format *XlsxWriter::numberFormat(int decimals, bool percent)
{
    // Decimals are held to 0..10 and the key keeps percent in its lowest bit: 2 decimals as a
    // percentage give key 5 and the pattern 0.00"%".
    decimals = qBound(0, decimals, 10);
    const int key = decimals * 2 + (percent ? 1 : 0);
    if (lxw_format *found = m_numberFormats.value(key))
        return found;
    lxw_format *f = workbook_add_format(m_book);
    if (!f)
        return nullptr;
    format_set_border(f, LXW_BORDER_THIN);
    QByteArray pattern = "0";
    if (decimals > 0)
        pattern += '.' + QByteArray(decimals, '0');
    if (percent)
        pattern += "\"%\""; // the value is already a percentage; a bare % would multiply by 100
    format_set_num_format(f, pattern.constData());
    m_numberFormats.insert(key, f);
    return f;
}

bool XlsxWriter::writeText(int row, int column, const QString &text, Style style)
{
    if (!m_sheet)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    // An empty text becomes a blank cell that keeps its style and border, not a zero-length
    // string.
    if (text.isEmpty())
        return writeBlank(row, column, style);
    const QByteArray utf8 = text.toUtf8();
    return check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                        format(style)),
                 "write_string");
}

bool XlsxWriter::writeNumber(int row, int column, double value, Style style)
{
    if (!m_sheet)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    return check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(style)),
                 "write_number");
}

bool XlsxWriter::writeNumber(int row, int column, double value, int decimals, bool percent)
{
    if (!m_sheet)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    return check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value,
                                        numberFormat(decimals, percent)),
                 "write_number");
}

bool XlsxWriter::writeBlank(int row, int column, Style style)
{
    if (!m_sheet)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    return check(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), format(style)),
                 "write_blank");
}

bool XlsxWriter::setColumnWidth(int column, int pixels)
{
    if (!m_sheet)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    // A negative width is written as 0 pixels.
    return check(worksheet_set_column_pixels(m_sheet, lxw_col_t(column), lxw_col_t(column),
                                             uint32_t(qMax(0, pixels)), nullptr),
                 "set_column");
}

bool XlsxWriter::close()
{
    if (!m_book)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    lxw_workbook *book = m_book;
    // Cleared before closing, so a second close() or a later discard() finds no workbook and does
    // not close it again.
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    m_numberFormats.clear();
    // Reset so that reasonOf sees only an errno set while the workbook was being packed.
    errno = 0;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        m_file->fail(reasonOf(result, errno));
    // Checked again on disk before it takes the name: rename() then replaces the target in one
    // step, so an existing file is either the old one or the whole new one.
    if (!m_file->commit()) {
        // The reason is read before reset() destroys the replacement that holds it.
        const QString reason = m_file->reason();
        m_file.reset();
        return fail(QStringLiteral("无法保存Excel文件“%1”：%2。").arg(QDir::toNativeSeparators(m_path), reason));
    }
    m_file.reset();
    return true;
}

QString XlsxWriter::reasonOf(int result, int errorNumber)
{
    switch (result) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("单元格中的文字超过了 32767 个字符");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("超出了Excel工作表的行列范围");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // For file and zip failures the system's reason is used when errno was set; otherwise the
        // disk is taken to be the likely cause.
        if (errorNumber != 0)
            return WriteFailureReason(errorNumber);
        return QStringLiteral("文件无法写入，磁盘可能已满");
    default:
        // Any other code is shown by its number.
        return QStringLiteral("Excel文件写入程序出错（错误 %1）").arg(result);
    }
}

void XlsxWriter::discard()
{
    if (m_book) {
        // Closing is the library's only way to free a workbook; its output is the temporary file.
        workbook_close(m_book);
        m_book = nullptr;
        m_sheet = nullptr;
    }
    m_formats.clear();
    m_numberFormats.clear();
    // The replacement goes with the workbook, so the temporary output never reaches the target's
    // name.
    m_file.reset();
}

bool XlsxWriter::check(int result, const char *what)
{
    if (result == LXW_NO_ERROR)
        return true;
    // what names the library call, such as write_string, and errno is read straight after it.
    return fail(QStringLiteral("写入Excel单元格失败（%1）：%2。").arg(QString::fromLatin1(what), reasonOf(result, errno)));
}

bool XlsxWriter::fail(const QString &text)
{
    // Keep the first reason: later failures follow from it.
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

} // namespace lumora
