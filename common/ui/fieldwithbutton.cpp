/*
 * Lays the field and the button in one row with no margins, two pixels apart; stretch 1 gives the
 * field all the spare width.
 */
#include "fieldwithbutton.h"

#include <QHBoxLayout>
#include <QWidget>

namespace lumora {

QWidget *FieldWithButton(QWidget *field, QWidget *button)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(field, 1);
    row->addWidget(button);
    return box;
}

} // namespace lumora
