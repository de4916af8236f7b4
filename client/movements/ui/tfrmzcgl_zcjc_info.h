// 资产借出情况查询: the outstanding lends, with the overdue filter, modify, the hand-over of one
// lend to the return dialog and delete.
#pragma once

#include "movementrecordlist.h"

namespace lumora {

class Tfrmzcgl_zcjc_info : public MovementRecordList {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcjc_info(QWidget *parent = nullptr);

    void TBtnGuoqiClick();
    void TBtnModifyClick();
    void TBtnReturnClick();
    void TBtnDeleteClick();
    void TBtnSearchClick();
};

} // namespace lumora
