/*
 * Checks the base_bmyg right, then opens the staff window as a picker and returns its picked
 * value.
 */
#include "pickcustodian.h"

#include "checkpermission.h"
#include "tfrmbmygzl.h"

namespace lumora {

std::optional<QString> PickCustodian(QWidget *parent)
{
    if (!CheckPermission(QStringLiteral("base_bmyg"), parent))
        return std::nullopt;
    Tfrmbmygzl window(Tfrmbmygzl::Mode::Picker, parent);
    window.exec();
    return window.pickedValue();
}

} // namespace lumora
