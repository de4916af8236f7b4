/*
 * Checks the dzyhp_gyszl right, then runs the supplier window modally as a picker and turns its
 * picked values into a code and a name.
 */
#include "picksupplier.h"

#include "checkpermission.h"
#include "tfrmgyszl.h"

namespace lumora {

std::optional<SupplierChoice> PickSupplier(QWidget *parent)
{
    if (!CheckPermission(QStringLiteral("dzyhp_gyszl"), parent))
        return std::nullopt;
    Tfrmgyszl window(Tfrmgyszl::Mode::Picker, parent);
    window.exec();
    const std::optional<QStringList> picked = window.pickedValues();
    if (!picked)
        return std::nullopt;
    // QStringList::value gives an empty string for a missing position, so a short list still
    // yields a choice.
    return SupplierChoice{picked->value(0), picked->value(1)};
}

} // namespace lumora
