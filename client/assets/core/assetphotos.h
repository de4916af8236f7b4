// The photos of an asset (`zctp`, several rows per asset number): the list without the pictures,
// one picture by `id` for the row shown, and the writes. A picture is stored as the file's own
// bytes, its type ("jpg" or "bmp") taken from the file's extension. Every failure throws DbError
// (CheckFailed for a file that may not be stored); no call opens a transaction of its own.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace lumora {

// A picture file read for storing: its bytes unchanged and the type they are decoded by.
struct PhotoFile {
    QString fileName; // the name shown in messages (no folder)
    QByteArray bytes;
    QString type; // "jpg" or "bmp"
};

// What choosing a file gave: a picture, a refusal to show, or neither (a file of another kind,
// which loads nothing).
struct PhotoFileRead {
    std::optional<PhotoFile> file;
    std::optional<MessageText> refusal;
    QImage shown; // the file's picture as the windows show it (scaled down when large)
};

// A row of the list; the picture itself is read by id when the row is shown.
struct AssetPhotoRow {
    qint64 id = 0;
    QString zcbh;
    QString tpmc;
    QString photo_type;
};

struct StoredPhoto {
    QByteArray photo;
    QString photo_type;
};

class AssetPhotos {
public:
    // The largest picture stored: well under the server's max_allowed_packet (64 MB on the hub,
    // 16 MB by default), so a picture never meets the driver's packet error.
    static constexpr qint64 kMaxPhotoBytes = 10 * 1024 * 1024;
    // The most pixels a stored picture may have: a camera's 108 megapixels pass; a file whose
    // headers claim more is refused before anything decodes it.
    static constexpr qint64 kMaxPhotoPixels = 200'000'000;

    explicit AssetPhotos(QSqlDatabase db = Db::database());

    // The type stored for a file, from its extension in any letter case: "jpg" for .jpg and .jpeg,
    // "bmp" for .bmp; empty for any other.
    static QString TypeOfFile(const QString &fileName);
    // Reads the chosen file, by its path as chosen: refused when larger than kMaxPhotoBytes
    // (before it is read), when it cannot be read, when its content is not a whole picture of the
    // type its name gives, when it has more than kMaxPhotoPixels, or when it does not decode
    // (decoded scaled down, as the windows show it).
    static PhotoFileRead ReadFile(const QString &path);
    // The refusal of a picture about to be written, or nullopt: its size, type, headers, pixels
    // and whether it is whole, without decoding it.
    static std::optional<MessageText> Refusal(const PhotoFile &file);
    static MessageText TooLargeMessage(const QString &fileName, qint64 size);
    static MessageText TooManyPixelsMessage(const QString &fileName, QSize size);
    // A picture whose data stops before its end (a file copied in part).
    static MessageText IncompleteMessage(const QString &fileName);
    // A file whose content is not a picture of its type (also when it cannot be decoded).
    static MessageText NotOfTypeMessage(const QString &fileName, const QString &type);

    // The columns the list shows, for a list model: `id`, `zcbh`, `tpmc` of one asset, bound to
    // its number, in the order they were added.
    static QString ListSelect();
    QList<AssetPhotoRow> list(const QString &zcbh) const;
    int count(const QString &zcbh) const;
    // The picture of one row; nullopt when the row is gone.
    std::optional<StoredPhoto> photo(qint64 id) const;

    // Throws CheckFailed when the file may not be stored. Returns the new row's id.
    qint64 insert(const QString &zcbh, const QString &tpmc, const PhotoFile &file) const;
    // The description, and the picture and its type when a file is given; without one the stored
    // bytes and type stay as they are. A row that is gone throws DbError.
    void replace(qint64 id, const QString &tpmc, const std::optional<PhotoFile> &file) const;
    // A row that is gone throws DbError.
    void remove(qint64 id) const;
    // Every photo kept under the number (the asset's deletion).
    void removeAllOf(const QString &zcbh) const;

private:
    QSqlDatabase m_db;
};

} // namespace lumora
