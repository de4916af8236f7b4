// Picture files for the photo tests, written by QImage into a temporary folder.
#pragma once

#include "filecontent.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

namespace lumora::test {

// A small picture with some detail, so that a re-encoded copy would differ from the file.
inline QImage TestPicture(int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter painter(&image);
    painter.setPen(Qt::yellow);
    for (int x = 0; x < width; x += 6)
        painter.drawLine(x, 0, width - x, height);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, QColor(200, 40, 40, 160));
    return image;
}

// Writes the picture in format ("JPG", "BMP", "PNG") under name in folder; the file's path.
inline QString WritePicture(const QDir &folder, const QString &name, const char *format,
                            const QImage &image = TestPicture())
{
    const QString path = folder.filePath(name);
    return image.save(path, format) ? path : QString();
}

// The picture as a JPEG file's bytes.
inline QByteArray JpegBytes(const QImage &image = TestPicture())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A whole JPEG followed by zeros up to exactly size bytes (readers pass over what follows
// the end marker).
inline QString WritePaddedJpeg(const QDir &folder, const QString &name, qint64 size)
{
    QByteArray bytes = JpegBytes();
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    const QString path = folder.filePath(name);
    return WriteFileBytes(path, bytes) ? path : QString();
}

// A file of exactly size bytes that starts like a JPEG.
inline QString WriteJpegLikeFile(const QDir &folder, const QString &name, qint64 size)
{
    QByteArray bytes(size, '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(0xD8);
    bytes[2] = char(0xFF);
    const QString path = folder.filePath(name);
    return WriteFileBytes(path, bytes) ? path : QString();
}

} // namespace lumora::test
