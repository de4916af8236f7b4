// "修改物品库存警戒值": the current item of the alert list with its upper and lower stock
// limits, written to the item once the operator confirms.
#pragma once

#include "itemvaluedialog.h"

namespace lumora {

class Tfrmdzyhp_kcalert_edit : public ItemValueDialog {
    Q_OBJECT

public:
    Tfrmdzyhp_kcalert_edit(const RecordListWindow &list, QWidget *parent = nullptr);

    void BtnOkClick() override;

    QLineEdit *Edtkcsx = nullptr;
    QLineEdit *Edtkcxx = nullptr;
};

} // namespace lumora
