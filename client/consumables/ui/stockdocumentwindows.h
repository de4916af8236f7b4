// The providers of the stock document windows the shell's menu opens (its right checked first).
#pragma once

namespace lumora {

class CommandTable;

void ProvideStockDocumentWindows(CommandTable &table);

} // namespace lumora
