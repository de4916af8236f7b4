// The asset card's required fields as an operator fills them, for the card's window tests.
#pragma once

#include "optionaldateedit.h"
#include "tfrmzcgl_add.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace lumora::test {

inline void FillRequiredCardFields(Tfrmzcgl_add &card, const QString &number)
{
    card.Edtzcbh->setText(number);
    card.Cmbzcmc->setEditText(QStringLiteral("台式电脑"));
    card.Edtssfl->setText(QStringLiteral("01.办公设备"));
    card.Cmbcfdd->setEditText(QStringLiteral("二楼机房"));
    card.Edtsybm->setText(QStringLiteral("行政部"));
    card.Cmbbgry->setEditText(QStringLiteral("张三"));
    card.DTgzrq->setOptionalDate(QDate(2026, 3, 1));
}

} // namespace lumora::test
