// The workbook stream of a binary .xls: where it lies in the compound document (the FAT chains of
// 512- or 4,096-byte sectors, or 64-byte mini sectors inside the root entry's stream for a stream
// below the cutoff), read out whole or written back in place. Every shift, count, chain and entry
// the file declares is checked against the file itself before it is followed.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace lumora {

// The little-endian fields of the binary formats; the caller has checked the bounds.
inline quint16 LittleEndian16(const char *at)
{
    return quint16(uchar(at[0]) | uchar(at[1]) << 8);
}

inline quint32 LittleEndian32(const char *at)
{
    return quint32(LittleEndian16(at)) | quint32(LittleEndian16(at + 2)) << 16;
}

// Where one stream lies in the file: the file offset of each of its sectors (or mini sectors) in
// order; every unit lies wholly inside the file, and no unit twice.
struct StreamPlace {
    std::vector<qint64> units;
    qint64 unitSize = 0;
    qint64 size = 0;
};

// What the document holds for a spreadsheet reader.
enum class CompoundContent {
    Workbook,         // "Workbook": Excel 97 and later
    OlderWorkbook,    // only "Book": Excel 5.0/95
    EncryptedPackage, // "EncryptedPackage": an .xlsx saved with a password
    Nothing,
};

struct CompoundWorkbook {
    CompoundContent content = CompoundContent::Nothing;
    StreamPlace place; // of the workbook stream, for the two workbook kinds
};

// The document's header, tables or chains do not hold together; reason says how, in the
// operator's words.
struct CompoundFileDamaged {
    QString reason;
};

// Stream names are compared without case. Throws CompoundFileDamaged.
CompoundWorkbook LocateWorkbook(const QByteArray &file);

// The "Workbook" stream (BIFF8), else the "Book" stream of older workbooks; nullopt when the
// document is damaged or holds neither.
std::optional<StreamPlace> FindWorkbookStream(const QByteArray &file);

QByteArray ReadStream(const QByteArray &file, const StreamPlace &place);
// A plain compound document of 512-byte sectors holding the one stream (in the mini stream below
// 4,096 bytes); empty when its FAT would not fit the header's list (a stream of about 7 MB).
QByteArray CompoundFileHolding(const QByteArray &stream, const QString &streamName = QStringLiteral("Workbook"));
// Overwrites the stream's bytes; stream holds place.size bytes.
void WriteStream(QByteArray &file, const StreamPlace &place, const QByteArray &stream);

} // namespace lumora
