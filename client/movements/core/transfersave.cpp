/*
 * Writes transfers inside a transaction the caller opens. transfer and transferBatch lock the
 * asset rows and refuse when the stored department, location or custodian differs from what was
 * shown. They then recheck the document number, write zc_db rows and move each asset through
 * moveAsset. modify rewrites an existing zc_db row and moves its asset again. The insert and
 * update statements are prepared on first use and kept in members, so one TransferSave object
 * reuses them across calls. Refusals leave as EntryRefused exceptions.
 */
#include "transfersave.h"

#include "assetlocks.h"
#include "assetrepository.h"


namespace lumora {

namespace {

// A text for a NOT NULL column: an empty QString may be null, which binds as NULL.
QVariant notNullText(const QString &text)
{
    // Example: a default-constructed QString becomes "" instead of NULL; non-null text passes
    // unchanged.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant trimmed(const QString &text)
{
    // Trims first, so "  " and a null string both become "".
    return notNullText(text.trimmed());
}

QString dayText(const QDate &date)
{
    // An invalid date gives empty text.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

[[noreturn]] void refuse(EntryRefusal refusal)
{
    // Marked noreturn, so the checks that call it need no return after the call.
    throw EntryRefused(std::move(refusal));
}

TransferPlace placeOf(const AssetRecord &asset)
{
    // The register's sybm, cfdd and bgry become the place's department, location and custodian,
    // trimmed as PlaceOf trims the shown side.
    return {asset.sybm.trimmed(), asset.cfdd.trimmed(), asset.bgry.trimmed()};
}

// The LEFT JOIN keeps a transfer whose asset is gone, with null name, model and usage.
const QString kVoucherSelect = QStringLiteral(
    "SELECT zc_db.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.syqk FROM zc_db LEFT JOIN zcinfo ON zc_db.zcbh = "
    "zcinfo.zcbh WHERE zc_db.id = ?");

} // namespace

TransferSave::TransferSave(QSqlDatabase db) : m_db(db) {}

const DocSeries &TransferSave::Series()
{
    // Looked up once on the first call; later calls return the cached copy.
    static const DocSeries series = *MovementDocSeries(MovementKind::Transfer);
    return series;
}

qint64 TransferSave::insert(const TransferItem &asset, const TransferInput &input, const QString &number)
{
    // Prepared once per object and reused for every later insert.
    if (!m_insert)
        m_insert.emplace(
            QStringLiteral("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, "
                           "dbr, pzr, bz, db_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            m_db);
    // The twelve values follow the column list: asset number, day, old place, new place
    // interleaved, people, remark, then number as db_id. New values and people are trimmed here;
    // the old place is bound as the item holds it.
    const QVariantList values = {notNullText(asset.zcbh),  dayText(input.dbrq),      notNullText(asset.dcbm),
                                 trimmed(input.drbm),      notNullText(asset.ycfdd), trimmed(input.xcfdd),
                                 notNullText(asset.ybgry), trimmed(input.xbgry),     trimmed(input.dbr),
                                 trimmed(input.pzr),       trimmed(input.bz),        number};
    for (int i = 0; i < values.size(); ++i)
        m_insert->raw().bindValue(i, values[i]);
    m_insert->exec();
    // The new zc_db row's id, collected by callers into Saved::ids.
    return m_insert->lastInsertId().toLongLong();
}

bool TransferSave::moveAsset(const QString &where, const QVariantList &keys, const TransferInput &input)
{
    // The cached update is rebuilt only when where differs from the clause it was built with.
    if (!m_move || m_moveWhere != where) {
        m_move.emplace(QStringLiteral("UPDATE zcinfo SET sybm = ?, cfdd = ?, bgry = ? WHERE ") + where, m_db);
        m_moveWhere = where;
    }
    // The three new values come first to match the SET placeholders; keys then fill where's
    // placeholders.
    const QVariantList values =
        QVariantList{trimmed(input.drbm), trimmed(input.xcfdd), trimmed(input.xbgry)} + keys;
    for (int i = 0; i < values.size(); ++i)
        m_move->raw().bindValue(i, values[i]);
    m_move->exec();
    // Any count other than one changed row is failure, and every caller refuses on it.
    return m_move->rowsAffected() == 1;
}

TransferSave::Saved TransferSave::transfer(qint64 assetId, const TransferItem &asset,
                                           const TransferInput &input, const QString &proposedNumber)
{
    // The asset first, then the number, as every movement takes them: the record says where the
    // asset was when it moved, not what the window showed when it opened.
    const std::optional<AssetRecord> stored = AssetRepository(m_db).readForUpdate(assetId);
    // A vanished asset is refused before anything is written.
    if (!stored)
        refuse(TransferredAssetGone(asset.zcbh.trimmed()));
    const TransferPlace now = placeOf(*stored);
    // This locked read decides. PlaceNow's earlier unlocked read is only for the window's
    // question, and the asset can still move in between.
    if (PlaceOf(asset) != now)
        refuse(TransferPlaceChanged(stored->zcbh, now));
    Saved saved;
    // The number is taken only after the asset is locked and checked.
    saved.dbId = DocID_Recheck(Series(), proposedNumber, input.dbrq, m_db);
    // The record keeps the window's zcmc but takes the stored number and place.
    TransferItem item = asset;
    item.zcbh = stored->zcbh.trimmed();
    item.dcbm = now.dcbm;
    item.ycfdd = now.ycfdd;
    item.ybgry = now.ybgry;
    saved.ids << insert(item, input, saved.dbId);
    // Matched by register id, so an asset renamed meanwhile still moves.
    if (!moveAsset(QStringLiteral("id = ?"), {assetId}, input))
        refuse(TransferredAssetGone(item.zcbh));
    return saved;
}

std::optional<TransferPlace> TransferSave::PlaceNow(qint64 assetId, const QSqlDatabase &db)
{
    const std::optional<AssetRecord> stored = AssetRepository(db).read(assetId);
    if (!stored)
        return std::nullopt;
    return placeOf(*stored);
}

qint64 TransferSave::modify(qint64 transferId, const TransferInput &input)
{
    // FOR UPDATE locks the transfer row; an invalid QVariant means no row had that id.
    const QVariant number =
        QueryValue(QStringLiteral("SELECT zcbh FROM zc_db WHERE id = ? FOR UPDATE"), {transferId}, m_db);
    if (!number.isValid())
        refuse(ModifiedTransferGone());
    // The asset is found by the number the transfer stored.
    const std::optional<qint64> assetId = AssetRepository(m_db).idOf(number.toString(), true);
    if (!assetId)
        refuse(TransferredAssetGone(number.toString()));
    // The stored zcbh, the old place columns dcbm, ycfdd and ybgry, and db_id stay as saved.
    ExecuteOneRow(
        QStringLiteral("UPDATE zc_db SET dbrq = ?, drbm = ?, xcfdd = ?, xbgry = ?, dbr = ?, pzr = ?, "
                       "bz = ? WHERE id = ?"),
        {dayText(input.dbrq), trimmed(input.drbm), trimmed(input.xcfdd), trimmed(input.xbgry),
         trimmed(input.dbr), trimmed(input.pzr), trimmed(input.bz), QVariant(transferId)},
        m_db);
    // The asset is set to these new values even if later transfers moved it since.
    if (!moveAsset(QStringLiteral("id = ?"), {*assetId}, input))
        refuse(TransferredAssetGone(number.toString()));
    return *assetId;
}

TransferSave::Saved TransferSave::transferBatch(const QList<TransferItem> &items, const TransferInput &input,
                                                const QString &proposedNumber)
{
    QStringList numbers;
    for (const TransferItem &item : items)
        numbers << item.zcbh;
    // Every asset is locked by number before any is read or written; a number absent from the
    // result counts as gone. Example: items A and B, with B deleted meanwhile: locked lacks B, so
    // the batch is refused naming B and nothing is written.
    const QHash<QString, qint64> locked = LockAssetsByNumber(numbers, m_db);
    // Each asset where it is now (locked): one moved by another workstation since the basket
    // was filled is not transferred from where the basket says.
    const AssetRepository assets(m_db);
    QList<TransferItem> moving;
    for (const TransferItem &item : items) {
        const std::optional<AssetRecord> stored =
            locked.contains(item.zcbh) ? assets.readForUpdate(locked.value(item.zcbh)) : std::nullopt;
        if (!stored)
            refuse(BatchTransferAssetChanged(item.zcbh, item.zcmc));
        const TransferPlace now = placeOf(*stored);
        if (PlaceOf(item) != now)
            refuse(BatchTransferPlaceChanged(item.zcbh, item.zcmc, now));
        // The basket's name is kept for the update's match; the place is the stored one.
        moving << TransferItem{item.zcbh, item.zcmc, now.dcbm, now.ycfdd, now.ybgry};
    }
    Saved saved;
    // One number is taken for the whole batch, after every item has passed.
    saved.dbId = DocID_Recheck(Series(), proposedNumber, input.dbrq, m_db);
    // Each item is inserted, then its asset moved. A failed move throws part-way, inside the
    // caller's transaction.
    for (const TransferItem &item : std::as_const(moving)) {
        saved.ids << insert(item, input, saved.dbId);
        // Matched by the name the basket listed too: an asset renamed meanwhile is not the one
        // the operator chose.
        if (!moveAsset(QStringLiteral("zcbh = ? AND zcmc = ?"),
                       {notNullText(item.zcbh), notNullText(item.zcmc)}, input))
            refuse(BatchTransferAssetChanged(item.zcbh, item.zcmc));
    }
    return saved;
}

std::optional<QVariantHash> TransferSave::ReadTransfer(qint64 transferId, const QSqlDatabase &db)
{
    // ReadTransfer and VoucherRows use the same query, so the form and the voucher read the same
    // columns.
    return ReadRecordValues(kVoucherSelect, {QVariant(transferId)}, db);
}

ReportRows TransferSave::VoucherRows(qint64 transferId, const QSqlDatabase &db)
{
    return ReportRowsFromQuery(kVoucherSelect, {QVariant(transferId)}, db);
}

QString TransferSave::TransferredText()
{
    return QStringLiteral("资产调拨登记成功！");
}

QString TransferSave::ModifiedText()
{
    return QStringLiteral("资产调拨记录修改成功！");
}

QString TransferSave::BatchTransferredText()
{
    return QStringLiteral("资产批量调拨登记成功！");
}

QString TransferSave::DeleteQuestion(const QString &zcmc, const QString &dbrq)
{
    // The asset name and the transfer date are inserted as given.
    return QStringLiteral("确实要删除资产【") + zcmc + QStringLiteral("】在调拨日期〖") + dbrq +
           QStringLiteral("〗的这条调拨记录吗？");
}

MessageText TransferSave::TransferGone(const QString &zcbh)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("资产“") + zcbh + QStringLiteral("”的这条调拨记录已经不存在（已被删除）！"),
            MessageIcon::Warning};
}

} // namespace lumora
