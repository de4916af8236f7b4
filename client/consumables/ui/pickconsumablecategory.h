// What the item dialogs' category button runs: the consumables category window as a picker.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumora {

// Checks the right dzyhp_yhpfl, shows the category window as a picker and returns the chosen
// category's name; nullopt when refused or left without choosing.
std::optional<QString> PickConsumableCategory(QWidget *parent);

} // namespace lumora
