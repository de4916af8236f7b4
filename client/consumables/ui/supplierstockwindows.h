// Provides the requests of the supplier window, the stock statistics and the stock alerts.
#pragma once

namespace lumora {

class CommandTable;

void ProvideSupplierAndStockWindows(CommandTable &table);

} // namespace lumora
