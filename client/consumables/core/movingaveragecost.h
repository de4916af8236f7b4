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

// The cost price after a receipt is taken back (its document deleted): stock S at cost C losing
// quantity sl that came for amount zje: (S × C − zje) ÷ (S − sl), exact to the end and rounded once
// to four decimals, an exact half to even, whatever its sign. It is not the inverse of the
// average above (both round), and a receipt taking at least the whole stock (sl ≥ S) leaves cost
// 0. nullopt when the result lies beyond what an amount holds.
std::optional<Money> ReversedMovingAverageCost(std::int64_t stock, Money cost, std::int64_t quantity,
                                               Money amount);

} // namespace lumora
