// The asset card's save checks, in their fixed order, and the conversion of the whole card into
// an asset record before anything is written: the first refusal wins and nothing is stored.
#pragma once

#include "assetcardinput.h"
#include "assetrecord.h"

#include <optional>

namespace lumora {

struct AssetCardCheck {
    std::optional<AssetCardRefusal> refusal;
    AssetRecord record; // complete when there is no refusal (id 0)
    int batchCount = 0; // with a batch add: how many assets

    bool passed() const { return !refusal.has_value(); }
};

enum class AssetCardMode { Add, CopyAdd, Edit };

// The twelve checks (with a quantity of at least 1 before the service life's, and a batch count
// of at least 1 after the batch count's), then every number and amount converted (a text that is none names
// its field, with the captions of the custom columns as the card shows them). The card's own values are taken
// as shown: `yz` and `jz` are what the card computed or loaded; only a gross value the register cannot store
// is refused. In edit mode the batch settings are ignored.
AssetCardCheck CheckAssetCard(const AssetCardInput &input, AssetCardMode mode,
                              const QHash<QString, QString> &customCaptions = FactoryCustomCaptions());

// The card's arithmetic, exact in four decimals: quantity × price and gross − depreciation;
// nullopt when the result is beyond what the register stores.
std::optional<Money> GrossValue(qint64 quantity, Money price);
std::optional<Money> NetValue(Money gross, Money depreciation);

} // namespace lumora
