// How the lists of the custodian list show their columns.
#pragma once

namespace lumora {

void RegisterBasedataGridSettings();

} // namespace lumora
