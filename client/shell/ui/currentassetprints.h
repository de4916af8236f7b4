// The prints of the current asset rather than the register: its two detailed reports with
// attached assets, lends, returns, transfers and repairs; the list and the four label cards of
// its attached assets; and the designs of those label cards.
#pragma once

#include <QStringList>

namespace lumora {

class AccessoryPanel;
class CommandTable;
class DataGrid;

// Registers the commands over the register grid and the attached-asset panel; returns their
// names, which the main window withdraws when it goes.
QStringList RegisterCurrentAssetPrints(CommandTable &table, DataGrid *registerGrid, AccessoryPanel *attached);

} // namespace lumora
