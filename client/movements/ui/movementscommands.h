// Plugs the windows of transfers, lending, returns, disposal and reinstatement, repairs into the client.
#pragma once

namespace lumora {

class CommandTable;

// Called once from client/main.cpp before the main window exists.
void RegisterMovementsCommands(CommandTable &table);

} // namespace lumora
