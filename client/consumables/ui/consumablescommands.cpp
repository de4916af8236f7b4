/*
 * Registers the consumables module's handlers in the command table. Grid settings are registered
 * first, then one handler per window request. Each handler opens its window modally over the
 * context's parent and returns when it closes. The catalogue, the category window and the three
 * stock-record lists are provided here; supplier, supplier-account and stock-document windows come
 * from their own provide helpers.
 */
#include "consumablescommands.h"

#include "commandtable.h"
#include "consumablesgridsettings.h"
#include "tfrmdzyhpfl.h"
#include "tfrmdzyhpgl.h"
#include "windowrequests.h"
#include "supplierstockwindows.h"
#include "supplieraccountwindows.h"
#include "stockrecordswindow.h"
#include "stockdocumentwindows.h"

namespace lumora {

void RegisterConsumablesCommands(CommandTable &table)
{
    RegisterConsumablesGridSettings();
    // The shell's menu commands check dzyhp_wpgl and dzyhp_yhpfl before these open.
    table.provide<ItemCatalogueRequest>([](const ItemCatalogueRequest &, const CommandContext &c) {
        Tfrmdzyhpgl window(c.parent);
        window.exec();
    });
    table.provide<ConsumableCategoryWindowRequest>([](const ConsumableCategoryWindowRequest &, const CommandContext &c) {
        // The category window is opened in its Menu role, the same class being usable in other
        // roles elsewhere.
        Tfrmdzyhpfl window(Tfrmdzyhpfl::Role::Menu, c.parent);
        window.exec();
    });
    ProvideSupplierAndStockWindows(table);
    ProvideSupplierAccountWindows(table);
    // The shell's menu commands check dzyhp_rkinfo, dzyhp_ckinfo and dzyhp_pdinfo before these open.
    table.provide<StockInRecordsRequest>([](const StockInRecordsRequest &, const CommandContext &c) {
        // One window class serves all three record lists; only the DocumentKind passed in differs.
        StockRecordsWindow window(DocumentKind::StockIn, c.parent);
        window.exec();
    });
    table.provide<StockOutRecordsRequest>([](const StockOutRecordsRequest &, const CommandContext &c) {
        StockRecordsWindow window(DocumentKind::StockOut, c.parent);
        window.exec();
    });
    table.provide<StockCountRecordsRequest>([](const StockCountRecordsRequest &, const CommandContext &c) {
        StockRecordsWindow window(DocumentKind::StockCount, c.parent);
        window.exec();
    });
    ProvideStockDocumentWindows(table);
}

} // namespace lumora
