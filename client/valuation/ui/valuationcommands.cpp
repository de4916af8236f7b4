#include "valuationcommands.h"

#include "commandtable.h"
#include "valuationgridsettings.h"

namespace lumora {

void RegisterValuationCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterValuationGridSettings();
}

} // namespace lumora
