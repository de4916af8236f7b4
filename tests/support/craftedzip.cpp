/*
 * Builds ZIP archives byte by byte, so tests can hand in packages with chosen contents and chosen
 * declared sizes. Each entry is raw-deflated and written as a local header followed by its data. A
 * central record for the same entry is written with that local header's offset. After all entries
 * comes the end record, which holds the entry count, the central size and the central start
 * offset. XlsxParts supplies the smallest set of spreadsheet parts this builder needs to make a
 * workbook with one sheet.
 */
#include "craftedzip.h"

#include <zlib.h>

namespace lumora::test {

namespace {

// Little-endian: U16(0x1234) gives the bytes 0x34 then 0x12. Bits above 16 are dropped.
QByteArray U16(quint32 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8 & 0xFF);
}

// Low half first, so U32(0x11223344) gives 44 33 22 11.
QByteArray U32(quint32 value)
{
    return U16(value & 0xFFFF) + U16(value >> 16);
}

QByteArray U64(quint64 value)
{
    return U32(quint32(value)) + U32(quint32(value >> 32));
}

QByteArray RawDeflate(const QByteArray &data)
{
    z_stream stream{};
    // With windowBits -15, zlib writes raw deflate data with no zlib header or trailer, which is
    // what ZIP method 8 expects.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the whole output. That lets the single Z_FINISH call below end
    // the stream, and the buffer is then cut to total_out.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray ZipPackageBytes(const QList<ZipEntry> &entries)
{
    QByteArray local;
    QByteArray central;
    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray packed = RawDeflate(entry.data);
        // The CRC is taken over the uncompressed data, not over packed.
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()), uInt(entry.data.size())));
        // declaredSize, when set, is written in place of the real uncompressed size. This lets a
        // test claim a size that the data does not have.
        const quint64 size = entry.declaredSize.value_or(quint64(entry.data.size()));
        // Sizes of 0xFFFFFFFF and above switch this entry to the 64-bit form. The 32-bit size
        // field then holds 0xFFFFFFFF, and an extra field carries the real 8-byte size.
        const bool zip64 = size >= 0xFFFFFFFFu;
        const QByteArray extra = zip64 ? U16(0x0001) + U16(8) + U64(size) : QByteArray();
        // The same field run is shared by both headers. It includes the compressed size as 32 bits
        // and the name and extra lengths, and the central record places it right after its own
        // version field.
        const QByteArray common = U16(zip64 ? 45 : 20) + U16(0x0800) + U16(8) + U16(0) + U16(0x21) + U32(crc) +
                                  U32(quint32(packed.size())) + U32(zip64 ? 0xFFFFFFFFu : quint32(size)) +
                                  U16(quint32(name.size())) + U16(quint32(extra.size()));
        // The offset is taken before this entry is appended, so it points at this entry's local
        // header.
        const auto offset = quint32(local.size());
        local += U32(0x04034b50) + common + name + extra + packed;
        central += U32(0x02014b50) + U16(zip64 ? 45 : 20) + common + U16(0) + U16(0) + U16(0) + U32(0) +
                   U32(offset) + name + extra;
    }
    const auto count = quint32(entries.size());
    // The central directory's start offset is local.size(), because the central directory is
    // written straight after all the local data.
    return local + central + U32(0x06054b50) + U16(0) + U16(0) + U16(count) + U16(count) +
           U32(quint32(central.size())) + U32(quint32(local.size())) + U16(0);
}

// The package holds content types, the root relationships, a workbook with one sheet, the
// workbook's relationships and the sheet. sheetData goes into the sheet's sheetData element
// unchanged.
QList<ZipEntry> XlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings)
{
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QList<ZipEntry> parts{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>",
         {}},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>",
         {}},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" + relationships + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
         {}},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + relationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>",
         {}},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + sheetData + "</sheetData></worksheet>",
         {}},
    };
    // The workbook's relationships always name the shared strings part. The part itself is only
    // added when sharedStrings is not empty.
    if (!sharedStrings.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"),
                      "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                          sharedStrings + "</sst>",
                      {}});
    return parts;
}

} // namespace lumora::test
