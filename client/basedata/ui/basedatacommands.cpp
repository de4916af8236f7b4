#include "basedatacommands.h"

#include "commandtable.h"
#include "basedatagridsettings.h"

namespace lumora {

void RegisterBasedataCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterBasedataGridSettings();
}

} // namespace lumora
