// The workbook stream is rewritten in place, at its own length, so the compound document around
// it stays as it is: each filled string grows its record by one byte and the EXTSST record right
// after the table (an index freexl does not read) gives the bytes back.
#include "xlsemptystrings.h"

#include <QList>

#include <vector>

namespace lumora {

namespace {

constexpr quint16 BiffSst = 0x00FC;
constexpr quint16 BiffContinue = 0x003C;
constexpr quint16 BiffExtSst = 0x00FF;
constexpr quint16 BiffEof = 0x000A;
constexpr qsizetype BiffMaxRecord = 8224;
constexpr quint32 LastRegularSector = 0xFFFFFFF9; // above: end of chain, free, FAT, DIFAT

quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return quint32(U16(bytes, at)) | quint32(U16(bytes, at + 2)) << 16;
}

// Where one stream of a compound document lies in the file: the file offset of each of its
// sectors (or mini sectors) in order.
struct StreamPlace {
    std::vector<qint64> units;
    qint64 unitSize = 0;
    qint64 size = 0;
};

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray &file) : m_file(file) {}

    std::optional<StreamPlace> workbook()
    {
        if (m_file.size() < 512)
            return std::nullopt;
        const int shift = U16(m_file, 0x1E);
        if (shift != 9 && shift != 12)
            return std::nullopt;
        m_sectorSize = qint64(1) << shift;
        if (!readFat())
            return std::nullopt;
        const std::vector<qint64> directory = sectorOffsets(chain(U32(m_file, 0x30), m_fat));
        std::optional<StreamPlace> root;
        std::optional<StreamPlace> book;
        for (const qint64 sector : directory) {
            for (qint64 entry = sector; entry < sector + m_sectorSize; entry += 128) {
                const int nameBytes = qMin<int>(U16(m_file, entry + 0x40), 64);
                const QString name =
                    QString::fromUtf16(reinterpret_cast<const char16_t *>(m_file.constData() + entry),
                                       qMax(nameBytes / 2 - 1, 0));
                const int type = uchar(m_file[entry + 0x42]);
                const quint32 start = U32(m_file, entry + 0x74);
                const quint32 size = U32(m_file, entry + 0x78);
                if (type == 5)
                    root = StreamPlace{sectorOffsets(chain(start, m_fat)), m_sectorSize, size};
                else if (type == 2 && name == u"Workbook")
                    book = StreamPlace{{}, 0, size};
                if (type == 2 && name == u"Workbook")
                    m_bookStart = start;
            }
        }
        if (!book || !root)
            return std::nullopt;
        if (book->size >= U32(m_file, 0x38)) {
            book->units = sectorOffsets(chain(m_bookStart, m_fat));
            book->unitSize = m_sectorSize;
        } else {
            // A small stream lives in 64-byte mini sectors inside the root entry's stream.
            std::vector<quint32> miniFat;
            for (const qint64 sector : sectorOffsets(chain(U32(m_file, 0x3C), m_fat))) {
                for (qint64 at = sector; at < sector + m_sectorSize; at += 4)
                    miniFat.push_back(U32(m_file, at));
            }
            const qint64 miniSize = qint64(1) << U16(m_file, 0x20);
            for (const quint32 mini : chain(m_bookStart, miniFat)) {
                const qint64 at = qint64(mini) * miniSize;
                if (at / m_sectorSize >= qint64(root->units.size()))
                    return std::nullopt;
                book->units.push_back(root->units[size_t(at / m_sectorSize)] + at % m_sectorSize);
            }
            book->unitSize = miniSize;
        }
        if (qint64(book->units.size()) * book->unitSize < book->size)
            return std::nullopt;
        return book;
    }

private:
    bool readFat()
    {
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(U32(m_file, 0x4C + i * 4));
        quint32 difat = U32(m_file, 0x44);
        for (quint32 guard = 0; difat <= LastRegularSector && guard < U32(m_file, 0x48); ++guard) {
            const qint64 at = (qint64(difat) + 1) * m_sectorSize;
            if (at + m_sectorSize > m_file.size())
                return false;
            for (qint64 i = 0; i + 4 < m_sectorSize; i += 4)
                fatSectors.push_back(U32(m_file, at + i));
            difat = U32(m_file, at + m_sectorSize - 4);
        }
        for (const quint32 sector : fatSectors) {
            if (sector > LastRegularSector)
                continue;
            const qint64 at = (qint64(sector) + 1) * m_sectorSize;
            if (at + m_sectorSize > m_file.size())
                return false;
            for (qint64 i = 0; i < m_sectorSize; i += 4)
                m_fat.push_back(U32(m_file, at + i));
        }
        return !m_fat.empty();
    }

    static std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table)
    {
        std::vector<quint32> sectors;
        for (quint32 sector = start; sector <= LastRegularSector && sector < table.size();
             sector = table[sector]) {
            if (sectors.size() > table.size())
                return {}; // a loop
            sectors.push_back(sector);
        }
        return sectors;
    }

    std::vector<qint64> sectorOffsets(const std::vector<quint32> &sectors) const
    {
        std::vector<qint64> offsets;
        for (const quint32 sector : sectors) {
            const qint64 at = (qint64(sector) + 1) * m_sectorSize;
            if (at + m_sectorSize > m_file.size())
                return {};
            offsets.push_back(at);
        }
        return offsets;
    }

    const QByteArray &m_file;
    qint64 m_sectorSize = 512;
    std::vector<quint32> m_fat;
    quint32 m_bookStart = 0;
};

QByteArray ReadStream(const QByteArray &file, const StreamPlace &place)
{
    QByteArray stream;
    for (size_t i = 0; stream.size() < place.size; ++i)
        stream += file.mid(place.units[i], qMin(place.unitSize, place.size - stream.size()));
    return stream;
}

void WriteStream(QByteArray &file, const StreamPlace &place, const QByteArray &stream)
{
    for (qint64 done = 0, i = 0; done < place.size; ++i) {
        const qint64 chunk = qMin(place.unitSize, place.size - done);
        file.replace(place.units[size_t(i)], chunk, stream.mid(done, chunk));
        done += chunk;
    }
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
    const auto place = CompoundFile(original).workbook();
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
