/*
 * Checks the dzyhp_yhpfl right, then runs the consumables category window modally as a picker and
 * returns the name picked there.
 */
#include "pickconsumablecategory.h"

#include "checkpermission.h"
#include "tfrmdzyhpfl.h"

namespace lumora {

std::optional<QString> PickConsumableCategory(QWidget *parent)
{
    if (!CheckPermission(QStringLiteral("dzyhp_yhpfl"), parent))
        return std::nullopt;
    Tfrmdzyhpfl window(Tfrmdzyhpfl::Role::Picker, parent);
    window.exec();
    return window.pickedName();
}

} // namespace lumora
