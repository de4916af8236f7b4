// 资产维修情况查询: the repairs with their assets, search, modify through the repair entry, delete.
#pragma once

#include "movementrecordlist.h"

namespace lumora {

class Tfrmzcwx_info : public MovementRecordList {
    Q_OBJECT

public:
    explicit Tfrmzcwx_info(QWidget *parent = nullptr);

    void TBtnSearchClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
};

} // namespace lumora
