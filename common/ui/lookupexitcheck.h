// The exit rule of a field completed by LookupOnExit (department, custodian, category): the
// first name found replaces the text, a quote is refused; a failed read shows the standard error
// dialog and leaves the text as typed. Hand it to DialogKeys::setExitCheck.
#pragma once

#include "fieldchecks.h"
#include "lookuponexit.h"

#include <QString>

#include <functional>

class QWidget;

namespace lumora {

std::function<ExitCheckOutcome(const QString &)>
LookupExitCheck(LookupKind kind, const LookupOptions &options, QWidget *parent);

} // namespace lumora
