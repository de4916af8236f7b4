// What the asset card's category button runs: the category window as a picker.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumora {

// Checks the right base_zclb, shows the asset category window as a picker and returns the chosen
// node's text (`lb_id` + "." + `lb_name`); nullopt when refused or left without choosing.
std::optional<QString> PickAssetCategory(QWidget *parent);

} // namespace lumora
