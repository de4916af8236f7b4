/*
 * Locks one disposal row and finds its archived card, either through its qlzcinfo_id link or, for
 * an unlinked row, by asset number when that is unambiguous. Every other case throws CheckFailed
 * with one of the two messages built here.
 */
#include "disposalcard.h"

namespace lumora {

MessageText DisposalCard::GoneMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("该资产清理记录已不存在，可能已被其他用户删除或恢复！"),
            MessageIcon::Information};
}

MessageText DisposalCard::UntoldMessage(const QString &zcbh, const QString &action)
{
    return {QStringLiteral("提示"),
            QStringLiteral(
                "资产编号【%1】有多条清理记录或多张已清理的资产卡片，无法确定这条清理记录对应的资产卡片，"
                "不能%2！")
                .arg(zcbh, action),
            MessageIcon::Warning};
}

DisposalOfCard DisposalCard::Lock(qint64 disposalId, const QString &action, const QSqlDatabase &db)
{
    SqlQuery disposal(QStringLiteral("SELECT zcbh, ql_id, qlzcinfo_id FROM zc_ql WHERE id = ? FOR UPDATE"),
                      {disposalId}, db);
    disposal.exec();
    // A disposal row that is no longer there refuses with GoneMessage.
    if (!disposal.next())
        throw CheckFailed(GoneMessage());
    DisposalOfCard found;
    found.disposalId = disposalId;
    found.zcbh = disposal.text(0);
    found.ql_id = disposal.text(1);
    // A linked row relies on its link: the card is locked by that id and its id is taken from the
    // query's value.
    if (!disposal.value(2).isNull()) {
        found.cardId = QueryValue(QStringLiteral("SELECT id FROM qlzcinfo WHERE id = ? FOR UPDATE"),
                                  {disposal.value(2)}, db)
                           .toLongLong();
        return found;
    }
    // Recorded before the link: the number tells the card only when nothing else shares it.
    const int disposals =
        QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_ql WHERE zcbh = ?"), {found.zcbh}, db).toInt();
    SqlQuery cards(QStringLiteral("SELECT id FROM qlzcinfo WHERE zcbh = ? FOR UPDATE"), {found.zcbh}, db);
    cards.exec();
    QList<qint64> ids;
    while (cards.next())
        ids << cards.value(0).toLongLong();
    // Both counts must be exactly one, so two zc_ql rows for the number, or one row with no
    // archived card or with two, refuse with UntoldMessage naming the action.
    if (disposals != 1 || ids.size() != 1)
        throw CheckFailed(UntoldMessage(found.zcbh, action));
    found.cardId = ids.first();
    return found;
}

} // namespace lumora
