/*
 * Reads a JPEG's or bitmap's pixel size and completeness straight from its header bytes, and
 * decodes a picture scaled to fit a box. ReadPhotoHeader hands each type to its own parser, which
 * starts from an invalid header and returns it early whenever a length or offset runs past the
 * bytes.
 */
#include "photocontent.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>

namespace lumora {

namespace {

int BigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

qint64 LittleEndian(const QByteArray &bytes, qsizetype at, int length)
{
    quint64 value = 0;
    // Bytes are taken from the last down to the first, so the byte at at ends lowest: 40 01 reads
    // as 0x0140, 320.
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    if (length == 4)
        return qint32(quint32(value)); // signed: a bitmap stored top down has a negative height
    return qint64(value);
}

bool IsFrameMarker(int marker)
{
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PhotoHeader JpegHeader(const QByteArray &bytes)
{
    PhotoHeader header;
    const qsizetype n = bytes.size();
    qsizetype at = 2; // past the start-of-image marker
    while (true) {
        if (at + 2 > n || quint8(bytes[at]) != 0xFF)
            return header;
        while (at + 2 <= n && quint8(bytes[at + 1]) == 0xFF) // fill bytes before a marker
            ++at;
        if (at + 2 > n)
            return header;
        const int marker = quint8(bytes[at + 1]);
        // TEM and the restart markers carry no length, so only their two marker bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // A marker below C0, a second start of image, an end of image before any scan, or no room
        // for the length stops the walk.
        if (marker < 0xC0 || marker == 0xD8 || marker == 0xD9 || at + 4 > n)
            return header;
        const int length = BigEndian16(bytes, at + 2);
        if (length < 2 || at + 2 + length > n)
            return header;
        if (IsFrameMarker(marker)) {
            if (length < 7)
                return header;
            // A frame header holds the precision at at+4, the height at at+5 and the width at
            // at+7: FF C0 00 11 08 01 E0 02 80 gives 640 by 480.
            header.size = QSize(BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5));
        }
        at += 2 + length;
        if (marker == 0xDA)
            break; // the first scan's data follows
    }
    // A scan reached with no frame header before it leaves the size empty and the header invalid.
    header.valid = header.size.width() > 0 && header.size.height() > 0;
    // Scan data stuffs every 0xFF with a zero, so the end marker cannot appear inside it.
    header.complete = bytes.indexOf(QByteArrayView("\xFF\xD9", 2), at) >= 0;
    return header;
}

PhotoHeader BitmapHeader(const QByteArray &bytes)
{
    PhotoHeader header;
    const qsizetype n = bytes.size();
    if (n < 26 || !bytes.startsWith("BM"))
        return header;
    const qint64 dataOffset = LittleEndian(bytes, 10, 4);
    const qint64 infoSize = LittleEndian(bytes, 14, 4);
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (infoSize == 12) {
        width = LittleEndian(bytes, 18, 2);
        height = LittleEndian(bytes, 20, 2);
        bitsPerPixel = LittleEndian(bytes, 24, 2);
    } else if (infoSize >= 40 && n >= 34) {
        width = LittleEndian(bytes, 18, 4);
        height = std::llabs(LittleEndian(bytes, 22, 4));
        bitsPerPixel = LittleEndian(bytes, 28, 2);
        compression = LittleEndian(bytes, 30, 4);
    } else {
        return header;
    }
    // A side above 1 << 20 (1048576) pixels, or pixel data starting inside the headers, is
    // refused.
    if (width <= 0 || height <= 0 || width > 1 << 20 || height > 1 << 20 || dataOffset < 14 + infoSize)
        return header;
    header.valid = true;
    header.size = QSize(int(width), int(height));
    // Uncompressed rows are padded to four bytes; compressed data has no size to check here.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    header.complete = compression != 0 ? dataOffset < n : dataOffset + rowBytes * height <= n;
    return header;
}

} // namespace

PhotoHeader ReadPhotoHeader(const QByteArray &bytes, const QString &type)
{
    if (type == u"jpg")
        return bytes.startsWith(QByteArrayLiteral("\xFF\xD8")) ? JpegHeader(bytes) : PhotoHeader();
    if (type == u"bmp")
        return BitmapHeader(bytes);
    return {};
}

QImage DecodePhotoWithin(const QByteArray &bytes, const QString &type, QSize box)
{
    const char *format = type == u"jpg" ? "JPG" : type == u"bmp" ? "BMP" : nullptr;
    if (!format)
        return {};
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The type named, not the content, picks the decoder, so a bitmap's bytes passed as "jpg" do
    // not decode.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (size.width() > box.width() || size.height() > box.height())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace lumora
