// The one provider of each hand-off request of the register's movement commands: a single
// movement of the current asset, and a batch over the basket the register filled. Each opens the
// window of the request's kind; a kind without a window yet says it is not provided.
#pragma once

#include "assetrequests.h"
#include "commandtable.h"

namespace lumora {

void OpenSingleMovement(const SingleMovementRequest &request, const CommandContext &context);
void OpenBatchBasket(const BatchBasketRequest &request, const CommandContext &context);

} // namespace lumora
