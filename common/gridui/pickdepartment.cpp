/*
 * Opens the department picker through the command table; when no picker answers, that is reported
 * and nullopt returned, otherwise the picker's own answer is returned.
 */
#include "pickdepartment.h"

#include "commandtable.h"
#include "windowrequests.h"

namespace lumora {

std::optional<QString> PickDepartment(QWidget *parent)
{
    const auto chosen = CommandTable::instance().open(DepartmentPickRequest{}, {parent, nullptr});
    if (!chosen) {
        CommandTable::NotProvided(parent);
        return std::nullopt;
    }
    return *chosen;
}

} // namespace lumora
