// 资产归还情况查询: the returns, with delete.
#pragma once

#include "movementrecordlist.h"

namespace lumora {

class Tfrmzcgl_zcgh_info : public MovementRecordList {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcgh_info(QWidget *parent = nullptr);

    void TBtnSearchClick();
    void TBtnDeleteClick();
};

} // namespace lumora
