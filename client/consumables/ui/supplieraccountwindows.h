// Provides the requests of the supplier account windows: the running totals, the payables and
// the refunds receivable.
#pragma once

namespace lumora {

class CommandTable;

void ProvideSupplierAccountWindows(CommandTable &table);

} // namespace lumora
