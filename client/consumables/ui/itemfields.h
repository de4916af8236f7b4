// The fields every item dialog has under the same names (Edtwpbh … Edtbz, the unit list's line
// edit Edtdw): what they hold as an item, and where a refused check puts the focus.
#pragma once

#include "consumableitems.h"

class QWidget;

namespace lumora {

ItemInput ItemInputOf(const QWidget *dialog);
QWidget *ItemFieldOf(const QWidget *dialog, ItemField field);

} // namespace lumora
