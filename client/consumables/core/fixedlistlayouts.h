// The column layouts of the consumables lists that have no `fieldshow` rows: the supplier list,
// the stock statistics and the stock alerts. Their exports take the grid's own titles.
#pragma once

#include "gridlayout.h"
#include "gridsettings.h"
#include "settlement.h"

namespace lumora {

struct FixedListLayout {
    GridLayout layout;
    GridSettings settings;
};

FixedListLayout SupplierListLayout();
FixedListLayout StockStatisticsLayout();
FixedListLayout StockAlertLayout();
// The supplier payables or refunds: the documents, their payments or refunds, their lines.
FixedListLayout SupplierLedgerLayout(SettlementKind kind);
FixedListLayout SettlementRowsLayout(SettlementKind kind);
FixedListLayout LedgerLinesLayout(SettlementKind kind);
// The suppliers' running totals.
FixedListLayout SupplierBalanceLayout();

} // namespace lumora
