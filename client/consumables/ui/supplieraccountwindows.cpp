/*
 * Registers openers for three requests on the command table: the supplier bill window for one
 * named supplier, and the supplier ledger window for payments or for refunds. Each opener builds
 * its window as a local under the context's parent and runs it modally, so it returns when the
 * window closes.
 */
#include "supplieraccountwindows.h"

#include "commandtable.h"
#include "supplierledgerwindow.h"
#include "tfrmgys_bill_info.h"
#include "windowrequests.h"

namespace lumora {

void ProvideSupplierAccountWindows(CommandTable &table)
{
    // The shell's menu commands and the supplier window check dzyhp_gysbill, dzyhp_gysyfk and
    // dzyhp_gysytk before these open.
    table.provide<SupplierAccountsRequest>(
        [](const SupplierAccountsRequest &request, const CommandContext &context) {
            // Only this request's supplier name is used; the two ledger openers ignore their
            // request and show the whole ledger of one settlement kind.
            Tfrmgys_bill_info window(request.supplierName, context.parent);
            window.exec();
        });
    table.provide<SupplierPayablesRequest>(
        [](const SupplierPayablesRequest &, const CommandContext &context) {
            SupplierLedgerWindow window(SettlementKind::Payment, context.parent);
            window.exec();
        });
    table.provide<SupplierRefundsRequest>([](const SupplierRefundsRequest &, const CommandContext &context) {
        SupplierLedgerWindow window(SettlementKind::Refund, context.parent);
        window.exec();
    });
}

} // namespace lumora
