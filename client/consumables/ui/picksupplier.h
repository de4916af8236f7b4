// The supplier picker of the stock documents: the supplier window in picker mode.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumora {

struct SupplierChoice {
    QString code; // gyszl.bh
    QString name; // gyszl.mc
};

// The right `dzyhp_gyszl` is checked first; nullopt when refused or left without a choice.
std::optional<SupplierChoice> PickSupplier(QWidget *parent);

} // namespace lumora
