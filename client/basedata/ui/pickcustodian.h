// What the custodian, handler, requisitioner and counter fields of the asset card, the asset
// split and the stock documents run: the staff list as a picker.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumora {

// Checks the right base_bmyg, shows the departments and custodians window as a picker and
// returns the chosen staff member's name; nullopt when refused or left without choosing.
std::optional<QString> PickCustodian(QWidget *parent);

} // namespace lumora
