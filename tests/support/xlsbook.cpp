/*
 * Builds binary .xls workbooks as bytes for the tests. Each xls helper returns either one record
 * (a type and a little-endian body) or one encoded value. XlsWorkbookStream lays the globals and
 * then each sheet out between BOF and EOF records, and patches each BOUNDSHEET with the offset of
 * its sheet's BOF. XlsCompoundFile wraps that stream in a compound document, and XlsBook ties the
 * steps together for a single sheet, deriving DIMENSIONS from the cell records it is given.
 * Strings go through UnicodeString, or through SharedStrings, which spreads the shared-string
 * table over CONTINUE records.
 */
#include "xlsbook.h"

#include "compoundfile.h"

#include <QtEndian>

#include <cstring>

namespace lumora::test {

namespace {

// Reads a little-endian 16-bit value at a byte offset; the caller keeps at+2 inside the array, as
// XlsBook does by requiring at least 4 body bytes.
quint16 Read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Overwrites four bytes in place, little-endian, to patch a placeholder already written, so at+4
// must lie inside the stream.
void Put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// True when any character is above 0xFF; one such character makes the whole string take two bytes
// per character.
bool Wide(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return true;
    }
    return false;
}

// Narrow keeps the low byte of each UTF-16 unit; wide writes the low byte, then the high byte: "é"
// narrow gives E9, "中" wide gives 2D 4E.
QByteArray Characters(QStringView text, bool wide)
{
    QByteArray out;
    for (const QChar c : text) {
        out += char(c.unicode() & 0xFF);
        if (wide)
            out += char(c.unicode() >> 8);
    }
    return out;
}

QByteArray Cell(int row, int column, int xf)
{
    return xls::U16(row) + xls::U16(column) + xls::U16(xf);
}

// The 16-byte BOF body: a fixed version word, the caller's kind, then fixed fields.
QByteArray Bof(int kind)
{
    return xls::U16(0x0600) + xls::U16(kind) + xls::U16(0x0DBB) + xls::U16(0x07CC) + xls::U32(0) +
           xls::U32(0x0206);
}

// A record is its type, its body length as a 16-bit value, then the body itself.
void Append(QByteArray &stream, const XlsRecord &record)
{
    stream += xls::U16(record.type) + xls::U16(int(record.body.size())) + record.body;
}

// Chains sectors first..first+count-1 in the table.
} // namespace

namespace xls {

QByteArray U16(int value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(quint16(value), out.data());
    return out;
}

QByteArray U32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

// Example: "Ab" with the two-byte count gives 02 00 00 41 62; with the one-byte count used for
// sheet names it gives 02 00 41 62.
QByteArray UnicodeString(const QString &text, bool twoByteCount)
{
    const bool wide = Wide(text);
    QByteArray out = twoByteCount ? U16(int(text.size())) : QByteArray(1, char(text.size()));
    out += char(wide ? 1 : 0);
    return out + Characters(text, wide);
}

XlsRecord Format(int id, const QString &code)
{
    return {0x041E, U16(id) + UnicodeString(code)};
}

XlsRecord Xf(int formatId)
{
    // Font 0, the format, a cell XF whose parent is the Normal style.
    QByteArray body = U16(0) + U16(formatId) + U16(0x0001 << 4 | 0) + QByteArray(14, '\0');
    return {0x00E0, body};
}

XlsRecord DateMode(bool date1904)
{
    return {0x0022, U16(date1904 ? 1 : 0)};
}

// rows and columns are one past the last used index, as XlsBook computes them; the first row and
// first column are always written as 0.
XlsRecord Dimensions(int rows, int columns)
{
    return {0x0200, U32(0) + U32(quint32(rows)) + U16(0) + U16(columns) + U16(0)};
}

XlsRecord Number(int row, int column, int xf, double value)
{
    QByteArray bits(8, '\0');
    std::memcpy(bits.data(), &value, 8);
    // The double's 8 bytes follow the cell's row, column and XF.
    return {0x0203, Cell(row, column, xf) + bits};
}

quint32 RkInteger(qint32 value, bool times100)
{
    // The value fills the upper 30 bits, bit 1 marks a whole number and bit 0 marks times 100: 5
    // gives 5<<2|2 = 0x16, or 0x17 with times100.
    return quint32(value) << 2 | 0x02 | (times100 ? 0x01 : 0x00);
}

quint32 RkDouble(double value, bool times100)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, 8);
    // Keeps the double's upper 32 bits with the two flag bits cleared: 1.0 (0x3FF0000000000000)
    // gives 0x3FF00000.
    return (quint32(bits >> 32) & 0xFFFFFFFC) | (times100 ? 0x01 : 0x00);
}

XlsRecord Rk(int row, int column, int xf, quint32 rk)
{
    return {0x027E, Cell(row, column, xf) + U32(rk)};
}

XlsRecord MulRk(int row, int firstColumn, const QList<std::pair<int, quint32>> &xfAndRk)
{
    QByteArray body = U16(row) + U16(firstColumn);
    // One XF and RK pair per column, from firstColumn on.
    for (const auto &[xf, rk] : xfAndRk)
        body += U16(xf) + U32(rk);
    // The body ends with the last column covered: first column 2 with three entries ends with 4.
    return {0x00BD, body + U16(firstColumn + int(xfAndRk.size()) - 1)};
}

XlsRecord LabelSst(int row, int column, int xf, quint32 index)
{
    return {0x00FD, Cell(row, column, xf) + U32(index)};
}

XlsRecord Label(int row, int column, int xf, const QString &text)
{
    return {0x0204, Cell(row, column, xf) + UnicodeString(text)};
}

XlsRecord BoolErr(int row, int column, int xf, int value, bool error)
{
    // The value byte (a boolean or an error code), then the flag byte that says which of the two
    // it is.
    return {0x0205, Cell(row, column, xf) + char(value) + char(error ? 1 : 0)};
}

XlsRecord Blank(int row, int column, int xf)
{
    return {0x0201, Cell(row, column, xf)};
}

XlsRecord MulBlank(int row, int firstColumn, const QList<int> &xfs)
{
    QByteArray body = U16(row) + U16(firstColumn);
    for (const int xf : xfs)
        body += U16(xf);
    // As in MulRk, the body ends with the last column covered.
    return {0x00BE, body + U16(firstColumn + int(xfs.size()) - 1)};
}

// A formula of one token, the number 1 (ptgInt), after the cached result.
static XlsRecord FormulaWithValue(int row, int column, int xf, const QByteArray &value)
{
    // Body: the cell, the 8-byte cached result, a zero options word, a zero 32-bit field, then the
    // token length (3) and the tokens.
    const QByteArray tokens = QByteArray(1, char(0x1E)) + U16(1);
    return {0x0006, Cell(row, column, xf) + value + U16(0) + U32(0) + U16(int(tokens.size())) + tokens};
}

XlsRecord Formula(int row, int column, int xf, double value)
{
    QByteArray bits(8, '\0');
    std::memcpy(bits.data(), &value, 8);
    return FormulaWithValue(row, column, xf, bits);
}

XlsRecord FormulaResult(int row, int column, int xf, int kind, int value)
{
    QByteArray result(8, '\0');
    // Kind goes in byte 0, value in byte 2, and 0xFF in bytes 6 and 7: kind 1 with value 1 gives
    // 01 00 01 00 00 00 FF FF.
    result[0] = char(kind);
    result[2] = char(value);
    result[6] = char(0xFF);
    result[7] = char(0xFF);
    return FormulaWithValue(row, column, xf, result);
}

XlsRecord String(const QString &text)
{
    return {0x0207, UnicodeString(text)};
}

QList<XlsRecord> SharedStrings(const QList<XlsSharedString> &strings, int recordLimit)
{
    // The SST body starts with two counts, both set to the number of strings; the strings follow
    // and spill into CONTINUE records as needed.
    QList<XlsRecord> records{{0x00FC, U32(quint32(strings.size())) + U32(quint32(strings.size()))}};
    // Bytes still free in the record being filled, not counting its 4-byte header.
    const auto room = [&] { return recordLimit - records.last().body.size(); };
    const auto next = [&] { records.append(XlsRecord{0x003C, {}}); };
    for (const XlsSharedString &string : strings) {
        QByteArray header = U16(int(string.text.size()));
        bool wide = Wide(string.text);
        // Flags: 0x01 two-byte characters, 0x08 a run count follows, 0x04 a phonetic size follows.
        header += char((wide ? 0x01 : 0) | (string.runs ? 0x08 : 0) | (string.phoneticBytes ? 0x04 : 0));
        if (string.runs)
            header += U16(string.runs);
        if (string.phoneticBytes)
            header += U32(quint32(string.phoneticBytes));
        // The fixed part stays in one record, with at least one character when there are any.
        if (room() < header.size() + (string.text.isEmpty() ? 0 : wide ? 2 : 1))
            next();
        // Example with recordLimit 12: the SST body takes 8 bytes, leaving 4. "abcdef" has a
        // 3-byte header, so the header and "a" stay here, and "bcdef" goes into a CONTINUE after
        // its flags byte 0.
        records.last().body += header;
        QStringView rest(string.text);
        while (!rest.isEmpty()) {
            // As many characters as the room holds: with 1 byte free and wide text that is none,
            // and the loop opens a fresh record.
            const qsizetype fits = qMin<qsizetype>(rest.size(), room() / (wide ? 2 : 1));
            records.last().body += Characters(rest.left(fits), wide);
            rest = rest.mid(fits);
            if (rest.isEmpty())
                break;
            // Each piece carried on says again whether its characters take a byte or two.
            next();
            // The flag is worked out again for the remaining characters only, so a string can go
            // on narrow after a wide start.
            wide = Wide(rest);
            records.last().body += char(wide ? 1 : 0);
        }
        // Formatting runs and phonetic text are cut anywhere, without a flags byte.
        QByteArray filler =
            QByteArray(string.runs * 4, char(0x11)) + QByteArray(string.phoneticBytes, char(0x22));
        // Filler continues the current record and opens a new one only when that record is full,
        // so run or phonetic bytes may straddle a record break.
        while (!filler.isEmpty()) {
            if (room() == 0)
                next();
            const qsizetype taken = qMin<qsizetype>(filler.size(), room());
            records.last().body += filler.left(taken);
            filler.remove(0, taken);
        }
    }
    return records;
}

} // namespace xls

QByteArray XlsWorkbookStream(const QList<XlsRecord> &globals, const QList<XlsSheet> &sheets)
{
    QByteArray stream;
    // The globals' BOF.
    Append(stream, {0x0809, Bof(0x0005)});
    QList<qsizetype> offsetPlaces;
    // Remembers where each BOUNDSHEET's offset field lies (4 bytes past the record start, after
    // type and length) and writes 0 there for now.
    const auto boundSheets = [&] {
        for (const XlsSheet &sheet : sheets) {
            offsetPlaces << stream.size() + 4;
            Append(stream, {0x0085, xls::U32(0) + char(sheet.visibility) + char(sheet.kind) +
                                        xls::UnicodeString(sheet.name, false)});
        }
    };
    bool written = false;
    for (const XlsRecord &record : globals) {
        // The BOUNDSHEETs go just before the first SST in globals, or after all the globals when
        // there is none.
        if (!written && record.type == 0x00FC) {
            boundSheets();
            written = true;
        }
        Append(stream, record);
    }
    if (!written)
        boundSheets();
    Append(stream, {0x000A, {}});
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The placeholder gets the offset of the sheet's BOF, so it is patched before that BOF is
        // appended.
        Put32(stream, offsetPlaces[i], quint32(stream.size()));
        // Chart sheets (kind 2) get BOF kind 0x0020; all others get 0x0010.
        Append(stream, {0x0809, Bof(sheets[i].kind == 2 ? 0x0020 : 0x0010)});
        for (const XlsRecord &record : sheets[i].records)
            Append(stream, record);
        Append(stream, {0x000A, {}});
    }
    return stream;
}

QByteArray XlsCompoundFile(const QByteArray &stream, const QString &streamName)
{
    return CompoundFileHolding(stream, streamName);
}

QByteArray XlsBook(const QList<XlsRecord> &cells, const QList<int> &formatIds,
                   const QList<XlsRecord> &formats, const QList<XlsSharedString> &strings, bool date1904)
{
    // DATEMODE comes first, then the FORMAT records, then one XF per format id so that XF i uses
    // formatIds[i], then the SST only when strings are given.
    QList<XlsRecord> globals{xls::DateMode(date1904)};
    globals += formats;
    for (const int id : formatIds)
        globals << xls::Xf(id);
    if (!strings.isEmpty())
        globals += xls::SharedStrings(strings);
    int rows = 0;
    int columns = 0;
    for (const XlsRecord &cell : cells) {
        static const QList<quint16> cellTypes{0x00FD, 0x0204, 0x027E, 0x00BD, 0x0203,
                                              0x0006, 0x0205, 0x0201, 0x00BE};
        // Only cell records holding at least a row and a column are measured; a STRING record or
        // any other record in cells passes through unmeasured.
        if (cell.body.size() < 4 || !cellTypes.contains(cell.type))
            continue;
        rows = qMax(rows, Read16(cell.body, 0) + 1);
        const bool multiple = cell.type == 0x00BD || cell.type == 0x00BE;
        // MulRk and MulBlank bodies end with their last column; the others hold the column at
        // offset 2. A MulBlank at row 3 from column 1 with two XFs gives rows 4 and columns 3.
        columns = qMax(columns, Read16(cell.body, multiple ? cell.body.size() - 2 : 2) + 1);
    }
    QList<XlsRecord> records{xls::Dimensions(rows, columns)};
    records += cells;
    // The cells follow DIMENSIONS in one visible worksheet named Sheet1, stored under the default
    // stream name.
    return XlsCompoundFile(XlsWorkbookStream(globals, {XlsSheet{QStringLiteral("Sheet1"), records}}));
}

} // namespace lumora::test
