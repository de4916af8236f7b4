/*
 * Builds the list of saved stock-take records joined to their assets, and undoes a record's effect
 * on its asset's quantity when records are deleted. For each record, ReverseStocktakeRecords
 * rereads the stored number and difference, checks the number against the listed label, reads the
 * asset locked, and subtracts the difference from zcsl. Any failed check throws CheckFailed and
 * stops the loop before later records.
 */
#include "stocktakerecords.h"

#include "assetrepository.h"

namespace lumora {

QString StocktakeRecordsSelect()
{
    // The inner join on zcbh leaves out records whose number no longer has an asset.
    return QStringLiteral("SELECT zcinfo.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.zcfl, zc_pd_info.zcsl, "
                          "zc_pd_info.pdsl, zc_pd_info.yksl, zc_pd_info.pdrq, zc_pd_info.pdr, zcinfo.sybm, "
                          "zcinfo.cfdd, zcinfo.sccj, zcinfo.ccrq, zcinfo.gzrq, zcinfo.dj, zcinfo.yz, "
                          "zc_pd_info.id FROM zcinfo JOIN zc_pd_info ON zcinfo.zcbh = zc_pd_info.zcbh");
}

QString StocktakeRecordsOrder()
{
    return QStringLiteral(" ORDER BY zc_pd_info.id");
}

void ReverseStocktakeRecords(const QList<RecordToDelete> &records, const QSqlDatabase &db)
{
    const AssetRepository assets(db);
    for (const RecordToDelete &record : records) {
        // The record is locked by the delete already; its stored values decide.
        SqlQuery stored(QStringLiteral("SELECT zcbh, yksl FROM zc_pd_info WHERE id = ?"), {record.id}, db);
        if (!stored.exec().next())
            throw CheckFailed(
                HintMessage(QStringLiteral("所选资产盘点记录已被删除！"), MessageIcon::Warning));
        const QString number = stored.text(0);
        const int difference = stored.integer(1);
        // A number that differs from the listed label means the record changed after the list was
        // read.
        if (number != record.label)
            throw CheckFailed(HintMessage(QStringLiteral("所选资产盘点记录已被修改，请刷新后再删除！"),
                                          MessageIcon::Warning));
        const std::optional<qint64> id = assets.idOf(number);
        const std::optional<AssetRecord> asset = id ? assets.readForUpdate(*id) : std::nullopt;
        if (!asset)
            throw CheckFailed(
                HintMessage(QStringLiteral("资产“%1”已不在资产数据中，不能删除它的盘点记录！").arg(number),
                            MessageIcon::Warning));
        // zcsl 10 with yksl -2 gives 12, and yksl 3 gives 7; zcsl 2 with yksl 5 gives -3, which is
        // refused. The sum is computed in qint64, so it cannot overflow int.
        const qint64 quantity = qint64(asset->zcsl) - difference;
        if (quantity < 0)
            throw CheckFailed(HintMessage(
                QStringLiteral("删除后资产“%1”的数量将小于0，不能删除这条盘点记录！").arg(asset->zcbh),
                MessageIcon::Warning));
        ExecuteOneRow(QStringLiteral("UPDATE zcinfo SET zcsl = ? WHERE id = ?"), {quantity, *id}, db);
    }
}

} // namespace lumora
