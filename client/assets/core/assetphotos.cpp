/*
 * Reads, checks and stores asset photos in zctp. ReadFile checks a chosen file's extension, size,
 * leading bytes, headers, pixel count and completeness, then decodes it for display. insert and
 * replace run Refusal on the bytes again before writing, so every stored picture has passed the
 * same checks without being decoded. The message builders supply the refusals' texts. Each
 * instance runs its queries on the connection it was built with.
 */
#include "assetphotos.h"

#include "photocontent.h"

#include <QFile>
#include <QFileInfo>

namespace lumora {

namespace {

const QString kJpg = QStringLiteral("jpg");
const QString kBmp = QStringLiteral("bmp");

// The first bytes every file of the type starts with: a JPEG's start-of-image marker, a
// bitmap's "BM" followed by at least its file header and the smallest info header.
bool LooksLike(const QByteArray &bytes, const QString &type)
{
    if (type == kJpg)
        return bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
    // 26 bytes: a 14-byte file header plus a 12-byte info header.
    if (type == kBmp)
        return bytes.size() >= 26 && bytes.startsWith("BM");
    return false;
}

QString MegaBytes(qint64 bytes)
{
    // For example, 15728640 bytes show as "15.0".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

AssetPhotos::AssetPhotos(QSqlDatabase db) : m_db(std::move(db)) {}

QString AssetPhotos::TypeOfFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName.trimmed()).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return kJpg;
    if (suffix == u"bmp")
        return kBmp;
    return {};
}

MessageText AssetPhotos::TooLargeMessage(const QString &fileName, qint64 size)
{
    // Integer division shows the limit as 10.
    return {QStringLiteral("提醒"),
            QStringLiteral("图片文件“") + fileName + QStringLiteral("”有") + MegaBytes(size) +
                QStringLiteral("MB，超过了") + QString::number(kMaxPhotoBytes / (1024 * 1024)) +
                QStringLiteral("MB的上限，不能保存！请缩小图片后再添加。"),
            MessageIcon::Warning};
}

MessageText AssetPhotos::NotOfTypeMessage(const QString &fileName, const QString &type)
{
    const QString kind = type == kBmp ? QStringLiteral("BMP位图") : QStringLiteral("JPEG图片");
    return {QStringLiteral("错误"),
            QStringLiteral("图片文件“") + fileName + QStringLiteral("”不是有效的") + kind +
                QStringLiteral("，无法读取！"),
            MessageIcon::Critical};
}

MessageText AssetPhotos::TooManyPixelsMessage(const QString &fileName, QSize size)
{
    // kMaxPhotoPixels / 10000 gives 20000, counted in units of ten thousand pixels.
    return {QStringLiteral("提醒"),
            QStringLiteral("图片文件“%1”有 %2×%3 像素，超过了 %4 万像素的上限，不能保存！请缩小图片后再添加。")
                .arg(fileName)
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxPhotoPixels / 10000),
            MessageIcon::Warning};
}

MessageText AssetPhotos::IncompleteMessage(const QString &fileName)
{
    return {QStringLiteral("错误"),
            QStringLiteral("图片文件“") + fileName + QStringLiteral("”不完整（文件可能只复制了一部分），无法读取！"),
            MessageIcon::Critical};
}

PhotoFileRead AssetPhotos::ReadFile(const QString &path)
{
    // As chosen: a name may begin or end with a blank.
    const QFileInfo info(path);
    PhotoFile file{info.fileName(), {}, TypeOfFile(info.fileName())};
    // An unknown extension returns an empty result: no file and no refusal, so nothing loads and
    // no message shows.
    if (file.type.isEmpty())
        return {};
    // The size on disk is checked before any read, so an oversized file is refused without being
    // loaded.
    if (info.size() > kMaxPhotoBytes)
        return {std::nullopt, TooLargeMessage(file.fileName, info.size()), {}};
    QFile input(info.filePath());
    if (!input.open(QIODevice::ReadOnly))
        return {std::nullopt,
                MessageText{QStringLiteral("错误"), QStringLiteral("无法读取图片文件“") + file.fileName + QStringLiteral("”！"),
                            MessageIcon::Critical},
                {}};
    // One byte past the limit tells a file that grew after it was measured.
    file.bytes = input.read(kMaxPhotoBytes + 1);
    // A file that grew past the limit after it was measured now has more than kMaxPhotoBytes
    // bytes, and Refusal rejects it.
    if (const std::optional<MessageText> refusal = Refusal(file))
        return {std::nullopt, refusal, {}};
    // Decoded once as the windows will show it: what cannot be shown is not stored.
    QImage shown = DecodePhotoWithin(file.bytes, file.type);
    if (shown.isNull())
        return {std::nullopt, NotOfTypeMessage(file.fileName, file.type), {}};
    return {file, std::nullopt, shown};
}

std::optional<MessageText> AssetPhotos::Refusal(const PhotoFile &file)
{
    // The order of checks is size, leading bytes, header, pixels, then completeness; a cut-short
    // file with too many pixels is therefore reported for its pixels.
    if (file.bytes.size() > kMaxPhotoBytes)
        return TooLargeMessage(file.fileName, file.bytes.size());
    if (!LooksLike(file.bytes, file.type))
        return NotOfTypeMessage(file.fileName, file.type);
    const PhotoHeader header = ReadPhotoHeader(file.bytes, file.type);
    if (!header.valid)
        return NotOfTypeMessage(file.fileName, file.type);
    // The qint64 product keeps width × height from overflowing; for example, 20000 × 12000 =
    // 240000000, which exceeds the 200000000 limit.
    if (qint64(header.size.width()) * header.size.height() > kMaxPhotoPixels)
        return TooManyPixelsMessage(file.fileName, header.size);
    if (!header.complete)
        return IncompleteMessage(file.fileName);
    return std::nullopt;
}

QString AssetPhotos::ListSelect()
{
    return QStringLiteral("SELECT id, zcbh, tpmc FROM zctp WHERE zcbh = ? ORDER BY id");
}

QList<AssetPhotoRow> AssetPhotos::list(const QString &zcbh) const
{
    // Reads photo_type as well, which ListSelect leaves out; neither query reads the picture
    // bytes.
    SqlQuery query(QStringLiteral("SELECT id, zcbh, tpmc, photo_type FROM zctp WHERE zcbh = ? ORDER BY id"),
                   m_db);
    query.bind(zcbh).exec();
    QList<AssetPhotoRow> rows;
    while (query.next())
        rows.append({query.value(0).toLongLong(), query.text(1), query.text(2), query.text(3)});
    return rows;
}

int AssetPhotos::count(const QString &zcbh) const
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zctp WHERE zcbh = ?"), {zcbh}, m_db).toInt();
}

std::optional<StoredPhoto> AssetPhotos::photo(qint64 id) const
{
    SqlQuery query(QStringLiteral("SELECT photo, photo_type FROM zctp WHERE id = ?"), m_db);
    query.bind(QVariant(id)).exec();
    if (!query.next())
        return std::nullopt;
    return StoredPhoto{query.value(0).toByteArray(), query.text(1)};
}

qint64 AssetPhotos::insert(const QString &zcbh, const QString &tpmc, const PhotoFile &file) const
{
    // Checked again even for a file that ReadFile accepted; a refusal throws before any SQL runs.
    if (const std::optional<MessageText> refusal = Refusal(file))
        throw CheckFailed(*refusal);
    SqlQuery query(QStringLiteral("INSERT INTO zctp (zcbh, tpmc, photo, photo_type) VALUES (?, ?, ?, ?)"),
                   m_db);
    query.bind(zcbh).bind(tpmc).bind(QVariant(file.bytes)).bind(file.type).exec();
    return query.lastInsertId().toLongLong();
}

void AssetPhotos::replace(qint64 id, const QString &tpmc, const std::optional<PhotoFile> &file) const
{
    // Without a file only tpmc changes, and the stored bytes and type stay.
    if (!file) {
        ExecuteOneRow(QStringLiteral("UPDATE zctp SET tpmc = ? WHERE id = ?"), {tpmc, id}, m_db);
        return;
    }
    if (const std::optional<MessageText> refusal = Refusal(*file))
        throw CheckFailed(*refusal);
    ExecuteOneRow(QStringLiteral("UPDATE zctp SET tpmc = ?, photo = ?, photo_type = ? WHERE id = ?"),
                  {tpmc, QVariant(file->bytes), file->type, id}, m_db);
}

void AssetPhotos::remove(qint64 id) const
{
    ExecuteOneRow(QStringLiteral("DELETE FROM zctp WHERE id = ?"), {id}, m_db);
}

void AssetPhotos::removeAllOf(const QString &zcbh) const
{
    // Execute, unlike remove's ExecuteOneRow, accepts any number of rows, zero included, since an
    // asset may have no photos.
    Execute(QStringLiteral("DELETE FROM zctp WHERE zcbh = ?"), {zcbh}, m_db);
}

} // namespace lumora
