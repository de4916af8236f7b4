// A money amount in Chinese capital numerals (大写金额), as vouchers and payment notes print it
// beside the figures.
#pragma once

#include "money.h"

#include <QString>

namespace lumora {

// The amount rounded to the fen as its figures are printed (toText(2), a half away from zero),
// so words and figures agree: "壹佰零伍元叁角整",
// "壹万零壹拾元壹分", "整" for nothing. The yuan digits run in groups of four (元, 万, 亿, 万亿):
// "亿" is written once the number reaches it, a 万 only over a group that is not all zero, one
// "零" stands for a run of zeros before the next digit. "整" closes an amount without fen.
// A negative amount reads "负" and the words of its size.
QString AmountInCapitals(Money amount);

} // namespace lumora
