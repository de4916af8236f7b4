#include "consumablescommands.h"

#include "commandtable.h"
#include "consumablesgridsettings.h"
#include "supplierstockwindows.h"

namespace lumora {

void RegisterConsumablesCommands(CommandTable &table)
{
    Q_UNUSED(table);
    RegisterConsumablesGridSettings();
    ProvideSupplierAndStockWindows(table);
}

} // namespace lumora
