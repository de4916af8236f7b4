#include "basedatacommands.h"

#include "basedatagridsettings.h"
#include "commandtable.h"

namespace lumora {

void RegisterBasedataCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterBasedataGridSettings();
}

} // namespace lumora
