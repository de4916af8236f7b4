// The four depreciation methods an asset may have, in the order every list shows them.
#pragma once

#include <QStringList>

namespace lumora {

const QStringList &DepreciationMethods();

} // namespace lumora
