/*
 * Decides whether an asset may be deleted, then deletes it along with its zc_fssb rows and its
 * photos. Refusal runs Check without locks, for the question shown before deleting. Delete locks
 * the zcinfo row FOR UPDATE, calls LentAssets::Claim and reruns Check with shared locks, and only
 * then deletes. Both paths therefore refuse for the same reasons.
 */
#include "assetdeletion.h"

#include "assetphotos.h"
#include "db.h"
#include "lentassets.h"

namespace lumora::AssetDeletion {

namespace {

MessageText HistoryText(const QString &zcbh, const QString &zcmc)
{
    return {QStringLiteral("提醒"),
            QStringLiteral("该资产(编号：“") + zcbh + QStringLiteral("”，名称：“") + zcmc +
                QStringLiteral("”)有调拨、归还或维修记录，不能被删除！\n\n不再使用的资产请通过“资产清理”处理。"),
            MessageIcon::Warning};
}

// Under the row lock the checks read what is committed now and keep a lend or a movement
// from being written for the number until the delete commits.
std::optional<MessageText> Check(const QString &zcbh, const QString &zcmc, bool locking)
{
    const QString lock = locking ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    // A row in zc_jc wins: the lend warning comes before any history table is read.
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE zcbh = ?") + lock, {zcbh}).toInt() > 0)
        return LentAssets::LentWarning(zcbh, zcmc, QStringLiteral("删除"));
    // The first history table with a row ends the search; all three give the same text.
    for (const char *table : {"zc_gh", "zc_db", "zc_wx"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zcbh = ?").arg(QLatin1String(table));
        if (QueryValue(sql + lock, {zcbh}).toInt() > 0)
            return HistoryText(zcbh, zcmc);
    }
    return std::nullopt;
}

} // namespace

std::optional<MessageText> Refusal(const QString &zcbh, const QString &zcmc)
{
    return Check(zcbh, zcmc, false);
}

QString Question(const QString &zcbh, const QString &zcmc)
{
    return QStringLiteral("确实要删除资产【") + zcmc + QStringLiteral("】(编号：") + zcbh +
           QStringLiteral(")吗？其附属资产设备和图片将一并删除。");
}

void Delete(qint64 id)
{
    SqlQuery row(QStringLiteral("SELECT zcbh, zcmc FROM zcinfo WHERE id = ? FOR UPDATE"), {id});
    row.exec();
    // No row means another connection deleted the asset after it was listed.
    if (!row.next())
        throw CheckFailed(QStringLiteral("提示"), QStringLiteral("该资产已不存在，可能已被其他工作站删除！"),
                          MessageIcon::Warning);
    const QString zcbh = row.text(0);
    LentAssets::Claim({id});
    if (const std::optional<MessageText> refusal = Check(zcbh, row.text(1), true))
        throw CheckFailed(*refusal);
    // The rows that hang off the asset are keyed by its number and deleted before the asset row,
    // which is keyed by id; all of it runs inside the caller's transaction.
    Execute(QStringLiteral("DELETE FROM zc_fssb WHERE fzcbh = ?"), {zcbh});
    AssetPhotos().removeAllOf(zcbh);
    ExecuteOneRow(QStringLiteral("DELETE FROM zcinfo WHERE id = ?"), {id});
}

} // namespace lumora::AssetDeletion
