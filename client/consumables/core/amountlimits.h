// Refusals of amounts that leave what the system can hold (Money's range, within DECIMAL(19,4)):
// a line, a document's total, a supplier's running account. Said before anything is written.
#pragma once

#include "messagekind.h"
#include "money.h"

#include <QString>

#include <optional>

namespace lumora {

// A line whose price × quantity (or counted difference × cost) leaves the range.
MessageText LineAmountTooLarge();
// A document whose lines' amounts together leave the range.
MessageText DocumentTotalTooLarge();
// A payment or refund that would take the document's settled amount beyond the range.
MessageText SettledAmountTooLarge();
// A supplier whose running account would leave the range.
MessageText SupplierAccountTooLarge(const QString &gysmc);

// Adds an amount to a running total; false (total unchanged) when the sum leaves the range.
bool AddToTotal(Money &total, Money amount);

} // namespace lumora
