// The main window's commands that open the windows of base data, the asset register, the
// movements, depreciation and reports, and consumables: each checks what the list and the
// operator's right require, then opens its window as a typed request.
#pragma once

#include <QStringList>

namespace lumora {

class CommandTable;

// Registers them all; returns their names, so the main window can withdraw them.
QStringList RegisterMainWindowCommands(CommandTable &table);
// The nine commands that hand the current asset or the selection over (part of the above).
QStringList RegisterHandOffCommands(CommandTable &table);

} // namespace lumora
