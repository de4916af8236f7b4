/*
 * Holds the lend windows' entry checks, their refusal texts and the lend basket description. The
 * single and batch checks share the department-and-quantity test. The three quantity refusals
 * weigh a requested quantity against the amount still out and the asset's total. Each returns the
 * first refusal it finds, naming the widget to focus, or nullopt.
 */
#include "lendchecks.h"

namespace lumora {

namespace {

// Inserted into several messages to open a blank line before the sentence that follows.
const QString kTwoBreaks = QStringLiteral("\n\n");

// Department and quantity, common to both windows.
std::optional<EntryRefusal> checkDepartmentAndQuantity(const LendInput &input)
{
    if (input.jybm.trimmed().isEmpty())
        return EntryHint(QStringLiteral("请填写借用部门！"), QStringLiteral("Edtjybm"));
    // No value from TypedQuantity means no usable number was typed; zero is refused separately,
    // and both refusals point at Edtjysl.
    const std::optional<qint64> quantity = TypedQuantity(input.jysl);
    if (!quantity)
        return EntryHint(QStringLiteral("请填写借用数量！"), QStringLiteral("Edtjysl"));
    if (*quantity == 0)
        return EntryHint(QStringLiteral("借用数量不能为0！"), QStringLiteral("Edtjysl"));
    return std::nullopt;
}

} // namespace

const BasketKind &LendBasket()
{
    // Built once on the first call; each column gives its heading, the basket column, a width and
    // an alignment.
    static const BasketKind kind{
        QStringLiteral("tempzcjc"),
        QStringLiteral("待借资产"),
        {{QStringLiteral("资产编号"), QStringLiteral("zcbh"), 100, Qt::AlignLeft},
         {QStringLiteral("资产名称"), QStringLiteral("zcmc"), 130, Qt::AlignLeft},
         {QStringLiteral("规格型号"), QStringLiteral("ggxh"), 90, Qt::AlignHCenter},
         {QStringLiteral("使用情况"), QStringLiteral("syqk"), 76, Qt::AlignHCenter},
         {QStringLiteral("借出部门"), QStringLiteral("jcbm"), 130, Qt::AlignLeft},
         {QStringLiteral("资产数量"), QStringLiteral("zcsl"), 66, Qt::AlignHCenter}}};
    return kind;
}

std::optional<EntryRefusal> CheckLend(const LendInput &input)
{
    if (auto refusal = checkDepartmentAndQuantity(input))
        return refusal;
    // An invalid, unset return date skips the test; a valid one on the lend date itself is refused
    // as well as an earlier one.
    if (input.nhrq.isValid() && input.nhrq <= input.jcrq)
        return EntryReminder(QStringLiteral("拟还日期不能小于和等于借出日期！"), QStringLiteral("DTnhrq"),
                             MessageIcon::Information);
    return std::nullopt;
}

std::optional<EntryRefusal> CheckBatchLend(const LendInput &input, int listed, int ticked, const QDate &today)
{
    if (listed == 0)
        return EntryHint(QStringLiteral("表格内没有要准备借出的资产！"), QStringLiteral("ListView1"));
    if (auto refusal = checkDepartmentAndQuantity(input))
        return refusal;
    // Against today, not the lend date.
    if (input.nhrq.isValid() && input.nhrq < today)
        return EntryReminder(QStringLiteral("拟还日期不能小于当前日期！"), QStringLiteral("DTnhrq"),
                             MessageIcon::Information);
    // Nothing ticked is tested last, after the date, so a form with a past return date and no
    // ticks reports the date.
    if (ticked == 0)
        return EntryHint(QStringLiteral("表格内还没有选取准备借出的资产，请选取！"),
                         QStringLiteral("ListView1"));
    return std::nullopt;
}

std::optional<EntryRefusal> NewLendQuantityRefusal(qint64 quantity, qint64 outstanding, qint64 assetQuantity)
{
    // With nothing outstanding, only the request is weighed: 6 requested against a total of 5
    // refuses. With some already out, the sum counts: 3 out plus 3 requested exceeds 5 and
    // refuses, while 2 plus 3 passes.
    if (outstanding == 0 && quantity > assetQuantity)
        return EntryReminder(QStringLiteral("本次借用数量大于资产数量，不能借出！"),
                             QStringLiteral("Edtjysl"), MessageIcon::Information);
    if (outstanding > 0 && quantity + outstanding > assetQuantity)
        return EntryReminder(
            QStringLiteral("本次借用数量：%1，该资产未还数量：%2，两者之和%3已超过资产总数量：%4，不能借出！")
                .arg(quantity)
                .arg(outstanding)
                .arg(kTwoBreaks)
                .arg(assetQuantity),
            QStringLiteral("Edtjysl"), MessageIcon::Information);
    return std::nullopt;
}

std::optional<EntryRefusal> ModifiedLendQuantityRefusal(qint64 stored, qint64 quantity, qint64 outstanding,
                                                        qint64 assetQuantity)
{
    // An unchanged quantity always passes, whatever else is out.
    if (stored == quantity)
        return std::nullopt;
    // When the outstanding amount equals this lend's stored quantity, the new quantity is compared
    // on its own: stored 2, outstanding 2, new 6 against a total of 5 refuses.
    if (stored == outstanding) {
        if (quantity > assetQuantity)
            return EntryReminder(QStringLiteral("准备修改的借用数量大于资产数量，不能修改！"),
                                 QStringLiteral("Edtjysl"), MessageIcon::Information);
        return std::nullopt;
    }
    // Otherwise this lend's stored quantity is swapped for the new one: outstanding 4, stored 1,
    // new 3 gives 4 - 1 + 3 = 6, which is over a total of 5.
    const qint64 sum = outstanding - stored + quantity;
    if (sum > assetQuantity)
        return EntryReminder(
            QStringLiteral("准备修改的借用数量与未还数量之和：%1，已超过资产总数量：%2，不能修改！")
                .arg(sum)
                .arg(assetQuantity),
            QStringLiteral("Edtjysl"), MessageIcon::Information);
    return std::nullopt;
}

std::optional<EntryRefusal> BatchLendQuantityRefusal(qint64 quantity, qint64 outstanding,
                                                     qint64 assetQuantity, const QString &zcbh,
                                                     const QString &zcmc)
{
    // The same two tests as NewLendQuantityRefusal in the opposite order, naming the asset and
    // pointing at ListView1 so the user can untick or remove its row.
    if (outstanding > 0 && quantity + outstanding > assetQuantity)
        return EntryReminder(
            QStringLiteral("本次借用数量：%1，该资产未还数量：%2，两者之和已超过资产%3“%4”，“%"
                           "5”的总资产数量：%6，不能借出！%3请取消选择或移除该资产！")
                .arg(QString::number(quantity), QString::number(outstanding), kTwoBreaks, zcbh, zcmc,
                     QString::number(assetQuantity)),
            QStringLiteral("ListView1"), MessageIcon::Information);
    if (outstanding == 0 && quantity > assetQuantity)
        return EntryReminder(
            QStringLiteral("本次借用数量大于“%1”，“%2”的资产数量，不能借出！%3请取消选择或移除该资产！")
                .arg(zcbh, zcmc, kTwoBreaks),
            QStringLiteral("ListView1"), MessageIcon::Information);
    return std::nullopt;
}

EntryRefusal LentAssetGone()
{
    // The single window's refusal names no widget, since there is none to focus.
    return EntryReminder(QStringLiteral("该资产已不在资产表中（可能已被删除或清理），不能借出！"), QString(),
                         MessageIcon::Information);
}

EntryRefusal BatchAssetGone(const QString &zcbh, const QString &zcmc)
{
    return EntryReminder(
        QStringLiteral(
            "资产“%1”，“%2”已不在资产表中（可能已被删除或清理），不能借出！%3请取消选择或移除该资产！")
            .arg(zcbh, zcmc, kTwoBreaks),
        QStringLiteral("ListView1"), MessageIcon::Information);
}

EntryRefusal ModifiedLendGone()
{
    return EntryReminder(QStringLiteral("该借出记录已不存在（可能已归还或被删除），不能修改！"), QString(),
                         MessageIcon::Information);
}

} // namespace lumora
