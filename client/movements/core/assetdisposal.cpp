#include "assetdisposal.h"

#include "lentassets.h"

#include <QSet>

namespace lumora {

namespace {

// A text for a NOT NULL column: an empty QString may be null, which binds as NULL.
QVariant storedText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QVariant(QStringLiteral("")) : QVariant(trimmed);
}

[[noreturn]] void refuse(EntryRefusal refusal)
{
    throw EntryRefused(std::move(refusal));
}

void execBound(SqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.raw().bindValue(i, values[i]);
    query.exec();
}

} // namespace

AssetDisposal::AssetDisposal(QSqlDatabase db) : m_db(db), m_assets(db) {}

const DocSeries &AssetDisposal::Series()
{
    static const DocSeries series = *MovementDocSeries(MovementKind::Disposal);
    return series;
}

AssetDisposal::Moved AssetDisposal::move(const AssetRecord &card, const DisposalInput &input,
                                         const QString &number)
{
    Moved moved;
    moved.assetId = card.id;
    moved.archiveId = m_assets.insert(card, AssetTable::Archive);
    if (!m_record)
        m_record.emplace(
            QStringLiteral("INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, qlzcinfo_id)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            m_db);
    execBound(*m_record, {storedText(card.zcbh), input.qlrq.toString(QStringLiteral("yyyy-MM-dd")),
                          storedText(input.qlfs), storedText(input.qlr), storedText(input.pzr),
                          storedText(input.bz), number, QVariant(moved.archiveId)});
    moved.disposalId = m_record->lastInsertId().toLongLong();
    if (!m_remove)
        m_remove.emplace(QStringLiteral("DELETE FROM zcinfo WHERE id = ?"), m_db);
    execBound(*m_remove, {QVariant(card.id)});
    // The card is locked, so only a broken caller gets here; never archive without deleting.
    if (m_remove->rowsAffected() != 1)
        throw DbError(QStringLiteral("资产“%1”的资产记录删除失败，清理没有保存。").arg(card.zcbh));
    return moved;
}

void AssetDisposal::refuseLent(const QList<AssetRecord> &cards) const
{
    QList<qint64> ids;
    for (const AssetRecord &card : cards)
        ids << card.id;
    // The cards are locked, and every lend locks its asset's card first: the lends seen here
    // stay the asset's lends until the commit.
    LentAssets::Claim(ids, m_db);
    if (const std::optional<qint64> lent = LentAssets::FirstLent(ids, m_db)) {
        for (const AssetRecord &card : cards) {
            if (card.id == *lent)
                refuse({LentAssets::LentWarning(card.zcbh, card.zcmc, QStringLiteral("清理")),
                        cards.size() > 1 ? QStringLiteral("ListView1") : QString()});
        }
    }
}

AssetDisposal::Saved AssetDisposal::dispose(qint64 assetId, const DisposalInput &input,
                                            const QString &proposedNumber)
{
    const std::optional<AssetRecord> card = m_assets.readForUpdate(assetId);
    if (!card)
        refuse(DisposedAssetGone());
    refuseLent({*card});
    Saved saved;
    saved.qlId = DocID_Recheck(Series(), proposedNumber, input.qlrq, m_db);
    saved.moved << move(*card, input, saved.qlId);
    return saved;
}

void AssetDisposal::lockInNumberOrder(const QList<DisposalItem> &items) const
{
    // The server takes the rows in its number index's order, one statement per 500 numbers.
    QStringList numbers;
    for (const DisposalItem &item : items)
        numbers << item.zcbh;
    numbers.removeDuplicates();
    constexpr qsizetype kPerStatement = 500;
    for (qsizetype first = 0; first < numbers.size(); first += kPerStatement) {
        const QStringList part = numbers.mid(first, kPerStatement);
        QStringList marks(part.size(), QStringLiteral("?"));
        SqlQuery lock(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh IN (%1) ORDER BY zcbh FOR UPDATE")
                          .arg(marks.join(u',')),
                      m_db);
        for (const QString &number : part)
            lock.bind(number);
        lock.exec();
    }
}

AssetDisposal::Saved AssetDisposal::disposeBatch(const QList<DisposalItem> &items, const DisposalInput &input,
                                                 const QString &proposedNumber)
{
    lockInNumberOrder(items);
    // Each basket row names its card by number and name; a card renamed, disposed of or deleted
    // since the basket was filled refuses the batch by name.
    SqlQuery find(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ? AND zcmc = ? FOR UPDATE"), m_db);
    QList<AssetRecord> cards;
    QSet<qint64> taken;
    for (const DisposalItem &item : items) {
        execBound(find, {storedText(item.zcbh), storedText(item.zcmc)});
        std::optional<AssetRecord> card;
        if (find.next()) {
            const qint64 id = find.value(0).toLongLong();
            // A card listed twice is found once: the second row counts as gone.
            if (!taken.contains(id))
                card = m_assets.readForUpdate(id);
        }
        if (!card)
            refuse(BatchDisposedAssetGone(item.zcbh, item.zcmc));
        taken.insert(card->id);
        cards << *card;
    }
    refuseLent(cards);
    Saved saved;
    saved.qlId = DocID_Recheck(Series(), proposedNumber, input.qlrq, m_db);
    for (const AssetRecord &card : cards)
        saved.moved << move(card, input, saved.qlId);
    return saved;
}

ReportRows AssetDisposal::VoucherRows(qint64 disposalId, const QSqlDatabase &db)
{
    return ReportRowsFromQuery(
        QStringLiteral(
            "SELECT zc_ql.*, qlzcinfo.zcmc, qlzcinfo.ggxh, qlzcinfo.syqk, qlzcinfo.sybm,"
            " qlzcinfo.cfdd, qlzcinfo.bgry FROM zc_ql JOIN qlzcinfo ON qlzcinfo.id = zc_ql.qlzcinfo_id"
            " WHERE zc_ql.id = ?"),
        {QVariant(disposalId)}, db);
}

QString AssetDisposal::DisposedText()
{
    return QStringLiteral("资产清理登记成功！");
}

QString AssetDisposal::BatchDisposedText()
{
    return QStringLiteral("资产批量清理登记成功！");
}

} // namespace lumora
