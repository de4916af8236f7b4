#include "compoundfile.h"

#include <QString>

namespace lumora {

namespace {

constexpr quint32 LastRegularSector = 0xFFFFFFF9; // above: end of chain, free, FAT, DIFAT

quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return LittleEndian16(bytes.constData() + at);
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return LittleEndian32(bytes.constData() + at);
}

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
                if (type == 5) {
                    root = StreamPlace{sectorOffsets(chain(start, m_fat)), m_sectorSize, size};
                } else if (type == 2 && (name == u"Workbook" || (name == u"Book" && !book))) {
                    // BIFF8 names it Workbook, older versions Book.
                    book = StreamPlace{{}, 0, size};
                    m_bookStart = start;
                }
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

} // namespace

std::optional<StreamPlace> FindWorkbookStream(const QByteArray &file)
{
    return CompoundFile(file).workbook();
}

QByteArray ReadStream(const QByteArray &file, const StreamPlace &place)
{
    QByteArray stream;
    stream.reserve(place.size);
    for (size_t i = 0; stream.size() < place.size; ++i)
        stream.append(file.constData() + place.units[i], qMin(place.unitSize, place.size - stream.size()));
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

} // namespace lumora
