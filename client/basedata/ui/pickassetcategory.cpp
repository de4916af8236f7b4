/*
 * Checks the base_zclb right, then opens the category window as a picker and returns its picked
 * text.
 */
#include "pickassetcategory.h"

#include "checkpermission.h"
#include "tfrmzclb.h"

namespace lumora {

std::optional<QString> PickAssetCategory(QWidget *parent)
{
    if (!CheckPermission(QStringLiteral("base_zclb"), parent))
        return std::nullopt;
    Tfrmzclb window(Tfrmzclb::Mode::Picker, parent);
    window.exec();
    return window.pickedText();
}

} // namespace lumora
