// The columns of the grids that show lends laid out in code (the return basket, its picker and
// selector, the lend history): each field with its caption and width, in the order given.
#pragma once

#include "gridlayout.h"

#include <QStringList>

namespace lumora {

GridLayout LendColumns(const QStringList &fields);

} // namespace lumora
