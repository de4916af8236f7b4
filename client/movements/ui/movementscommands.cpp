#include "movementscommands.h"

#include "commandtable.h"
#include "movemententrywindows.h"
#include "movementsgridsettings.h"

namespace lumora {

void RegisterMovementsCommands(CommandTable &table)
{
    RegisterMovementsGridSettings();
    table.provide<SingleMovementRequest>(OpenSingleMovement);
    table.provide<BatchBasketRequest>(OpenBatchBasket);
}

} // namespace lumora
