// The binary .xls workbook: BIFF8 through our own reader of its records, anything else through
// freexl, which hands out each cell typed: dates already as "yyyy-mm-dd" text, numbers as int or
// double. freexl turns every date cell of the workbook into text while it opens it, a day at a
// time from 1900, which made it the slow part of an import.
#include "biff8cells.h"
#include "cellformat.h"
#include "compoundfile.h"
#include "spreadsheetreader.h"
#include "xlsemptystrings.h"

#include <QFile>
#include <QTemporaryFile>

#include <freexl.h>

namespace lumora {

namespace {

QString FreexlReason(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("内存不足");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("文件中没有工作簿");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: return QStringLiteral("文件中没有工作表");
    default: return QStringLiteral("文件结构异常");
    }
}

class XlsHandle {
public:
    // Opens `file`; refusals name `path`, the operator's file.
    XlsHandle(const QString &file, const QString &path)
    {
        int result = freexl_open(QFile::encodeName(file).constData(), &m_handle);
        // No workbook without an error: freexl refused a record and lost the reason.
        if (result == FREEXL_OK && !m_handle)
            result = openFilled(file);
        if (result == FREEXL_FILE_NOT_FOUND)
            throw SpreadsheetReader::CannotOpen(path);
        if (result != FREEXL_OK) {
            m_handle = nullptr;
            throw SpreadsheetReader::Damaged(path, FreexlReason(result));
        }
    }
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;
    const void *get() const { return m_handle; }

private:
    // An empty shared string is the one such refusal seen from a sound file: read a copy that
    // holds placeholders instead.
    int openFilled(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return FREEXL_FILE_NOT_FOUND;
        const auto filled = FillEmptySharedStrings(file.readAll());
        QTemporaryFile copy;
        if (!filled || !copy.open() || copy.write(*filled) != filled->size() || !copy.flush())
            return FREEXL_BIFF_ILLEGAL_SHEET_INDEX;
        const int result = freexl_open(QFile::encodeName(copy.fileName()).constData(), &m_handle);
        return result == FREEXL_OK && !m_handle ? FREEXL_BIFF_ILLEGAL_SHEET_INDEX : result;
    }

    const void *m_handle = nullptr;
};

QString SharedText(const char *utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return text == QChar(XlsEmptyStringPlaceholder) ? QString() : text;
}

QString CellText(const FreeXL_CellValue &value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return GeneralNumberText(value.value.double_value);
    case FREEXL_CELL_SST_TEXT:
        return SharedText(value.value.text_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    case FREEXL_CELL_DATETIME: {
        // A date cell whose time is midnight shows as the date alone.
        const QString text = QString::fromUtf8(value.value.text_value);
        return text.endsWith(QStringLiteral(" 00:00:00")) ? text.left(10) : text;
    }
    default:
        return {};
    }
}

} // namespace

namespace {

// Whether the workbook globals hold a FILEPASS record: the workbook is encrypted under a password.
bool HasFilePass(const QByteArray &stream)
{
    constexpr quint16 Eof = 0x000A;
    constexpr quint16 FilePass = 0x002F;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = LittleEndian16(stream.constData() + at);
        if (type == FilePass)
            return true;
        if (type == Eof)
            return false;
        at += 4 + LittleEndian16(stream.constData() + at + 2);
    }
    return false;
}

} // namespace

SheetCells SpreadsheetReader::ReadXls(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpen(path);
    const QByteArray bytes = file.readAll();
    file.close();
    // The container is settled here, so freexl is handed only documents whose tables hold.
    CompoundWorkbook found;
    try {
        found = LocateWorkbook(bytes);
    } catch (const CompoundFileDamaged &damaged) {
        throw Damaged(path, damaged.reason);
    }
    switch (found.content) {
    case CompoundContent::Nothing:
        throw NotWorkbook(path);
    case CompoundContent::EncryptedPackage:
        throw PasswordProtected(path);
    case CompoundContent::OlderWorkbook:
        throw OlderFormat(path);
    case CompoundContent::Workbook:
        break;
    }
    const QByteArray stream = ReadStream(bytes, found.place);
    // BIFF8 starts with a BOF of version 0x0600; Excel 5.0/95 wrote 0x0500 under either name.
    if (stream.size() >= 8 && LittleEndian16(stream.constData()) == 0x0809 &&
        LittleEndian16(stream.constData() + 4) != 0x0600)
        throw OlderFormat(path);
    if (HasFilePass(stream))
        throw PasswordProtected(path);
    try {
        if (std::optional<SheetCells> cells = ReadBiff8Cells(bytes))
            return std::move(*cells);
        // Records freexl's parser is not safe on are refused before it sees them.
        CheckRecordsForFreexl(stream);
    } catch (const Biff8Damaged &) {
        throw Damaged(path, QStringLiteral("文件结构异常"));
    }
    // freexl reads a plain document of our own holding the workbook stream alone: its reading
    // of a crafted container is not to be trusted (a double free was found so).
    const QByteArray plain = CompoundFileHolding(stream);
    QTemporaryFile copy;
    SheetCells sheet = plain.isEmpty() || !copy.open() || copy.write(plain) != plain.size() || !copy.flush()
                           ? ReadXlsThroughFreexl(path)
                           : ReadThroughFreexl(copy.fileName(), path);
    ShowBooleansAndErrors(sheet, stream);
    return sheet;
}

SheetCells SpreadsheetReader::ReadXlsThroughFreexl(const QString &path)
{
    return ReadThroughFreexl(path, path);
}

SheetCells SpreadsheetReader::ReadThroughFreexl(const QString &file, const QString &path)
{
    XlsHandle book(file, path);
    unsigned int sheets = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw Damaged(path, FreexlReason(FREEXL_BIFF_ILLEGAL_SHEET_INDEX));
    int result = freexl_select_active_worksheet(book.get(), 0);
    if (result != FREEXL_OK)
        throw Damaged(path, FreexlReason(result));
    unsigned int rows = 0;
    unsigned short columns = 0;
    result = freexl_worksheet_dimensions(book.get(), &rows, &columns);
    if (result != FREEXL_OK)
        throw Damaged(path, FreexlReason(result));

    SheetCells sheet;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            result = freexl_get_cell_value(book.get(), row, column, &value);
            if (result != FREEXL_OK)
                throw Damaged(path, FreexlReason(result));
            sheet.setCell(int(row), int(column), CellText(value));
        }
    }
    return sheet;
}

} // namespace lumora
