#include "pickassetcategory.h"

namespace lumora {

std::optional<QString> PickAssetCategory(QWidget *)
{
    return std::nullopt; // the category window arrives with the categories
}

} // namespace lumora
