// How the lists of the item catalogue, the stock-in, stock-out and stock-count records show their columns.
#pragma once

namespace lumora {

void RegisterConsumablesGridSettings();

} // namespace lumora
