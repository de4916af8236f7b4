/*
 * Registers one handler with the command table for each movement request type, so other windows
 * open these windows by request instead of building them. Most handlers build their window over
 * the context's parent and block in exec() until it closes. The single-movement and batch-basket
 * requests go to OpenSingleMovement and OpenBatchBasket.
 */
#include "movementscommands.h"

#include "assetrequests.h"
#include "commandtable.h"
#include "movemententrywindows.h"
#include "movementrequests.h"
#include "movementsgridsettings.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcdb_info.h"
#include "tfrmzcgl_zcgh_info.h"
#include "tfrmzcgl_zcjc_hirehistory.h"
#include "tfrmzcgl_zcjc_info.h"
#include "tfrmzcwx_info.h"
#include "tfrmzcgl_zcql_info.h"
#include "windowrequests.h"

namespace lumora {

void RegisterMovementsCommands(CommandTable &table)
{
    // The grid settings are registered before any handler is provided.
    RegisterMovementsGridSettings();
    table.provide<SingleMovementRequest>(OpenSingleMovement);
    table.provide<BatchBasketRequest>(OpenBatchBasket);
    table.provide<LendRecordsRequest>([](const LendRecordsRequest &, const CommandContext &c) {
        Tfrmzcgl_zcjc_info window(c.parent);
        window.exec();
    });
    table.provide<ReturnRecordsRequest>([](const ReturnRecordsRequest &, const CommandContext &c) {
        Tfrmzcgl_zcgh_info window(c.parent);
        window.exec();
    });
    table.provide<RepairRecordsRequest>([](const RepairRecordsRequest &, const CommandContext &c) {
        Tfrmzcwx_info window(c.parent);
        window.exec();
    });
    table.provide<DisposalRecordsRequest>([](const DisposalRecordsRequest &, const CommandContext &c) {
        Tfrmzcgl_zcql_info window(c.parent);
        window.exec();
    });
    table.provide<TransferRecordsRequest>([](const TransferRecordsRequest &, const CommandContext &c) {
        Tfrmzcgl_zcdb_info window(c.parent);
        window.exec();
    });
    // Only the lend history handler reads its request: it passes the asset number zcbh to the
    // window. The other handlers ignore the request.
    table.provide<LendHistoryRequest>([](const LendHistoryRequest &request, const CommandContext &c) {
        Tfrmzcgl_zcjc_hirehistory window(request.zcbh, c.parent);
        window.exec();
    });
    table.provide<ReturnRequest>([](const ReturnRequest &, const CommandContext &c) {
        // The return dialog opens in its from-menu mode, with a default-constructed second
        // argument.
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu, {}, c.parent);
        dialog.exec();
    });
}

} // namespace lumora
