#include "transferchecks.h"

namespace lumora {

const BasketKind &TransferBasket()
{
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
    return EntryReminder(QStringLiteral("资产“%1”已不在资产表中（可能已被删除或清理），不能调拨！").arg(zcbh),
                         QString(), MessageIcon::Warning);
}

EntryRefusal BatchTransferAssetChanged(const QString &zcbh, const QString &zcmc)
{
    return EntryReminder(QStringLiteral("资产“%1”，“%2”已不在资产表中（可能已被删除、清理或改名），不能调拨！"
                                        "\n\n请取消选择或移除该资产！")
                             .arg(zcbh, zcmc),
                         QStringLiteral("ListView1"), MessageIcon::Warning);
}

EntryRefusal ModifiedTransferGone()
{
    return EntryReminder(QStringLiteral("该调拨记录已不存在（可能已被删除），不能修改！"), QString(),
                         MessageIcon::Warning);
}

} // namespace lumora
