// The card's computed fields while the operator types: the gross value follows the quantity and
// the price, the net value the gross value and the accumulated depreciation. A text that is not
// a number yet (a lone ".", "1.2.3") or a product beyond what the register stores leaves the
// shown values as they are; the save check reports it.
#pragma once

#include <QString>

namespace lumora {

struct AssetCardValues {
    QString yz; // Edtyz
    QString jz; // Edtjz
};

// After the quantity or the price changed.
AssetCardValues ValuesAfterQuantityOrPrice(const QString &zcsl, const QString &dj, const QString &ljzj,
                                           const AssetCardValues &shown);
// After the accumulated depreciation changed.
AssetCardValues ValuesAfterDepreciation(const QString &ljzj, const AssetCardValues &shown);

} // namespace lumora
