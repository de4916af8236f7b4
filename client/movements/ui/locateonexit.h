// The exit check of a department or custodian field of the movement windows: the typed text
// becomes the first matching name, a quote is refused with the field's word and "否则无法定位！",
// a failed read is shown and leaves the text as typed.
#pragma once

#include "fieldchecks.h"
#include "lookuponexit.h"

#include <functional>

class QWidget;

namespace lumora {

std::function<ExitCheckOutcome(const QString &)> LocateOnExit(LookupKind kind, const QString &fieldWord,
                                                              QWidget *parent);

} // namespace lumora
