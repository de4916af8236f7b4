// One pass over the workbook stream: the globals give the date system, the number format of each
// XF, the shared strings and where the first sheet starts; the sheet's cell records then become
// texts. Anything unexpected ends the pass (NotUnderstood) and leaves the file to freexl.
#include "biff8cells.h"

#include "cellformat.h"
#include "compoundfile.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lumora {

namespace {

enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    Format = 0x041E,
    Xf = 0x00E0,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Dimensions = 0x0200,
    LabelSst = 0x00FD,
    Label = 0x0204,
    Rk = 0x027E,
    MulRk = 0x00BD,
    Number = 0x0203,
    Formula = 0x0006,
    String = 0x0207,
    SharedFormula = 0x04BC,
    ArrayFormula = 0x0221,
    DataTable = 0x0236,
    BoolErr = 0x0205,
    Blank = 0x0201,
    MulBlank = 0x00BE,
};

constexpr quint16 Biff8 = 0x0600;
constexpr quint16 GlobalsKind = 0x0005;
constexpr quint16 WorksheetKind = 0x0010;
constexpr quint8 WorksheetType = 0; // a BOUNDSHEET's sheet type
// The most a BIFF8 sheet holds.
constexpr quint32 MaxRows = 65536;
constexpr quint32 MaxColumns = 256;

struct NotUnderstood {};

// A length, count, offset or index past what the stream holds: the records do not hold together.
void Require(bool condition)
{
    if (!condition)
        throw Biff8Damaged{};
}

struct RecordView {
    quint16 type = 0;
    const char *data = nullptr;
    qsizetype size = 0;
};

class Records {
public:
    explicit Records(const QByteArray &stream) : m_stream(stream) {}

    void seek(qint64 at)
    {
        Require(at >= 0 && at <= m_stream.size());
        m_at = qsizetype(at);
    }

    RecordView next()
    {
        Require(m_at + 4 <= m_stream.size());
        const char *head = m_stream.constData() + m_at;
        const RecordView record{LittleEndian16(head), head + 4, LittleEndian16(head + 2)};
        Require(m_at + 4 + record.size <= m_stream.size());
        m_at += 4 + record.size;
        return record;
    }

    qint64 position() const { return m_at; }

    // Whether a record's header follows.
    bool more() const { return m_at + 4 <= m_stream.size(); }

    // The type of the next record, 0 at the end of the stream.
    quint16 peek() const
    {
        return m_at + 4 <= m_stream.size() ? LittleEndian16(m_stream.constData() + m_at) : 0;
    }

private:
    const QByteArray &m_stream;
    qsizetype m_at = 0;
};

// The bytes of a record and of the CONTINUE records after it, read as one: a string's characters
// carried on into the next piece start there with a flags byte of their own (a byte or two a
// character); anything else carries on without one.
class Pieces {
public:
    Pieces(const RecordView &first, Records &records)
    {
        m_pieces.push_back({first.data, first.size});
        while (records.peek() == Continue) {
            const RecordView next = records.next();
            m_pieces.push_back({next.data, next.size});
        }
    }
    Pieces(const char *data, qsizetype size) { m_pieces.push_back({data, size}); }

    quint8 byte()
    {
        toData();
        return quint8(m_pieces[m_piece].data[m_at++]);
    }
    quint16 u16() { return quint16(byte() | byte() << 8); }
    quint32 u32() { return quint32(u16()) | quint32(u16()) << 16; }

    void skip(qint64 count)
    {
        while (count > 0) {
            toData();
            const qint64 taken = qMin<qint64>(count, m_pieces[m_piece].size - m_at);
            m_at += taken;
            count -= taken;
        }
    }

    // count characters, after a flags byte that said whether they take two bytes each.
    QString characters(int count, bool wide)
    {
        if (count == 0)
            return {};
        QString text(count, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        int done = 0;
        while (done < count) {
            if (m_at == m_pieces[m_piece].size) {
                Require(m_piece + 1 < m_pieces.size());
                ++m_piece;
                m_at = 0;
                Require(m_pieces[m_piece].size > 0);
                wide = m_pieces[m_piece].data[0] & 0x01;
                m_at = 1;
            }
            const qsizetype available = m_pieces[m_piece].size - m_at;
            const int taken = int(qMin<qsizetype>(count - done, available / (wide ? 2 : 1)));
            Require(taken > 0 || available == 0);
            const auto *in = reinterpret_cast<const uchar *>(m_pieces[m_piece].data + m_at);
            if (wide) {
                for (int i = 0; i < taken; ++i)
                    out[done + i] = char16_t(in[2 * i] | in[2 * i + 1] << 8);
            } else {
                for (int i = 0; i < taken; ++i)
                    out[done + i] = in[i];
            }
            m_at += taken * (wide ? 2 : 1);
            done += taken;
        }
        return text;
    }

    // An XLUnicodeString: a two-byte count, the flags byte, the characters.
    QString unicodeString()
    {
        const quint16 count = u16();
        return characters(count, byte() & 0x01);
    }

private:
    // Past a piece's end onto the next one's first byte.
    void toData()
    {
        while (m_at == m_pieces[m_piece].size) {
            Require(m_piece + 1 < m_pieces.size());
            ++m_piece;
            m_at = 0;
        }
    }

    struct Piece {
        const char *data = nullptr;
        qsizetype size = 0;
    };
    std::vector<Piece> m_pieces;
    size_t m_piece = 0;
    qsizetype m_at = 0;
};

std::vector<QString> SharedStrings(Pieces &table)
{
    table.u32(); // references to the table, not needed
    const quint32 count = table.u32();
    std::vector<QString> strings;
    strings.reserve(qMin<quint32>(count, 1u << 20));
    for (quint32 i = 0; i < count; ++i) {
        const quint16 characters = table.u16();
        const quint8 flags = table.byte();
        const quint16 runs = flags & 0x08 ? table.u16() : 0;
        const quint32 phonetic = flags & 0x04 ? table.u32() : 0;
        strings.push_back(table.characters(characters, flags & 0x01));
        // Formatting runs of four bytes, then the phonetic text: neither is shown.
        table.skip(qint64(runs) * 4 + phonetic);
    }
    return strings;
}

QString BooleanText(char value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// A BOOLERR record's cell: its value byte, then whether that byte is an error's code.
QString BoolErrText(const char *data)
{
    return data[7] ? CellErrorText(uchar(data[6])) : BooleanText(data[6]);
}

// A FORMULA record's cached result when it is a boolean or an error; nullopt for the others.
std::optional<QString> FormulaBoolErrText(const char *data)
{
    if (LittleEndian16(data + 12) != 0xFFFF)
        return std::nullopt;
    switch (data[6]) {
    case 1: return BooleanText(data[8]);
    case 2: return CellErrorText(uchar(data[8]));
    default: return std::nullopt;
    }
}

double RkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100.0 : value;
}

double DoubleAt(const char *at)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | uchar(at[i]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Globals {
    bool date1904 = false;
    std::vector<NumberFormat> xfFormats; // each XF's number format, by the XF's index
    std::vector<QString> strings;
    qint64 firstSheet = -1;
};

Globals ReadGlobals(Records &records)
{
    const RecordView bof = records.next();
    Require(bof.type == Bof && bof.size >= 4 && LittleEndian16(bof.data) == Biff8 &&
            LittleEndian16(bof.data + 2) == GlobalsKind);
    Globals globals;
    QHash<int, QString> formats;
    std::vector<int> xfFormats;
    bool sawSheet = false;
    while (true) {
        const RecordView record = records.next();
        if (record.type == Eof)
            break;
        switch (record.type) {
        case Bof:
        case FilePass:
            throw NotUnderstood{};
        case DateMode:
            Require(record.size >= 2);
            globals.date1904 = LittleEndian16(record.data) != 0;
            break;
        case Format: {
            Require(record.size >= 5);
            Pieces code(record.data + 2, record.size - 2);
            formats.insert(LittleEndian16(record.data), code.unicodeString());
            break;
        }
        case Xf:
            Require(record.size >= 4);
            xfFormats.push_back(LittleEndian16(record.data + 2));
            break;
        case BoundSheet:
            Require(record.size >= 6);
            sawSheet = true;
            // The first worksheet: a chart sheet may stand before it.
            if (globals.firstSheet < 0 && uchar(record.data[5]) == WorksheetType)
                globals.firstSheet = LittleEndian32(record.data);
            break;
        case Sst: {
            Pieces table(record, records);
            globals.strings = SharedStrings(table);
            break;
        }
        default:
            break;
        }
    }
    Require(sawSheet);
    // No worksheet at all (a chart or a sheet of no known kind): freexl reads its first sheet.
    if (globals.firstSheet < 0)
        throw NotUnderstood{};
    // A code the workbook gives for an id wins over the id's built-in one, as in an .xlsx.
    QHash<int, NumberFormat> byId;
    globals.xfFormats.reserve(xfFormats.size());
    for (const int id : xfFormats) {
        auto known = byId.constFind(id);
        if (known == byId.constEnd())
            known = byId.insert(id, NumberFormat(formats.value(id, BuiltInNumberFormat(id))));
        globals.xfFormats.push_back(*known);
    }
    return globals;
}

class SheetReader {
public:
    SheetReader(Records &records, const Globals &globals) : m_records(records), m_globals(globals) {}

    SheetCells read()
    {
        m_records.seek(m_globals.firstSheet);
        const RecordView bof = m_records.next();
        Require(bof.type == Bof && bof.size >= 4 && LittleEndian16(bof.data) == Biff8 &&
                LittleEndian16(bof.data + 2) == WorksheetKind);
        while (true) {
            const RecordView record = m_records.next();
            if (record.type == Eof)
                return std::move(m_sheet);
            cell(record);
        }
    }

private:
    void cell(const RecordView &record)
    {
        const char *data = record.data;
        switch (record.type) {
        case Bof:
            skipSubstream();
            break;
        case Dimensions:
            Require(record.size >= 12);
            m_rows = LittleEndian32(data + 4);
            m_columns = LittleEndian16(data + 10);
            m_sized = true;
            break;
        case LabelSst: {
            Require(record.size >= 10);
            const quint32 index = LittleEndian32(data + 6);
            Require(index < m_globals.strings.size());
            put(data, m_globals.strings[index]);
            break;
        }
        case Label: {
            Require(record.size >= 9);
            Pieces text(data + 6, record.size - 6);
            put(data, text.unicodeString());
            break;
        }
        case Rk:
            Require(record.size >= 10);
            put(data, number(RkValue(LittleEndian32(data + 6)), LittleEndian16(data + 4)));
            break;
        case MulRk: {
            Require(record.size >= 6 && (record.size - 6) % 6 == 0);
            const int row = LittleEndian16(data);
            const int first = LittleEndian16(data + 2);
            const auto count = int((record.size - 6) / 6);
            Require(LittleEndian16(data + record.size - 2) == first + count - 1);
            for (int i = 0; i < count; ++i) {
                const char *item = data + 4 + i * 6;
                putAt(row, first + i, number(RkValue(LittleEndian32(item + 2)), LittleEndian16(item)));
            }
            break;
        }
        case Number:
            Require(record.size >= 14);
            put(data, number(DoubleAt(data + 6), LittleEndian16(data + 4)));
            break;
        case Formula:
            formula(record);
            break;
        case BoolErr:
            Require(record.size >= 8);
            put(data, BoolErrText(data));
            break;
        case Blank:
            Require(record.size >= 6);
            put(data, QString());
            break;
        case MulBlank:
            Require(record.size >= 6);
            put(data, QString());
            putAt(LittleEndian16(data), LittleEndian16(data + record.size - 2), QString());
            break;
        // Cells of older versions, rich-text labels: not for this reader.
        case 0x0001:
        case 0x0002:
        case 0x0003:
        case 0x0004:
        case 0x0005:
        case 0x0206:
        case 0x0406:
        case 0x00D6:
            throw NotUnderstood{};
        default:
            break;
        }
    }

    // The cached result of a formula: a number, a text in the STRING record that follows (after
    // the shared or array formula it may define), a boolean, an error ("#DIV/0!"), or an empty
    // text.
    void formula(const RecordView &record)
    {
        Require(record.size >= 14);
        const char *data = record.data;
        if (LittleEndian16(data + 12) != 0xFFFF) {
            put(data, number(DoubleAt(data + 6), LittleEndian16(data + 4)));
            return;
        }
        if (const auto text = FormulaBoolErrText(data)) {
            put(data, *text);
            return;
        }
        switch (data[6]) {
        case 0: {
            while (m_records.peek() == SharedFormula || m_records.peek() == ArrayFormula ||
                   m_records.peek() == DataTable)
                m_records.next();
            const RecordView string = m_records.next();
            Require(string.type == String);
            Pieces text(string, m_records);
            put(data, text.unicodeString());
            break;
        }
        default:
            put(data, QString());
            break;
        }
    }

    // A chart or other object's own BOF ... EOF inside the sheet.
    void skipSubstream()
    {
        for (int depth = 1; depth > 0;) {
            const quint16 type = m_records.next().type;
            depth += type == Bof ? 1 : type == Eof ? -1 : 0;
        }
    }

    QString number(double value, int xf) const
    {
        if (size_t(xf) >= m_globals.xfFormats.size() || m_globals.xfFormats[size_t(xf)].isGeneral())
            return GeneralNumberText(value);
        return m_globals.xfFormats[size_t(xf)].display(value, m_globals.date1904);
    }

    void put(const char *cell, const QString &text)
    {
        putAt(LittleEndian16(cell), LittleEndian16(cell + 2), text);
    }

    // A cell outside the sheet's stated size is one freexl refuses the file for; a sheet that
    // states none (some writers leave it out) is as large as its cells.
    void putAt(int row, int column, const QString &text)
    {
        if (m_sized)
            Require(quint32(row) < m_rows && column < m_columns);
        else
            Require(quint32(column) < MaxColumns);
        m_sheet.setCell(row, column, text);
    }

    Records &m_records;
    const Globals &m_globals;
    SheetCells m_sheet;
    bool m_sized = false;
    quint32 m_rows = 0;
    int m_columns = 0;
};

} // namespace

std::optional<SheetCells> ReadBiff8Cells(const QByteArray &file)
{
    try {
        const auto place = FindWorkbookStream(file);
        if (!place)
            return std::nullopt;
        const QByteArray stream = ReadStream(file, *place);
        Records records(stream);
        const Globals globals = ReadGlobals(records);
        return SheetReader(records, globals).read();
    } catch (const NotUnderstood &) {
        return std::nullopt;
    }
}

// Whether a record is a cell, its row and column in its first four bytes (the last column of
// several at the record's end).
bool IsCellRecord(quint16 type)
{
    switch (type) {
    case LabelSst: case Label: case Rk: case MulRk: case Number: case Formula: case BoolErr:
    case Blank: case MulBlank:
    // Cells of older versions and rich-text labels, which freexl reads too.
    case 0x0001: case 0x0002: case 0x0003: case 0x0004: case 0x0005: case 0x0206: case 0x0406:
    case 0x00D6:
        return true;
    default:
        return false;
    }
}

void CheckRecordsForFreexl(const QByteArray &stream)
{
    // freexl takes each DIMENSIONS record between a BOF and the next EOF (a chart's inside a
    // sheet included) as the size of the sheet whose entry points at that BOF, and allocates
    // every cell of it anew: after a second size that it refused, it freed the cells of the first
    // size as the second. A sheet without a size it sizes by its cells, but allocates them for the
    // sheet it read last, whose cells it then loses track of. It keeps every sheet's cells at once.
    constexpr quint64 MostCells = quint64(MaxRows) * MaxColumns;
    struct Substream {
        qint64 start = 0;
        int sizes = 0;
        quint64 stated = 0;
        quint32 rows = 0;    // as far as its cells reach
        quint32 columns = 0;
    };
    std::vector<Substream> substreams;
    std::vector<qint64> sheets;
    bool inSubstream = false;
    quint64 cells = 0;
    const auto endSubstream = [&] {
        if (inSubstream) {
            const Substream &substream = substreams.back();
            cells += qMax(substream.stated, quint64(substream.rows) * substream.columns);
            Require(cells <= MostCells);
        }
        inSubstream = false;
    };
    Records records(stream);
    while (records.more()) {
        const qint64 at = records.position();
        const RecordView record = records.next();
        if (!inSubstream) {
            // freexl stops reading, refusing the file, at anything but a BOF here.
            if (record.type != Bof)
                break;
            substreams.push_back({at});
            inSubstream = true;
            continue;
        }
        Substream &substream = substreams.back();
        if (record.type == Eof) {
            endSubstream();
        } else if (record.type == BoundSheet) {
            Require(record.size >= 6);
            sheets.push_back(LittleEndian32(record.data));
        } else if (record.type == Dimensions) {
            Require(++substream.sizes == 1 && record.size >= 14);
            const quint32 rows = LittleEndian32(record.data + 4);
            const quint32 columns = LittleEndian16(record.data + 10);
            Require(rows <= MaxRows && columns <= MaxColumns);
            substream.stated = quint64(rows) * columns;
        } else if (IsCellRecord(record.type) && record.size >= 4) {
            const bool several = record.type == MulRk || record.type == MulBlank;
            const quint32 column = qMax<quint32>(LittleEndian16(record.data + 2),
                                                 several ? LittleEndian16(record.data + record.size - 2) : 0);
            Require(column < MaxColumns);
            substream.rows = qMax<quint32>(substream.rows, LittleEndian16(record.data) + 1u);
            substream.columns = qMax(substream.columns, column + 1);
        }
    }
    endSubstream();
    // Each sheet's entry points at a substream; of several sheets, each states its size.
    for (const qint64 start : sheets) {
        const auto found = std::find_if(substreams.begin(), substreams.end(),
                                        [&](const Substream &substream) { return substream.start == start; });
        Require(found != substreams.end() && (sheets.size() == 1 || found->sizes == 1));
    }
}

void ShowBooleansAndErrors(SheetCells &sheet, const QByteArray &stream)
{
    try {
        Records records(stream);
        Require(records.next().type == Bof);
        qint64 firstSheet = -1;
        for (RecordView record = records.next(); record.type != Eof; record = records.next()) {
            if (record.type == BoundSheet) {
                Require(record.size >= 6);
                firstSheet = LittleEndian32(record.data);
                break;
            }
        }
        Require(firstSheet >= 0);
        records.seek(firstSheet);
        Require(records.next().type == Bof);
        for (RecordView record = records.next(); record.type != Eof; record = records.next()) {
            std::optional<QString> text;
            if (record.type == BoolErr && record.size >= 8)
                text = BoolErrText(record.data);
            else if (record.type == Formula && record.size >= 14)
                text = FormulaBoolErrText(record.data);
            // freexl refuses the file for a cell outside the sheet's size; a cell past BIFF8's
            // columns was refused before it (CheckRecordsForFreexl).
            if (text && LittleEndian16(record.data + 2) < MaxColumns)
                sheet.setCell(LittleEndian16(record.data), LittleEndian16(record.data + 2), *text);
        }
    } catch (const Biff8Damaged &) {
        // No first sheet where its entry points, or records past the stream's end: freexl's
        // answer stands as it gave it.
    }
}

} // namespace lumora
