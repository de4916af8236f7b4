// How the lists of the disposal, lending, return, transfer and repair records show their columns.
#pragma once

namespace lumora {

void RegisterMovementsGridSettings();

} // namespace lumora
