// What a picture file holds, read from its headers before anything decodes it: its size in
// pixels and whether all of it is there. Every length and offset is checked against the bytes
// there. And the picture decoded no larger than a box, so a picture of a hundred megapixels
// costs a preview's memory, not its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace lumora {

struct PhotoHeader {
    bool valid = false;    // the headers are those of a picture of the type
    QSize size;            // in pixels
    bool complete = false; // the picture's data ends where it should (a JPEG's end marker)
};

// type is "jpg" or "bmp"; any other gives an invalid header.
PhotoHeader ReadPhotoHeader(const QByteArray &bytes, const QString &type);

// The box a picture is decoded into for the photo windows.
inline constexpr QSize kPhotoShownBox{2048, 2048};

// Decoded by type ("jpg" as JPEG, "bmp" as a bitmap) and scaled down in proportion to fit box
// while decoding (a JPEG is decoded at a fraction of its size); a null image when it does not
// decode.
QImage DecodePhotoWithin(const QByteArray &bytes, const QString &type, QSize box = kPhotoShownBox);

} // namespace lumora
