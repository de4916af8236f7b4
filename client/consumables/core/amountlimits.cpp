/*
 * Builds the warnings shown when an amount leaves Money's range, each naming the highest amount
 * Money can hold. AddToTotal adds amounts with the same range check.
 */
#include "amountlimits.h"

namespace lumora {

namespace {

MessageText RangeRefusal(const QString &text)
{
    return {QStringLiteral("提示"), text, MessageIcon::Warning};
}

QString HighestAmountText()
{
    return Money::highest().toSqlText();
}

} // namespace

MessageText LineAmountTooLarge()
{
    return RangeRefusal(QStringLiteral("单价与数量相乘的金额超出了本系统能处理的范围（最大%1），请检查单价和数量！")
                       .arg(HighestAmountText()));
}

MessageText DocumentTotalTooLarge()
{
    return RangeRefusal(QStringLiteral("本单据的合计金额超出了本系统能处理的范围（最大%1），请分成几张单据录入！")
                       .arg(HighestAmountText()));
}

MessageText SettledAmountTooLarge()
{
    return RangeRefusal(QStringLiteral("单据的已结算金额超出了本系统能处理的范围（最大%1），什么也没有写入！")
                       .arg(HighestAmountText()));
}

MessageText SupplierAccountTooLarge(const QString &gysmc)
{
    return RangeRefusal(QStringLiteral("供应商“%1”的往来账金额将超出本系统能处理的范围（最大%2），什么也没有写入！")
                       .arg(gysmc, HighestAmountText()));
}

// Money::plus gives nullopt when the sum leaves the range; total is assigned only on success, so a
// failed add leaves it as it was.
bool AddToTotal(Money &total, Money amount)
{
    const std::optional<Money> sum = total.plus(amount);
    if (!sum)
        return false;
    total = *sum;
    return true;
}

} // namespace lumora
