/*
 * Finds the workbook stream inside a compound document and builds simple compound documents.
 * CompoundFile checks the header, reads the FAT through the header's list and the DIFAT chain, and
 * walks the directory for the root, Workbook, Book and EncryptedPackage entries. It then turns the
 * chosen entry's chain into a StreamPlace of file offsets, and any refusal throws
 * CompoundFileDamaged. ReadStream and WriteStream copy bytes through such a place one unit at a
 * time. CompoundFileHolding lays out header, FAT, directory, mini FAT and data in that order,
 * which LocateWorkbook can read back.
 */
#include "compoundfile.h"

#include <QString>

namespace lumora {

namespace {

// Every chain walk and FAT list in this file treats a value above this as a stop or a skip, never
// as an index.
constexpr quint32 LastRegularSector = 0xFFFFFFF9; // above: end of chain, free, FAT, DIFAT
constexpr qint64 HeaderSize = 512;
constexpr qint64 EntrySize = 128;
// Mini sectors are 1 << 6 = 64 bytes; a header declaring any other mini shift is refused.
constexpr int MiniSectorShift = 6;

// Every check in this file ends here, so a damaged document never yields a partly filled result.
[[noreturn]] void Refuse(const char16_t *reason)
{
    throw CompoundFileDamaged{QString::fromUtf16(reason)};
}

class CompoundFile {
public:
    // Keeps a reference only, so the array must outlive the object, as it does for
    // LocateWorkbook's temporary.
    explicit CompoundFile(const QByteArray &file) : m_file(file) {}

    // Must run before the other members are used: it sets m_sectorSize, m_sectors and m_fat, which
    // the chain and offset helpers rely on.
    CompoundWorkbook workbook()
    {
        // Once the file is at least 512 bytes, the fixed header fields read below all lie inside
        // it.
        if (m_file.size() < HeaderSize || !m_file.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            Refuse(u"文件头无效");
        const int shift = u16(0x1E);
        // Only 512-byte (shift 9) and 4,096-byte (shift 12) sectors are accepted.
        if (shift != 9 && shift != 12)
            Refuse(u"扇区大小无效");
        if (u16(0x20) != MiniSectorShift)
            Refuse(u"小扇区大小无效");
        m_sectorSize = qint64(1) << shift;
        // The header takes the whole first sector; sector n follows at (n + 1) * size.
        m_sectors = m_file.size() / m_sectorSize - 1;
        // Example: a 4,096-byte file with 512-byte sectors holds 4096 / 512 - 1 = 7 sectors,
        // numbered 0 to 6. A trailing partial sector is dropped by the division.
        if (m_sectors <= 0)
            Refuse(u"文件头无效");
        readFat();

        // A size of -1 marks an entry not found, while 0 is a real, empty stream.
        struct Found {
            quint32 start = 0;
            qint64 size = -1;
        };
        Found root, book, olderBook, encrypted;
        // The directory chain starts at the header field at 0x30, and each of its sectors holds 4
        // or 32 entries of 128 bytes.
        const std::vector<qint64> directory = sectorOffsets(chain(u32(0x30), m_fat));
        if (directory.empty())
            Refuse(u"目录无效");
        for (const qint64 sector : directory) {
            for (qint64 entry = sector; entry < sector + m_sectorSize; entry += EntrySize) {
                const int type = uchar(m_file[entry + 0x42]);
                // Only stream entries (2) and the root (5) are looked at; every other type is
                // passed over.
                if (type != 2 && type != 5)
                    continue;
                const int nameBytes = u16(entry + 0x40);
                // The length counts bytes including the terminator, so at most 32 UTF-16 units; a
                // length of 0 gives an empty name through qMax.
                if (nameBytes > 64 || nameBytes % 2 != 0)
                    Refuse(u"目录无效");
                const QString name =
                    QString::fromUtf16(reinterpret_cast<const char16_t *>(m_file.constData() + entry),
                                       qMax(nameBytes / 2 - 1, 0));
                // Sizes above 4 GB exist only in the 4,096-byte version, and no file here holds one.
                const qint64 size = qint64(u32(entry + 0x78)) | (shift == 12 ? qint64(u32(entry + 0x7C)) << 32 : 0);
                // The declared size is checked against the file before any chain is followed.
                if (size < 0 || size > m_file.size())
                    Refuse(u"数据流超出文件范围");
                const Found found{u32(entry + 0x74), size};
                if (type == 5) {
                    // The first root entry found is kept, while for the stream names a later match
                    // overwrites an earlier one.
                    if (root.size < 0)
                        root = found;
                } else if (name.compare(u"Workbook", Qt::CaseInsensitive) == 0) {
                    book = found;
                } else if (name.compare(u"Book", Qt::CaseInsensitive) == 0) {
                    olderBook = found;
                } else if (name.compare(u"EncryptedPackage", Qt::CaseInsensitive) == 0) {
                    encrypted = found;
                }
            }
        }
        if (root.size < 0)
            Refuse(u"目录无效");
        CompoundWorkbook result;
        // An encrypted package is reported ahead of any workbook, and it comes with no place.
        if (encrypted.size >= 0) {
            result.content = CompoundContent::EncryptedPackage;
            return result;
        }
        // Workbook is preferred over Book when both are present; with neither, content stays
        // Nothing.
        const Found &chosen = book.size >= 0 ? book : olderBook;
        if (chosen.size < 0)
            return result;
        result.content = book.size >= 0 ? CompoundContent::Workbook : CompoundContent::OlderWorkbook;
        result.place = place(chosen.start, chosen.size, root.start, root.size);
        return result;
    }

private:
    quint16 u16(qint64 at) const { return LittleEndian16(m_file.constData() + at); }
    quint32 u32(qint64 at) const { return LittleEndian32(m_file.constData() + at); }

    // The FAT, as far as it covers the file's sectors: entries for sectors past the end could
    // only name sectors that are not there.
    void readFat()
    {
        // Only enough FAT sectors to cover m_sectors are read, however many the header declares.
        // Example: 7 sectors at 128 entries per sector need (7 + 127) / 128 = 1.
        const qint64 perSector = m_sectorSize / 4;
        const qint64 fatSectorsNeeded = (m_sectors + perSector - 1) / perSector;
        const qint64 declared = qMin<qint64>(u32(0x2C), fatSectorsNeeded);
        std::vector<quint32> fatSectors;
        // The header itself lists up to 109 FAT sectors, from 0x4C on; any further ones come from
        // the DIFAT chain starting at 0x44.
        for (int i = 0; i < 109 && qint64(fatSectors.size()) < declared; ++i)
            fatSectors.push_back(u32(0x4C + i * 4));
        // Marks the DIFAT sectors already visited, so a looping chain is refused instead of
        // followed forever.
        std::vector<bool> seen(size_t(m_sectors), false);
        quint32 difat = u32(0x44);
        while (qint64(fatSectors.size()) < declared && difat <= LastRegularSector) {
            if (difat >= m_sectors)
                Refuse(u"扇区分配表无效");
            if (seen[difat])
                Refuse(u"扇区链循环");
            seen[difat] = true;
            const qint64 at = (qint64(difat) + 1) * m_sectorSize;
            // A DIFAT sector's last four bytes name the next DIFAT sector, so only the entries
            // before them are FAT sector numbers: 127 in a 512-byte sector.
            for (qint64 i = 0; i + 4 < m_sectorSize && qint64(fatSectors.size()) < declared; i += 4)
                fatSectors.push_back(u32(at + i));
            difat = u32(at + m_sectorSize - 4);
        }
        for (const quint32 sector : fatSectors) {
            // Marker values in the list are skipped, but a real sector number past the file is
            // refused.
            if (sector > LastRegularSector)
                continue;
            if (sector >= m_sectors)
                Refuse(u"扇区分配表无效");
            const qint64 at = (qint64(sector) + 1) * m_sectorSize;
            for (qint64 i = 0; i < m_sectorSize; i += 4)
                m_fat.push_back(u32(at + i));
        }
        // Every later chain indexes m_fat, so a table with no entries is refused here.
        if (m_fat.empty())
            Refuse(u"扇区分配表无效");
    }

    // The sectors of a chain in order; a chain that comes back on itself, or leads outside the
    // table, is refused.
    static std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table)
    {
        std::vector<quint32> sectors;
        std::vector<bool> seen;
        // The walk ends at the first marker value, and each real sector is bounds-checked before
        // it is used as the next index.
        for (quint32 sector = start; sector <= LastRegularSector; sector = table[sector]) {
            if (sector >= table.size())
                Refuse(u"扇区链无效");
            // The visited flags are allocated only once a real sector appears, so an empty chain
            // allocates nothing.
            if (seen.empty())
                seen.resize(table.size(), false);
            if (seen[sector])
                Refuse(u"扇区链循环");
            seen[sector] = true;
            sectors.push_back(sector);
        }
        return sectors;
    }

    // Sector n lies at (n + 1) * m_sectorSize, past the header. A number at or beyond m_sectors
    // would read past the file and is refused.
    std::vector<qint64> sectorOffsets(const std::vector<quint32> &sectors) const
    {
        std::vector<qint64> offsets;
        offsets.reserve(sectors.size());
        for (const quint32 sector : sectors) {
            if (sector >= m_sectors)
                Refuse(u"数据流超出文件范围");
            offsets.push_back((qint64(sector) + 1) * m_sectorSize);
        }
        return offsets;
    }

    // Where a stream of `size` bytes starting at `start` lies: in the FAT's sectors from the
    // cutoff up, else in mini sectors inside the root entry's stream.
    StreamPlace place(quint32 start, qint64 size, quint32 rootStart, qint64 rootSize) const
    {
        StreamPlace place;
        place.size = size;
        // The header's cutoff at 0x38 decides the layout: a stream at least that long lies in
        // regular sectors, and a shorter one lies in mini sectors.
        if (size >= qint64(u32(0x38))) {
            place.units = sectorOffsets(chain(start, m_fat));
            place.unitSize = m_sectorSize;
        } else if (size > 0) {
            // The mini stream is the root entry's own chain of regular sectors. The mini FAT is
            // read through the chain that starts at 0x3C.
            const std::vector<qint64> root = sectorOffsets(chain(rootStart, m_fat));
            std::vector<quint32> miniFat;
            for (const qint64 sector : sectorOffsets(chain(u32(0x3C), m_fat))) {
                for (qint64 at = sector; at < sector + m_sectorSize; at += 4)
                    miniFat.push_back(u32(at));
            }
            const qint64 miniSize = qint64(1) << MiniSectorShift;
            // Each mini sector must lie within both the root's declared size and the sectors that
            // its chain actually has.
            const qint64 miniStream = qMin(rootSize, qint64(root.size()) * m_sectorSize);
            for (const quint32 mini : chain(start, miniFat)) {
                // Mini sector m sits at byte m * 64 of the mini stream. Example with 512-byte
                // sectors: mini 9 is at byte 576, which is root[1] + 64.
                const qint64 at = qint64(mini) * miniSize;
                if (at + miniSize > miniStream)
                    Refuse(u"数据流超出文件范围");
                place.units.push_back(root[size_t(at / m_sectorSize)] + at % m_sectorSize);
                // Stops once the units cover the size, so a longer mini chain is not walked
                // further.
                if (qint64(place.units.size()) * miniSize >= size)
                    break;
            }
            place.unitSize = miniSize;
        }
        // Returns before the division below, where unitSize may still be zero.
        if (size == 0)
            return place;
        if (qint64(place.units.size()) * place.unitSize < size)
            Refuse(u"数据流不完整");
        // Drops the units past the stream's end. Example: 1,000 bytes in 512-byte sectors keep
        // (1000 + 511) / 512 = 2 units, even if the chain runs on.
        place.units.resize(size_t((size + place.unitSize - 1) / place.unitSize));
        return place;
    }

    const QByteArray &m_file;
    qint64 m_sectorSize = 512;
    qint64 m_sectors = 0;
    std::vector<quint32> m_fat;
};

} // namespace

CompoundWorkbook LocateWorkbook(const QByteArray &file)
{
    // The reader lives only for this call, and CompoundFileDamaged passes straight through to the
    // caller.
    return CompoundFile(file).workbook();
}

std::optional<StreamPlace> FindWorkbookStream(const QByteArray &file)
{
    // Damaged and encrypted documents both end as nullopt here; a caller that must tell them apart
    // uses LocateWorkbook.
    try {
        CompoundWorkbook found = LocateWorkbook(file);
        if (found.content == CompoundContent::Workbook || found.content == CompoundContent::OlderWorkbook)
            return std::move(found.place);
    } catch (const CompoundFileDamaged &) {
    }
    return std::nullopt;
}

QByteArray ReadStream(const QByteArray &file, const StreamPlace &place)
{
    QByteArray stream;
    stream.reserve(place.size);
    // Copies unitSize bytes per unit and only the remainder from the last one. Example: 1,000
    // bytes in 512-byte units copy 512, then 488. No offset is checked here, so the place must
    // come from this same file.
    for (size_t i = 0; stream.size() < place.size; ++i)
        stream.append(file.constData() + place.units[i], qMin(place.unitSize, place.size - stream.size()));
    return stream;
}

namespace {

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr int SectorSize = 512;
constexpr int MiniSectorSize = 64;
constexpr int MiniStreamCutoff = 4096;
// The header's own list has 109 slots, and the writer below adds no DIFAT sectors, so it builds
// nothing that needs more FAT sectors than that.
constexpr quint32 HeaderFatSlots = 109;

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QByteArray Le32(quint32 value)
{
    return Le16(quint16(value & 0xFFFF)) + Le16(quint16(value >> 16));
}

void Put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    bytes.replace(at, 4, Le32(value));
}

// Links count sectors from first into one chain ending in EndOfChain, and a count of 0 writes
// nothing. Example: first 3, count 2 sets table[3] = 4 and table[4] = EndOfChain.
void Chain(std::vector<quint32> &table, quint32 first, quint32 count)
{
    for (quint32 i = 0; i < count; ++i)
        table[first + i] = i + 1 == count ? EndOfChain : first + i + 1;
}

// The name length includes the terminator, so "Workbook" gives (8 + 1) * 2 = 18. Both sibling
// links are set to none.
QByteArray DirectoryEntry(const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(EntrySize, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        entry.replace(i * 2, 2, Le16(name[i].unicode()));
    entry.replace(0x40, 2, Le16(quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2)));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    Put32(entry, 0x44, FreeSector);
    Put32(entry, 0x48, FreeSector);
    Put32(entry, 0x4C, child);
    Put32(entry, 0x74, start);
    Put32(entry, 0x78, size);
    return entry;
}

// Pads with zero bytes up to a whole number of units; an array that is already aligned comes back
// unchanged.
QByteArray Padded(QByteArray bytes, int unit)
{
    if (bytes.size() % unit)
        bytes.append(unit - bytes.size() % unit, '\0');
    return bytes;
}

} // namespace

QByteArray CompoundFileHolding(const QByteArray &stream, const QString &streamName)
{
    // Matches the reader's test, which counts a stream of exactly the cutoff as regular.
    const bool mini = stream.size() < MiniStreamCutoff;
    const QByteArray data = Padded(stream, mini ? MiniSectorSize : SectorSize);
    const auto miniSectors = quint32(mini ? data.size() / MiniSectorSize : 0);
    // Each mini sector needs a four-byte mini FAT entry. Example: a 1,000-byte stream pads to
    // 1,024 bytes, which is 16 mini sectors, 64 bytes of mini FAT and so one sector.
    const auto miniFatSectors = quint32((miniSectors * 4 + SectorSize - 1) / SectorSize);
    const QByteArray container = mini ? Padded(data, SectorSize) : data;
    const auto dataSectors = quint32(container.size() / SectorSize);
    // The FAT must cover its own sectors too.
    quint32 fatSectors = 1;
    // Example: the 1,000-byte stream needs 1 + 1 + 1 + 2 = 5 entries, so one FAT sector of 128
    // entries suffices.
    while ((fatSectors + 1 + miniFatSectors + dataSectors) > fatSectors * (SectorSize / 4))
        ++fatSectors;
    if (fatSectors > HeaderFatSlots)
        return {};
    // The sector numbers follow the order in which the file is assembled below. In the example,
    // the directory is sector 1, the mini FAT sector 2 and the data sectors 3 and 4.
    const quint32 directory = fatSectors;
    const quint32 miniFat = directory + 1;
    const quint32 first = miniFat + miniFatSectors;

    std::vector<quint32> fat(fatSectors * (SectorSize / 4), FreeSector);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[i] = FatSector;
    Chain(fat, directory, 1);
    if (miniFatSectors)
        Chain(fat, miniFat, miniFatSectors);
    Chain(fat, first, dataSectors);

    QByteArray header(SectorSize, '\0');
    header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    header.replace(0x18, 2, Le16(0x003E));
    header.replace(0x1A, 2, Le16(0x0003));
    header.replace(0x1C, 2, Le16(0xFFFE));
    header.replace(0x1E, 2, Le16(9));
    header.replace(0x20, 2, Le16(MiniSectorShift));
    Put32(header, 0x2C, fatSectors);
    Put32(header, 0x30, directory);
    Put32(header, 0x38, MiniStreamCutoff);
    Put32(header, 0x3C, miniFatSectors ? miniFat : EndOfChain);
    Put32(header, 0x40, miniFatSectors);
    Put32(header, 0x44, EndOfChain);
    // The FAT sectors are numbered 0 to fatSectors - 1, so slot i names sector i.
    for (quint32 i = 0; i < HeaderFatSlots; ++i)
        Put32(header, 0x4C + i * 4, i < fatSectors ? i : FreeSector);

    QByteArray file = header;
    for (const quint32 entry : fat)
        file += Le32(entry);
    // For a small stream, the root owns the mini stream, which is the padded container starting at
    // first. Its child is entry 1, the stream itself.
    file += DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, mini ? first : EndOfChain,
                           mini ? quint32(data.size()) : 0);
    // A small stream starts at mini sector 0 and a large one at sector first. The size is the
    // unpadded length.
    file += DirectoryEntry(streamName, 2, FreeSector, mini ? 0 : first, quint32(stream.size()));
    // The two empty entries fill the single directory sector: 4 × 128 = 512 bytes.
    file += DirectoryEntry(QString(), 0, FreeSector, 0, 0);
    file += DirectoryEntry(QString(), 0, FreeSector, 0, 0);
    if (miniFatSectors) {
        std::vector<quint32> table(miniFatSectors * (SectorSize / 4), FreeSector);
        // The mini sectors form one chain from 0, matching the stream entry's start.
        Chain(table, 0, miniSectors);
        for (const quint32 entry : table)
            file += Le32(entry);
    }
    // The container comes last, so its sectors are numbered from first on, as the FAT records.
    return file + container;
}

void WriteStream(QByteArray &file, const StreamPlace &place, const QByteArray &stream)
{
    // Each replace has equal length, so the file's size and layout stay unchanged. The stream must
    // hold at least place.size bytes.
    for (qint64 done = 0, i = 0; done < place.size; ++i) {
        const qint64 chunk = qMin(place.unitSize, place.size - done);
        file.replace(place.units[size_t(i)], chunk, stream.mid(done, chunk));
        done += chunk;
    }
}

} // namespace lumora
