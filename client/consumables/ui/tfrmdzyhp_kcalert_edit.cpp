/*
 * Edits the upper and lower stock limits of the alert list's current row. The constructor seeds
 * both fields from that row's "kcsx" and "kcxx" columns. BtnOkClick checks them, asks the operator
 * to confirm, then writes them to the item inside a transaction, and it accepts the dialog only
 * when that transaction reports success.
 */
#include "tfrmdzyhp_kcalert_edit.h"

#include "dialogkeys.h"
#include "messages.h"
#include "recordlistwindow.h"
#include "selectallonclick.h"
#include "stockalerts.h"
#include "transactionui.h"

#include <QLineEdit>

namespace lumora {

Tfrmdzyhp_kcalert_edit::Tfrmdzyhp_kcalert_edit(const RecordListWindow &list, QWidget *parent)
    : ItemValueDialog(list, parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kcalert_edit"));
    setWindowTitle(QStringLiteral("修改物品库存警戒值"));
    Edtkcsx = addField(QStringLiteral("库存上限"), QStringLiteral("Edtkcsx"),
                       list.currentText(QStringLiteral("kcsx")));
    Edtkcxx = addField(QStringLiteral("库存下限"), QStringLiteral("Edtkcxx"),
                       list.currentText(QStringLiteral("kcxx")));
    for (QLineEdit *field : {Edtkcsx, Edtkcxx}) {
        DialogKeys::numberField(field, QStringLiteral("0"));
        SelectAllOnClick(field);
    }
    Edtkcsx->setFocus();
}

void Tfrmdzyhp_kcalert_edit::BtnOkClick()
{
    const auto checked = StockAlerts::CheckLimits(Edtkcsx->text(), Edtkcxx->text());
    // A refusal from CheckLimits carries both its message and which of the two fields was at
    // fault, so the cursor goes back to the rejected value.
    if (const auto *refusal = std::get_if<StockLimitsRefusal>(&checked)) {
        Messages::show(refusal->message, this);
        (refusal->focus == StockLimitField::Upper ? Edtkcsx : Edtkcxx)->setFocus();
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要修改该物品的库存警戒值吗？"), this))
        return;
    // This std::get cannot fail, because the refusal alternative has already returned above.
    const StockLimits limits = std::get<StockLimits>(checked);
    const qint64 id = itemId();
    if (RunInTransaction(
            this, [&] { StockAlerts::setLimits(id, limits); },
            MessageText{QStringLiteral("提醒"), QStringLiteral("库存警戒数值修改成功！")}))
        accept();
}

} // namespace lumora
