// "修改物品成本价": the current item of the stock statistics with its present cost price and the
// new one, written to the item once the operator confirms.
#pragma once

#include "itemvaluedialog.h"

namespace lumora {

class Tfrmdzyhp_kctj_cbj : public ItemValueDialog {
    Q_OBJECT

public:
    Tfrmdzyhp_kctj_cbj(const RecordListWindow &list, QWidget *parent = nullptr);

    void BtnOkClick() override;

    QLineEdit *Edtycbj = nullptr;
    QLineEdit *Edtxcbj = nullptr;
};

} // namespace lumora
