/*
 * Holds the disposal windows' checks that run before the transaction, the refusal texts, and the
 * description of the batch basket tempzcql. The single and batch checks share the
 * method-then-disposer test. Each returns the first refusal it meets, carrying the name of the
 * widget to focus, or nullopt.
 */
#include "disposalchecks.h"

namespace lumora {

namespace {

std::optional<EntryRefusal> checkMethodAndDisposer(const DisposalInput &input)
{
    // Blank and whitespace-only texts both count as missing; the method is tested first, so a form
    // missing both points at Cmbqlfs.
    if (input.qlfs.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写清理方式！"), QStringLiteral("Cmbqlfs"));
    if (input.qlr.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写清理人！"), QStringLiteral("Edtqlr"));
    return std::nullopt;
}

} // namespace

const BasketKind &DisposalBasket()
{
    // Built once on the first call; each column gives its heading, the basket column, a width and
    // an alignment.
    static const BasketKind kind{
        QStringLiteral("tempzcql"),
        QStringLiteral("待清理资产"),
        {{QStringLiteral("资产编号"), QStringLiteral("zcbh"), 90, Qt::AlignLeft},
         {QStringLiteral("资产名称"), QStringLiteral("zcmc"), 120, Qt::AlignLeft},
         {QStringLiteral("规格型号"), QStringLiteral("ggxh"), 80, Qt::AlignHCenter},
         {QStringLiteral("使用情况"), QStringLiteral("syqk"), 70, Qt::AlignHCenter},
         {QStringLiteral("使用部门"), QStringLiteral("sybm"), 130, Qt::AlignLeft},
         {QStringLiteral("存放地点"), QStringLiteral("cfdd"), 86, Qt::AlignHCenter},
         {QStringLiteral("保管人员"), QStringLiteral("bgry"), 80, Qt::AlignHCenter}}};
    return kind;
}

std::optional<EntryRefusal> CheckDisposal(const DisposalInput &input)
{
    return checkMethodAndDisposer(input);
}

std::optional<EntryRefusal> CheckBatchDisposal(const DisposalInput &input, int listed, int ticked)
{
    // An empty list is refused before the form fields are checked, and nothing ticked only after
    // them, so a full list with no method and no ticks reports the method first.
    if (listed == 0)
        return EntryHint(QStringLiteral("表格内没有要准备要清理的资产！"), QStringLiteral("ListView1"));
    if (auto refusal = checkMethodAndDisposer(input))
        return refusal;
    if (ticked == 0)
        return EntryHint(QStringLiteral("表格内还没有选取准备要清理的资产，请选取！"),
                         QStringLiteral("ListView1"));
    return std::nullopt;
}

EntryRefusal DisposedAssetGone()
{
    // This refusal names no widget to focus, while the batch refusal below points at ListView1.
    return {{QStringLiteral("提醒"), QStringLiteral("该资产已不在资产表中（可能已被删除或清理），不能清理！"),
             MessageIcon::Information},
            QString()};
}

EntryRefusal BatchDisposedAssetGone(const QString &zcbh, const QString &zcmc)
{
    return {{QStringLiteral("提醒"),
             QStringLiteral("资产“%1”，“%2”已不在资产表中（可能已被删除或清理），不能清理！\n\n"
                            "请取消选择或移除该资产！")
                 .arg(zcbh, zcmc),
             MessageIcon::Information},
            QStringLiteral("ListView1")};
}

} // namespace lumora
