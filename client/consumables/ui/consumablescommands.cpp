#include "consumablescommands.h"

#include "commandtable.h"
#include "consumablesgridsettings.h"

namespace lumora {

void RegisterConsumablesCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterConsumablesGridSettings();
}

} // namespace lumora
