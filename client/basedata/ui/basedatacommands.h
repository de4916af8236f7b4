// Plugs the windows of departments and custodians, dictionaries, categories, custom lists and fields, postal
// codes and ID query into the client.
#pragma once

namespace lumora {

class CommandTable;

// Called once from client/main.cpp before the main window exists.
void RegisterBasedataCommands(CommandTable &table);

} // namespace lumora
