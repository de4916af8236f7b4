// Plugs the windows of the consumables catalogue, suppliers, stock documents and supplier accounts into the
// client.
#pragma once

namespace lumora {

class CommandTable;

// Called once from client/main.cpp before the main window exists.
void RegisterConsumablesCommands(CommandTable &table);

} // namespace lumora
