#include "movementscommands.h"

#include "commandtable.h"
#include "movementsgridsettings.h"

namespace lumora {

void RegisterMovementsCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterMovementsGridSettings();
}

} // namespace lumora
