// The column layouts of the consumables lists that have no `fieldshow` rows: the supplier list,
// the stock statistics and the stock alerts. Their exports take the grid's own titles.
#pragma once

#include "gridlayout.h"
#include "gridsettings.h"

namespace lumora {

struct FixedListLayout {
    GridLayout layout;
    GridSettings settings;
};

FixedListLayout SupplierListLayout();
FixedListLayout StockStatisticsLayout();
FixedListLayout StockAlertLayout();

} // namespace lumora
