#include "movemententrywindows.h"

#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcjc_batch.h"

namespace lumora {

// Each kind's window is added here as it comes; the others say they are not provided yet.

void OpenSingleMovement(const SingleMovementRequest &request, const CommandContext &context)
{
    if (request.kind == MovementKind::Lend) {
        Tfrmzcgl_zcjc(request.assetId, request.prefill, context.parent).exec();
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
    if (request.kind == MovementKind::Transfer) {
        Tfrmzcgl_zcdb_batch(context.registerView, context.parent).exec();
        return;
    }
    CommandTable::NotProvided(context.parent);
}

} // namespace lumora
