// Plugs the windows of depreciation, stock-takes, statistics and the report template manager into the client.
#pragma once

namespace lumora {

class CommandTable;

// Called once from client/main.cpp before the main window exists.
void RegisterValuationCommands(CommandTable &table);

} // namespace lumora
