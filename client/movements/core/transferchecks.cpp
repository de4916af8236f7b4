/*
 * Describes the batch transfer's basket and runs the field checks of single and batch transfers,
 * returning the first refusal. The other functions build the messages used when an asset or
 * transfer was changed or removed by another workstation. Field checks carry a hint with the name
 * of the widget concerned; the reminders carry an icon and, for batch problems, the list's name.
 */
#include "transferchecks.h"

namespace lumora {

const BasketKind &TransferBasket()
{
    // Built on the first call and then shared by reference. Each column gives a header caption,
    // the basket field whose text fills it, a header section width and an alignment. The leading
    // spaces in the department caption are part of its header text.
    static const BasketKind kind{
        QStringLiteral("tempzcdb"),
        QStringLiteral("待调拨资产"),
        {{QStringLiteral("资产编号"), QStringLiteral("zcbh"), 100, Qt::AlignLeft},
         {QStringLiteral("资产名称"), QStringLiteral("zcmc"), 120, Qt::AlignLeft},
         {QStringLiteral("规格型号"), QStringLiteral("ggxh"), 90, Qt::AlignHCenter},
         {QStringLiteral("使用情况"), QStringLiteral("syqk"), 76, Qt::AlignHCenter},
         {QStringLiteral("      调出部门"), QStringLiteral("dcbm"), 130, Qt::AlignLeft},
         {QStringLiteral("原存放地点"), QStringLiteral("ycfdd"), 80, Qt::AlignHCenter},
         {QStringLiteral("原保管人员"), QStringLiteral("ybgry"), 76, Qt::AlignHCenter}}};
    return kind;
}

std::optional<EntryRefusal> CheckTransfer(const TransferInput &input)
{
    // Checks run in this fixed order and stop at the first failure; a field holding only spaces
    // counts as empty. Each hint carries the object name of the entry field concerned.
    if (input.drbm.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写调入部门！"), QStringLiteral("Edtdrbm"));
    if (input.xcfdd.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写现存放地点！"), QStringLiteral("Cmbxcfdd"));
    if (input.xbgry.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写现保管人员！"), QStringLiteral("Cmbxbgry"));
    if (input.dbr.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写调拨人！"), QStringLiteral("Edtdbr"));
    return std::nullopt;
}

std::optional<EntryRefusal> CheckBatchTransfer(const TransferInput &input, int listed, int ticked)
{
    // An empty list is refused before the four fields are checked, and nothing ticked only after
    // them.
    if (listed == 0)
        return EntryHint(QStringLiteral("表格内没有要准备调拨的资产！"), QStringLiteral("ListView1"));
    if (auto refusal = CheckTransfer(input))
        return refusal;
    if (ticked == 0)
        return EntryHint(QStringLiteral("表格内还没有选取准备调拨的资产，请选取！"),
                         QStringLiteral("ListView1"));
    return std::nullopt;
}

EntryRefusal TransferredAssetGone(const QString &zcbh)
{
    // No widget name is given, so this reminder carries an empty target.
    return EntryReminder(QStringLiteral("资产“%1”已不在资产表中（可能已被删除或清理），不能调拨！").arg(zcbh),
                         QString(), MessageIcon::Warning);
}

TransferPlace PlaceOf(const TransferItem &item)
{
    // Both this and the stored asset's place are trimmed, so the comparison ignores surrounding
    // spaces: "Sales " equals "Sales".
    return {item.dcbm.trimmed(), item.ycfdd.trimmed(), item.ybgry.trimmed()};
}

namespace {

QString placeText(const TransferPlace &place)
{
    // Shared by the three place messages, so they all describe a place in the same wording.
    return QStringLiteral("使用部门“%1”，存放地点“%2”，保管人员“%3”").arg(place.dcbm, place.ycfdd, place.ybgry);
}

} // namespace

MessageText TransferPlaceChangedQuestion(const QString &zcbh, const TransferPlace &shown, const TransferPlace &now)
{
    // Shows the place the window had next to the place stored now, and asks whether to transfer
    // from the stored one.
    return {QStringLiteral("提示"),
            QStringLiteral("资产“%1”已被其他工作站调拨或修改：\n\n窗口中显示的是：%2；\n现在实际是：%3。"
                           "\n\n是否按现在实际的情况调拨？")
                .arg(zcbh.trimmed(), placeText(shown), placeText(now)),
            MessageIcon::Question};
}

EntryRefusal TransferPlaceChanged(const QString &zcbh, const TransferPlace &now)
{
    // The refusal states the place the asset has now.
    return EntryReminder(QStringLiteral("资产“%1”刚刚被其他工作站调拨或修改，现在是%2。本次调拨没有保存，请再保存一次！")
                             .arg(zcbh.trimmed(), placeText(now)),
                         QString(), MessageIcon::Warning);
}

EntryRefusal BatchTransferPlaceChanged(const QString &zcbh, const QString &zcmc, const TransferPlace &now)
{
    // Targets ListView1, the basket list, where the operator can remove the asset.
    return EntryReminder(QStringLiteral("资产“%1”，“%2”已被其他工作站调拨或修改，现在是%3，与列表中的不同，不能调拨！"
                                        "\n\n请移除该资产后重新添加！")
                             .arg(zcbh.trimmed(), zcmc, placeText(now)),
                         QStringLiteral("ListView1"), MessageIcon::Warning);
}

EntryRefusal BatchTransferAssetChanged(const QString &zcbh, const QString &zcmc)
{
    // Used both when a locked asset is missing and when the update by number and name matches no
    // single row.
    return EntryReminder(QStringLiteral("资产“%1”，“%2”已不在资产表中（可能已被删除、清理或改名），不能调拨！"
                                        "\n\n请取消选择或移除该资产！")
                             .arg(zcbh, zcmc),
                         QStringLiteral("ListView1"), MessageIcon::Warning);
}

EntryRefusal ModifiedTransferGone()
{
    // Carries no widget name and a warning icon.
    return EntryReminder(QStringLiteral("该调拨记录已不存在（可能已被删除），不能修改！"), QString(),
                         MessageIcon::Warning);
}

} // namespace lumora
