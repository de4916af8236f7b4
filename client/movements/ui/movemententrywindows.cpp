/*
 * Maps the register's movement requests to their entry windows and runs each window modally. A
 * single request opens the lend, disposal, repair or transfer window; the repair window takes only
 * the prefill and no asset. A batch request opens the lend, disposal or transfer basket window.
 * Any other kind gets CommandTable::NotProvided.
 */
#include "movemententrywindows.h"

#include "registerview.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcwx.h"

namespace lumora {

// One window per kind; repairs are entered one at a time, so a batch of them is not provided.

void OpenSingleMovement(const SingleMovementRequest &request, const CommandContext &context)
{
    if (request.kind == MovementKind::Lend) {
        // Each window is a local object run with exec, so the call returns only after the window
        // closes.
        Tfrmzcgl_zcjc(request.assetId, request.prefill, context.parent).exec();
        return;
    }
    if (request.kind == MovementKind::Disposal) {
        Tfrmzcgl_zcql(request.assetId, request.prefill, context.parent).exec();
        return;
    }
    if (request.kind == MovementKind::Repair) {
        Tfrmzcwx(request.prefill, context.parent).exec();
        return;
    }
    if (request.kind == MovementKind::Transfer) {
        Tfrmzcgl_zcdb(request.assetId, request.prefill, context.parent).exec();
        return;
    }
    CommandTable::NotProvided(context.parent);
}

void OpenBatchBasket(const BatchBasketRequest &request, const CommandContext &context)
{
    if (request.kind == MovementKind::Lend) {
        Tfrmzcgl_zcjc_batch(context.parent).exec();
        return;
    }
    if (request.kind == MovementKind::Disposal) {
        Tfrmzcgl_zcql_batch batch(context.parent);
        // The register is reloaded each time the batch reports a disposal. The captured view is
        // tested first, because the context may carry no register view.
        QObject::connect(&batch, &Tfrmzcgl_zcql_batch::disposed, &batch, [view = context.registerView] {
            if (view)
                view->reload();
        });
        batch.exec();
        return;
    }
    if (request.kind == MovementKind::Transfer) {
        // The transfer batch is given the register view itself.
        Tfrmzcgl_zcdb_batch(context.registerView, context.parent).exec();
        return;
    }
    CommandTable::NotProvided(context.parent);
}

} // namespace lumora
