#include "assetscommands.h"

#include "commandtable.h"

namespace lumora {

void RegisterAssetsCommands(CommandTable &table)
{
    Q_UNUSED(table);
}

} // namespace lumora
