// How the lists of the stock-take lists and the depreciation list show their columns.
#pragma once

namespace lumora {

void RegisterValuationGridSettings();

} // namespace lumora
