// What a stock-in pays its supplier, or a return gets back, when the document is saved: the way
// ("现付" in full, "挂帐" on account) and the amounts the header, the money row and the supplier's
// account receive. Amounts are exact: a total of 10.005 is settled by 10.005, never by 10.01.
#pragma once

#include "money.h"

#include <QString>

#include <optional>

namespace lumora {

enum class SettlementWay { Cash, OnAccount };

// "现付", "挂帐".
QString SettlementWayText(SettlementWay way);
// nullopt for any other text.
std::optional<SettlementWay> SettlementWayFromText(const QString &text);

// The way the partial settlement dialog sets on its confirmation: the whole amount due is
// settled in full, anything less (0 too) is on account.
SettlementWay WayAfterPartial(Money due, Money settledNow);

// The window's choice: the way picked, and the amount the partial settlement dialog recorded
// (nullopt while it was never confirmed, or after the last line went).
struct EntrySettlement {
    SettlementWay way = SettlementWay::Cash;
    std::optional<Money> partial;
};

struct SettledAmounts {
    SettlementWay way = SettlementWay::Cash;
    Money total;           // payable or refundable: the lines' amounts added up
    Money settled;         // paid or refunded at entry
    Money outstanding;     // left on account
    bool moneyRow = false; // a payment or refund row of `settled` is written
};

// The amounts for a document of total at its save. With a recorded partial amount the way is
// derived again from the total now (lines may have changed since the dialog): equal is "现付",
// anything else "挂帐". nullopt when the recorded amount is above the total (or below 0).
std::optional<SettledAmounts> SettleAtEntry(Money total, const EntrySettlement &settlement);

} // namespace lumora
