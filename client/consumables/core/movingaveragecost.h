// The cost price after a receipt: the moving weighted average of what is in stock and what comes in.
#pragma once

#include "money.h"

#include <optional>

namespace lumora {

// stock S at cost C receiving quantity sl for amount zje at unit price dj: (zje + S × C) ÷ (sl + S),
// exact to the end and rounded once to four decimals, an exact half to even. With nothing in stock
// (S = 0) the price of the receipt is the cost; so too when the receipt exactly fills a negative
// stock (sl + S = 0), where the average has no divisor and the stock comes to nothing. nullopt when
// the average lies beyond what an amount holds.
std::optional<Money> MovingAverageCost(std::int64_t stock, Money cost, std::int64_t quantity, Money amount,
                                       Money price);

} // namespace lumora
