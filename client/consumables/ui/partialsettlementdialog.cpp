#include "partialsettlementdialog.h"

namespace lumora {

std::optional<Money> PartialSettlementDialog::ask(Kind kind, Money due, std::optional<Money> recorded,
                                                  QWidget *parent, const QString &number)
{
    PartialSettlementDialog dialog(kind, number, due, recorded, parent);
    dialog.exec();
    return dialog.confirmed();
}

PartialSettlementDialog::PartialSettlementDialog(Kind kind, const QString &, Money due, std::optional<Money>,
                                                 QWidget *parent)
    : QDialog(parent), m_kind(kind), m_due(due)
{
}

void PartialSettlementDialog::BtnokClick() {}

} // namespace lumora
