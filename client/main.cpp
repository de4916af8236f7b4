// lumoradesk: the asset office's desktop client. Each subsystem plugs its windows into the
// command table here; the shell hosts them without knowing any of them.
#include "assetscommands.h"
#include "basedatacommands.h"
#include "clientstartup.h"
#include "commandtable.h"
#include "consumablescommands.h"
#include "movementscommands.h"
#include "valuationcommands.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lumora::CommandTable &commands = lumora::CommandTable::instance();
    lumora::RegisterBasedataCommands(commands);
    lumora::RegisterAssetsCommands(commands);
    lumora::RegisterMovementsCommands(commands);
    lumora::RegisterValuationCommands(commands);
    lumora::RegisterConsumablesCommands(commands);
    return lumora::RunClient(app);
}
