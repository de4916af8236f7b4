/*
 * Maps the two settlement ways to and from their texts and works out what a document's save
 * settles and leaves on account.
 */
#include "entrysettlement.h"

namespace lumora {

QString SettlementWayText(SettlementWay way)
{
    return way == SettlementWay::Cash ? QStringLiteral("现付") : QStringLiteral("挂帐");
}

std::optional<SettlementWay> SettlementWayFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const SettlementWay way : {SettlementWay::Cash, SettlementWay::OnAccount}) {
        if (trimmed == SettlementWayText(way))
            return way;
    }
    return std::nullopt;
}

SettlementWay WayAfterPartial(Money due, Money settledNow)
{
    // Exact comparison: due 10.005 with 10.00 settled gives OnAccount.
    return settledNow == due ? SettlementWay::Cash : SettlementWay::OnAccount;
}

std::optional<SettledAmounts> SettleAtEntry(Money total, const EntrySettlement &settlement)
{
    SettledAmounts amounts;
    amounts.total = total;
    amounts.way = settlement.way;
    Money partial;
    if (settlement.partial) {
        partial = *settlement.partial;
        // A recorded partial amount overrides the picked way and is checked against the current
        // total.
        if (partial > total || partial < Money())
            return std::nullopt;
        amounts.way = WayAfterPartial(total, partial);
    }
    if (amounts.way == SettlementWay::Cash) {
        amounts.settled = total;
        amounts.moneyRow = true;
    } else {
        // Total 100 with partial 30 settles 30, leaves 70 and writes a money row. Without a
        // recorded partial, partial stays Money(), so nothing is settled and no money row is
        // written.
        amounts.settled = partial;
        amounts.outstanding = total - partial;
        amounts.moneyRow = partial > Money();
    }
    return amounts;
}

} // namespace lumora
