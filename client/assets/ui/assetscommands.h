// Plugs the windows of the asset card, photos, attached equipment, batch edit, split, import, combined search
// into the client.
#pragma once

namespace lumora {

class CommandTable;

// Called once from client/main.cpp before the main window exists.
void RegisterAssetsCommands(CommandTable &table);

} // namespace lumora
