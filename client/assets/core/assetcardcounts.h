// What the card's whole-number fields (quantity, service life, batch count) become when the
// operator leaves them: a count of nothing is no count, so an empty field or any value equal to
// 0 ("0", "00") becomes "1"; a number beyond 32 bits is refused with the field's message.
#pragma once

#include "fieldchecks.h"

#include <QString>

namespace lumora {

ExitCheckOutcome AssetCardCountOnExit(const QString &text,
                                      IntegerCheckText message = IntegerCheckText::Standard);

} // namespace lumora
