/*
 * Registers one handler per request type in the command table. The handlers open the supplier
 * maintenance window, the stock statistics window and the stock alerts window as modal dialogs on
 * the context's parent. Each window lives on the handler's stack, so the handler returns only
 * after the window has closed.
 */
#include "supplierstockwindows.h"

#include "commandtable.h"
#include "tfrmdzyhp_kcalert.h"
#include "tfrmdzyhp_kctj.h"
#include "tfrmgyszl.h"
#include "windowrequests.h"

namespace lumora {

void ProvideSupplierAndStockWindows(CommandTable &table)
{
    table.provide<SupplierWindowRequest>([](const SupplierWindowRequest &, const CommandContext &context) {
        Tfrmgyszl window(Tfrmgyszl::Mode::Maintenance, context.parent);
        window.exec();
    });
    table.provide<StockStatisticsRequest>([](const StockStatisticsRequest &, const CommandContext &context) {
        Tfrmdzyhp_kctj window(context.parent);
        window.exec();
    });
    table.provide<StockAlertRequest>([](const StockAlertRequest &, const CommandContext &context) {
        Tfrmdzyhp_kcalert window(context.parent);
        window.exec();
    });
}

} // namespace lumora
