/*
 * Registers one handler for each of the three stock document requests; each handler builds the
 * matching document window over the context's parent and runs it modally.
 */
#include "stockdocumentwindows.h"

#include "commandtable.h"
#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_rkdj.h"
#include "windowrequests.h"

namespace lumora {

namespace {

template <typename Request, typename Window> void ProvideWindow(CommandTable &table)
{
    table.provide<Request>([](const Request &, const CommandContext &context) {
        // The window lives only for the duration of exec(), so every request opens a fresh one.
        Window window(context.parent);
        window.exec();
    });
}

} // namespace

void ProvideStockDocumentWindows(CommandTable &table)
{
    ProvideWindow<StockInRequest, Tfrmdzyhp_rkdj>(table);
    ProvideWindow<StockOutRequest, Tfrmdzyhp_ckdj>(table);
    ProvideWindow<StockCountRequest, Tfrmdzyhp_kcpd>(table);
}

} // namespace lumora
