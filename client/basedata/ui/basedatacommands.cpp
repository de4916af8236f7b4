#include "basedatacommands.h"

#include "basedatagridsettings.h"
#include "commandtable.h"
#include "tfrmshengfenidsearch.h"

namespace lumora {

void RegisterBasedataCommands(CommandTable &table)
{
    // Tools: no right is checked.
    table.add(QStringLiteral("Menu_tools_shengfenid"), QString(), [](const CommandContext &context) {
        Tfrmshengfenidsearch window(context.parent);
        window.exec();
    });
    RegisterBasedataGridSettings();
}

} // namespace lumora
