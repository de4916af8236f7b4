#include "xlsxbookwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumora {

XlsxWriter::~XlsxWriter()
{
    discard();
}

bool XlsxWriter::open(const QString &path)
{
    discard();
    m_error.clear();
    m_path = path;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // Reserve a name beside the target, so the final rename stays on one file system.
    QTemporaryFile temp(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open())
        return fail(QStringLiteral("无法在文件夹“%1”中写入文件：%2").arg(QDir::toNativeSeparators(folder), temp.errorString()));
    m_tempPath = temp.fileName();
    temp.close();

    const QByteArray tempName = QFile::encodeName(m_tempPath);
    QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE; // a large register passes 4 GB of sheet XML before packing
    m_book = workbook_new_opt(tempName.constData(), &options);
    if (!m_book)
        return fail(QStringLiteral("无法建立Excel工作簿“%1”。").arg(QDir::toNativeSeparators(path)));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        return fail(QStringLiteral("无法在文件夹“%1”中建立工作表的临时文件。").arg(QDir::toNativeSeparators(folder)));
    return true;
}

lxw_format *XlsxWriter::format(Style style)
{
    const int key = int(style);
    if (lxw_format *found = m_formats.value(key))
        return found;
    lxw_format *f = workbook_add_format(m_book);
    if (!f)
        return nullptr;
    format_set_border(f, LXW_BORDER_THIN);
    switch (style) {
    case Style::Header:
        break;
    case Style::BoldHeader:
        format_set_bold(f);
        break;
    case Style::Text:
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
    return check(worksheet_set_column_pixels(m_sheet, lxw_col_t(column), lxw_col_t(column),
                                             uint32_t(qMax(0, pixels)), nullptr),
                 "set_column");
}

bool XlsxWriter::close()
{
    if (!m_book)
        return fail(QStringLiteral("Excel工作簿没有打开。"));
    lxw_workbook *book = m_book;
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    m_numberFormats.clear();
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(m_tempPath);
        m_tempPath.clear();
        return fail(QStringLiteral("写入Excel文件“%1”失败：%2")
                        .arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(lxw_strerror(result))));
    }
    // The temporary file is private to the owner; the export gets the old file's rights, or the usual ones.
    QFile::setPermissions(m_tempPath, QFileInfo::exists(m_path)
                                          ? QFile::permissions(m_path)
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step: an existing file is either the old one or the new.
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(m_tempPath);
        m_tempPath.clear();
        return fail(QStringLiteral("无法保存Excel文件“%1”：%2").arg(QDir::toNativeSeparators(m_path), reason));
    }
    m_tempPath.clear();
    return true;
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
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        m_tempPath.clear();
    }
}

bool XlsxWriter::check(int result, const char *what)
{
    if (result == LXW_NO_ERROR)
        return true;
    return fail(QStringLiteral("写入Excel单元格失败（%1）：%2")
                    .arg(QString::fromLatin1(what), QString::fromUtf8(lxw_strerror(lxw_error(result)))));
}

bool XlsxWriter::fail(const QString &text)
{
    // Keep the first reason: later failures follow from it.
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

} // namespace lumora
