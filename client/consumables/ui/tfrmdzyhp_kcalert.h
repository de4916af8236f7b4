// "库存警戒物品": the items whose stock has reached a limit, narrowed by a search; an item's
// limits are changed here.
#pragma once

#include "recordlistwindow.h"

namespace lumora {

class Tfrmdzyhp_kcalert : public RecordListWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_kcalert(QWidget *parent = nullptr);

    // The whole alert list ("刷新(&R)").
    void FormShow();
    void TBtnSearchClick();
    // "修改警戒值(&M)" (also a double click on a row). The item stays listed with its new limits
    // until the list is read again.
    void TBtnEditClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace lumora
