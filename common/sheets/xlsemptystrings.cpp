// The workbook stream is rewritten in place, at its own length, so the compound document around
// it stays as it is: each filled string grows its record by one byte and the EXTSST record right
// after the table (an index freexl does not read) gives the bytes back.
#include "xlsemptystrings.h"

#include "compoundfile.h"

#include <QList>

#include <vector>

namespace lumora {

namespace {

constexpr quint16 BiffSst = 0x00FC;
constexpr quint16 BiffContinue = 0x003C;
constexpr quint16 BiffExtSst = 0x00FF;
constexpr quint16 BiffEof = 0x000A;
constexpr qsizetype BiffMaxRecord = 8224;

quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return LittleEndian16(bytes.constData() + at);
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return LittleEndian32(bytes.constData() + at);
}

struct Record {
    quint16 type = 0;
    QByteArray data;
};

// The positions (record, offset) of the empty strings in the shared-string table spread over
// records; nullopt when the table does not parse.
std::optional<QList<std::pair<int, qsizetype>>> EmptyStrings(const QList<Record> &records)
{
    QList<std::pair<int, qsizetype>> empty;
    if (records.first().data.size() < 8)
        return std::nullopt;
    const quint32 count = U32(records.first().data, 4);
    int r = 0;
    qsizetype at = 8;
    // Moves to the next record at a record's end; a string's characters resumed there are led
    // by a new flags byte.
    const auto nextRecord = [&](bool charactersGoOn, bool &wide) {
        if (at < records[r].data.size())
            return true;
        if (++r >= records.size())
            return false;
        at = 0;
        if (charactersGoOn) {
            if (records[r].data.isEmpty())
                return false;
            wide = records[r].data[0] & 1;
            at = 1;
        }
        return true;
    };
    for (quint32 i = 0; i < count; ++i) {
        bool wide = false;
        if (!nextRecord(false, wide) || at + 3 > records[r].data.size())
            return std::nullopt;
        const QByteArray &data = records[r].data;
        const qsizetype start = at;
        quint32 characters = U16(data, at);
        const uchar flags = uchar(data[at + 2]);
        at += 3;
        qint64 trailing = 0;
        if (flags & 0x08) {
            if (at + 2 > data.size())
                return std::nullopt;
            trailing += qint64(U16(data, at)) * 4;
            at += 2;
        }
        if (flags & 0x04) {
            if (at + 4 > data.size())
                return std::nullopt;
            trailing += U32(data, at);
            at += 4;
        }
        if (characters == 0 && !(flags & 0x0C))
            empty.append({r, start});
        wide = flags & 1;
        while (characters > 0) {
            if (!nextRecord(true, wide))
                return std::nullopt;
            const qsizetype width = wide ? 2 : 1;
            const quint32 fits = quint32((records[r].data.size() - at) / width);
            const quint32 taken = qMin(fits, characters);
            at += taken * width;
            characters -= taken;
            if (taken == 0 && fits == 0)
                at = records[r].data.size(); // half a character left: malformed, moves on
        }
        while (trailing > 0) {
            if (!nextRecord(false, wide))
                return std::nullopt;
            const qint64 taken = qMin<qint64>(trailing, records[r].data.size() - at);
            at += taken;
            trailing -= taken;
        }
    }
    return empty;
}

std::optional<QByteArray> FillInStream(const QByteArray &stream)
{
    // The table sits in the workbook globals, before their EOF.
    qsizetype at = 0;
    while (at + 4 <= stream.size() && U16(stream, at) != BiffSst) {
        if (U16(stream, at) == BiffEof)
            return std::nullopt;
        at += 4 + U16(stream, at + 2);
    }
    const qsizetype tableStart = at;
    QList<Record> records;
    while (at + 4 <= stream.size()) {
        const quint16 type = U16(stream, at);
        const qsizetype size = U16(stream, at + 2);
        if (records.isEmpty() ? type != BiffSst : type != BiffContinue && type != BiffExtSst)
            break;
        if (at + 4 + size > stream.size())
            return std::nullopt;
        records.append({type, stream.mid(at + 4, size)});
        at += 4 + size;
        if (type == BiffExtSst)
            break;
    }
    if (records.size() < 2 || records.last().type != BiffExtSst)
        return std::nullopt;
    const Record index = records.takeLast();
    const auto empty = EmptyStrings(records);
    if (!empty || empty->isEmpty() || empty->size() > index.data.size())
        return std::nullopt;
    for (auto it = empty->crbegin(); it != empty->crend(); ++it) {
        QByteArray &data = records[it->first].data;
        data[it->second] = 1;     // one character
        data[it->second + 2] = 0; // stored a byte each
        data.insert(it->second + 3, char(XlsEmptyStringPlaceholder));
    }
    QByteArray table;
    records.append({BiffExtSst, index.data.left(index.data.size() - empty->size())});
    for (const Record &record : std::as_const(records)) {
        if (record.data.size() > BiffMaxRecord)
            return std::nullopt;
        const quint16 size = quint16(record.data.size());
        table += char(record.type & 0xFF);
        table += char(record.type >> 8);
        table += char(size & 0xFF);
        table += char(size >> 8);
        table += record.data;
    }
    return stream.left(tableStart) + table + stream.mid(at);
}

} // namespace

std::optional<QByteArray> FillEmptySharedStrings(const QByteArray &file)
{
    const QByteArray original = file;
    const auto place = FindWorkbookStream(original);
    if (!place)
        return std::nullopt;
    const auto stream = FillInStream(ReadStream(original, *place));
    if (!stream || stream->size() != place->size)
        return std::nullopt;
    QByteArray filled = original;
    WriteStream(filled, *place, *stream);
    return filled;
}

} // namespace lumora
