/*
 * Computes the moving weighted average cost after a receipt, and undoes one. The sums are kept
 * exact and rounded once, half to even, and both edge cases return before any division.
 */
#include "movingaveragecost.h"

namespace lumora {

std::optional<Money> MovingAverageCost(std::int64_t stock, Money cost, std::int64_t quantity, Money amount,
                                       Money price)
{
    // For example, stock 10 at cost 2 receiving 5 for 15 gives (15 + 20) ÷ 15 = 2.33333…, which is
    // stored as 2.3333.
    if (stock == 0 || stock + quantity == 0)
        return price;
    const ExactDecimal average = (ExactDecimal(amount) + ExactDecimal::fromInt(stock) * ExactDecimal(cost)) /
                                 ExactDecimal::fromInt(stock + quantity);
    return average.toMoney(Rounding::HalfToEven);
}

std::optional<Money> ReversedMovingAverageCost(std::int64_t stock, Money cost, std::int64_t quantity,
                                               Money amount)
{
    // Taking back at least the whole stock returns zero before the divisor could reach 0 or turn
    // negative.
    if (quantity >= stock)
        return Money();
    const ExactDecimal average = (ExactDecimal::fromInt(stock) * ExactDecimal(cost) - ExactDecimal(amount)) /
                                 ExactDecimal::fromInt(stock - quantity);
    return average.toMoney(Rounding::HalfToEven);
}

} // namespace lumora
