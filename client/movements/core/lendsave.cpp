/*
 * Writes lends to zc_jc inside the caller's transaction. Each save locks the asset's register row,
 * claims the asset through LentAssets, checks the typed quantity against what is outstanding,
 * rechecks the proposed number and only then inserts or updates. Refusals are thrown through
 * refuse before any row is written. The insert and the outstanding sum are prepared once per
 * LendSave and rebound on each call, so one object serves a whole batch.
 */
#include "lendsave.h"

#include "assetlocks.h"
#include "lentassets.h"

#include <QSqlRecord>

namespace lumora {

namespace {

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// A text for a NOT NULL column: an empty QString may be null, which binds as NULL.
QVariant notNullText(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Marked noreturn, so the code after each refuse call never runs.
[[noreturn]] void refuse(EntryRefusal refusal)
{
    throw EntryRefused(std::move(refusal));
}

} // namespace

LendSave::LendSave(QSqlDatabase db) : m_db(db), m_assets(db) {}

const DocSeries &LendSave::Series()
{
    // Lend always maps to a series in MovementDocSeries, so the optional is never empty here. The
    // copy is made on the first call.
    static const DocSeries series = *MovementDocSeries(MovementKind::Lend);
    return series;
}

qint64 LendSave::outstanding(const QString &zcbh, bool locking) const
{
    // Under the asset's lock (locking) no other lend of it can commit, and the transaction's
    // first plain read comes after that lock, so this read sees every lend committed before. A
    // locking read here would also lock the index gap beside the asset's lends and hold up
    // lends of unrelated assets.
    (void)locking;
    // The sum is prepared on the first call and rebound for each asset. COALESCE turns an asset
    // with no lends into 0 rather than NULL.
    std::optional<SqlQuery> &sum = m_outstanding;
    if (!sum)
        sum.emplace(QStringLiteral("SELECT COALESCE(SUM(jysl), 0) FROM zc_jc WHERE zcbh = ?"), m_db);
    sum->raw().bindValue(0, zcbh);
    sum->exec();
    return sum->next() ? sum->value(0).toLongLong() : 0;
}

QHash<QString, qint64> LendSave::lockAssets(const QList<LendItem> &items) const
{
    // The numbers go in the list's order, duplicates included. checkItem takes each item's id from
    // the returned hash by number.
    QStringList numbers;
    for (const LendItem &item : items)
        numbers << item.zcbh;
    return LockAssetsByNumber(numbers, m_db);
}

qint64 LendSave::insert(const QString &zcbh, const LendInput &input, const QVariant &nhrq,
                        const QString &number)
{
    if (!m_insert)
        m_insert.emplace(
            QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            m_db);
    // The values follow the column list's order. jysl falls back to 0 when its text is empty, and
    // nhrq is bound as given, so the caller decides between NULL and empty text.
    const QVariantList values = {
        notNullText(zcbh.trimmed()),      dayText(input.jcrq),
        notNullText(input.jcr.trimmed()), notNullText(input.jybm.trimmed()),
        notNullText(input.jyr.trimmed()), QVariant(TypedQuantity(input.jysl).value_or(0)),
        notNullText(input.pzr.trimmed()), nhrq,
        notNullText(input.bz.trimmed()),  number};
    for (int i = 0; i < values.size(); ++i)
        m_insert->raw().bindValue(i, values[i]);
    m_insert->exec();
    return m_insert->lastInsertId().toLongLong();
}

LendSave::Saved LendSave::lend(qint64 assetId, const LendInput &input, const QString &proposedNumber)
{
    // The locking read comes first, so a second lend of the same asset waits here until this
    // transaction ends.
    const std::optional<AssetRecord> asset = m_assets.readForUpdate(assetId);
    if (!asset)
        refuse(LentAssetGone());
    LentAssets::Claim({asset->id}, m_db);
    const qint64 quantity = TypedQuantity(input.jysl).value_or(0);
    if (auto refusal = NewLendQuantityRefusal(quantity, outstanding(asset->zcbh, true), asset->zcsl))
        refuse(*refusal);
    Saved saved;
    // The number is rechecked only after the quantity check passes, and the row carries whatever
    // number comes back.
    saved.jcId = DocID_Recheck(Series(), proposedNumber, input.jcrq, m_db);
    // A null QString variant binds as NULL, so a lend without a planned return date keeps nhrq
    // NULL.
    const QVariant nhrq =
        input.nhrq.isValid() ? QVariant(dayText(input.nhrq)) : QVariant(QMetaType::fromType<QString>());
    saved.ids << insert(asset->zcbh, input, nhrq, saved.jcId);
    return saved;
}

void LendSave::modify(qint64 lendId, const LendInput &input)
{
    // The lend by its key, then its asset: both locking reads, so that the outstanding quantity
    // read afterwards is read as committed now.
    SqlQuery lendRow(QStringLiteral("SELECT zcbh, jysl FROM zc_jc WHERE id = ? FOR UPDATE"), {lendId}, m_db);
    lendRow.exec();
    if (!lendRow.next())
        refuse(ModifiedLendGone());
    const std::optional<qint64> assetId = m_assets.idOf(lendRow.text(0), true);
    const qint64 stored = lendRow.value(1).toLongLong();
    const qint64 quantity = TypedQuantity(input.jysl).value_or(0);
    // The quantity check runs only when the quantity changes. With stored 3 and typed "3", the
    // asset is not read, Claim is not called, and only the update runs.
    if (stored != quantity) {
        const std::optional<AssetRecord> asset = assetId ? m_assets.readForUpdate(*assetId) : std::nullopt;
        if (!asset)
            refuse(LentAssetGone());
        LentAssets::Claim({asset->id}, m_db);
        if (auto refusal =
                ModifiedLendQuantityRefusal(stored, quantity, outstanding(asset->zcbh, true), asset->zcsl))
            refuse(*refusal);
    }
    // Unlike lend, an invalid nhrq is written here as empty text, not NULL.
    ExecuteOneRow(
        QStringLiteral("UPDATE zc_jc SET jcrq = ?, jcr = ?, jybm = ?, jyr = ?, jysl = ?, pzr = ?, nhrq = ?,"
                       " bz = ? WHERE id = ?"),
        {dayText(input.jcrq), notNullText(input.jcr.trimmed()), notNullText(input.jybm.trimmed()),
         notNullText(input.jyr.trimmed()), QVariant(quantity), notNullText(input.pzr.trimmed()),
         notNullText(input.nhrq.isValid() ? dayText(input.nhrq) : QString()), notNullText(input.bz.trimmed()),
         QVariant(lendId)},
        m_db);
}

std::optional<EntryRefusal> LendSave::checkItem(const LendItem &item, qint64 quantity,
                                                const QHash<QString, qint64> *locked) const
{
    std::optional<qint64> id;
    // In the batch, the id comes from the lock's result. An item missing from it is looked up by
    // number, with a lock only when the batch is locking.
    if (locked && locked->contains(item.zcbh))
        id = locked->value(item.zcbh);
    else
        id = m_assets.idOf(item.zcbh, locked != nullptr);
    const std::optional<AssetRecord> asset =
        !id ? std::nullopt : (locked ? m_assets.readForUpdate(*id) : m_assets.read(*id));
    if (!asset)
        return BatchAssetGone(item.zcbh, item.zcmc);
    // Outstanding is read after the asset row, so the quantity check sees the lends committed by
    // then.
    return BatchLendQuantityRefusal(quantity, outstanding(asset->zcbh, locked != nullptr), asset->zcsl,
                                    item.zcbh, item.zcmc);
}

std::optional<EntryRefusal> LendSave::checkBatch(const QList<LendItem> &items, const LendInput &input) const
{
    // Runs without locks, before the user's confirmation. The first refused item ends the loop and
    // is returned.
    const qint64 quantity = TypedQuantity(input.jysl).value_or(0);
    for (const LendItem &item : items) {
        if (auto refusal = checkItem(item, quantity, nullptr))
            return refusal;
    }
    return std::nullopt;
}

LendSave::Saved LendSave::lendBatch(const QList<LendItem> &items, const LendInput &input,
                                    const QString &proposedNumber)
{
    // Every asset locked first; the checks then run in the list's order with the list's messages.
    const QHash<QString, qint64> locked = lockAssets(items);
    LentAssets::Claim(locked.values(), m_db);
    const qint64 quantity = TypedQuantity(input.jysl).value_or(0);
    // Any refused item throws before the number is rechecked, so no row of the batch is inserted.
    for (const LendItem &item : items) {
        if (auto refusal = checkItem(item, quantity, &locked))
            refuse(*refusal);
    }
    Saved saved;
    saved.jcId = DocID_Recheck(Series(), proposedNumber, input.jcrq, m_db);
    // The batch writes empty text, not NULL, when no planned return date is given. Every item's
    // row shares this value and saved.jcId.
    const QVariant nhrq = notNullText(input.nhrq.isValid() ? dayText(input.nhrq) : QString());
    for (const LendItem &item : items)
        saved.ids << insert(item.zcbh, input, nhrq, saved.jcId);
    return saved;
}

std::optional<QVariantHash> LendSave::ReadLend(qint64 lendId, const QSqlDatabase &db)
{
    return ReadRecordValues(
        QStringLiteral(
            "SELECT zc_jc.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk, zcinfo.zcsl"
            " FROM zc_jc LEFT JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh WHERE zc_jc.id = ?"),
        {QVariant(lendId)}, db);
}

ReportRows LendSave::VoucherRows(qint64 lendId, const QSqlDatabase &db)
{
    // This is a plain JOIN, so a lend whose asset is no longer in zcinfo yields no row.
    return ReportRowsFromQuery(
        QStringLiteral("SELECT zc_jc.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk"
                       " FROM zc_jc JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh WHERE zc_jc.id = ?"),
        {QVariant(lendId)}, db);
}

QString LendSave::LentText()
{
    return QStringLiteral("资产借出记录登记成功！");
}

QString LendSave::ModifiedText()
{
    return QStringLiteral("该资产借出记录修改成功！");
}

QString LendSave::BatchLentText()
{
    return QStringLiteral("资产批量借出登记成功！");
}

} // namespace lumora
