// The column layouts of the consumables lists that have no `fieldshow` rows: the supplier list,
// the stock statistics, the stock alerts and the pick lists. Their exports take the grid's own titles.
#pragma once

#include "documentlinesmodel.h"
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
// The pick lists: the catalogue above, the picks below, and an item's stock-in history.
FixedListLayout PickCatalogueLayout(DocumentKind kind);
FixedListLayout PickListLayout(DocumentKind kind);
FixedListLayout StockInHistoryLayout();
// The stock document records: the documents, the lines of one, a document's payments or refunds.
FixedListLayout RecordDocumentsLayout(DocumentKind kind);
FixedListLayout RecordLinesLayout(DocumentKind kind);
FixedListLayout SettlementHistoryLayout(SettlementKind kind);
// The lines of an open stock document.
FixedListLayout DocumentLinesLayout(DocumentKind kind);
// The supplier payables or refunds: the documents, their payments or refunds, their lines.
FixedListLayout SupplierLedgerLayout(SettlementKind kind);
FixedListLayout SettlementRowsLayout(SettlementKind kind);
FixedListLayout LedgerLinesLayout(SettlementKind kind);
// The suppliers' running totals.
FixedListLayout SupplierBalanceLayout();

} // namespace lumora
