/*
 * Deletes the archived cards of disposal rows that are being removed, and their photos when
 * nothing else uses the number. Also builds the delete and reinstate questions and defines the
 * disposal search form's columns.
 */
#include "disposalrecords.h"

#include "assetphotos.h"
#include "disposalcard.h"

namespace lumora {

void DisposalRecords::RemoveCards(const QList<RecordToDelete> &rows, const QSqlDatabase &db)
{
    for (const RecordToDelete &row : rows) {
        // Each row is locked through DisposalCard::Lock with the 删除 action, so an unlinked
        // disposal that cannot be told apart throws and stops the whole loop.
        const DisposalOfCard disposal = DisposalCard::Lock(row.id, QStringLiteral("删除"), db);
        // A cardId of 0 means there is no card to delete, and only the photo check below runs.
        if (disposal.cardId != 0)
            ExecuteOneRow(QStringLiteral("DELETE FROM qlzcinfo WHERE id = ?"), {disposal.cardId}, db);
        // The photos follow the number: a live asset or another archived card may still own them.
        const bool kept = QueryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM zcinfo WHERE zcbh = ?) OR "
                                                    "EXISTS (SELECT 1 FROM qlzcinfo WHERE zcbh = ?)"),
                                     {disposal.zcbh, disposal.zcbh}, db)
                              .toBool();
        // The check runs after the card delete, so the card just removed no longer counts as
        // holding the number.
        if (!kept)
            AssetPhotos(db).removeAllOf(disposal.zcbh);
    }
}

QString DisposalRecords::DeleteQuestion(const QString &zcmc, const QString &qlrq)
{
    return QStringLiteral("确实要删除资产【") + zcmc + QStringLiteral("】在清理日期〖") + qlrq +
           QStringLiteral("〗的这条清理记录吗？");
}

QString DisposalRecords::ReinstateQuestion(const QString &zcbh, const QString &zcmc)
{
    return QStringLiteral("确实要恢复已清理的资产【") + zcbh + QStringLiteral("】，【") + zcmc +
           QStringLiteral("】吗？");
}

const MovementSearchForm &DisposalSearchForm()
{
    // Eleven text columns, an empty second group, and qlrq as the last group; asset fields are
    // read from qlzcinfo and disposal fields from zc_ql.
    static const MovementSearchForm form{{"zc_ql.zcbh", "qlzcinfo.zcmc", "qlzcinfo.ggxh", "qlzcinfo.syqk",
                                          "qlzcinfo.sybm", "qlzcinfo.cfdd", "qlzcinfo.bgry", "zc_ql.qlfs",
                                          "zc_ql.qlr", "zc_ql.pzr", "zc_ql.bz"},
                                         {},
                                         {"zc_ql.qlrq"}};
    return form;
}

} // namespace lumora
