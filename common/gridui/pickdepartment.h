// What a department field's button runs: the department picker of the base data.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumora {

// The chosen department's path; nullopt when the operator left without choosing (or the picker
// is not there, which is said).
std::optional<QString> PickDepartment(QWidget *parent);

} // namespace lumora
