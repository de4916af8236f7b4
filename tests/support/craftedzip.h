// Writes zip packages byte by byte for the readers' tests: each entry deflated as a real writer
// would, or declaring whatever unpacked size a case needs (a zip64 size far past the data).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lumora::test {

struct ZipEntry {
    QString name;
    QByteArray data;
    // The unpacked size the headers declare instead of the data's own.
    std::optional<quint64> declaredSize;
};

QByteArray ZipPackageBytes(const QList<ZipEntry> &entries);

// A one-sheet .xlsx: the sheet's <sheetData> content, with shared strings when given.
QList<ZipEntry> XlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings = QByteArray());

} // namespace lumora::test
