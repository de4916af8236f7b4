// This machine's address on the local network, as the programs show and offer it.
#pragma once

#include <QString>

namespace lumora {

// The first IPv4 address that is neither loopback nor link-local, or "" when there is none.
QString FirstLocalIPv4();

} // namespace lumora
