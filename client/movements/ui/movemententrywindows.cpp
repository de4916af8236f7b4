#include "movemententrywindows.h"

#include "registerview.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcwx.h"

namespace lumora {

// Each kind's window is added here as it comes; the others say they are not provided yet.

void OpenSingleMovement(const SingleMovementRequest &request, const CommandContext &context)
{
    if (request.kind == MovementKind::Lend) {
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
        QObject::connect(&batch, &Tfrmzcgl_zcql_batch::disposed, &batch, [view = context.registerView] {
            if (view)
                view->reload();
        });
        batch.exec();
        return;
    }
    CommandTable::NotProvided(context.parent);
}

} // namespace lumora
