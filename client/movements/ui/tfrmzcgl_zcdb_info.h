// 资产调拨情况查询: the transfers of assets in the register, with modify through the transfer
// entry and delete (which leaves the asset where the transfer put it).
#pragma once

#include "movementrecordlist.h"

namespace lumora {

class Tfrmzcgl_zcdb_info : public MovementRecordList {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcdb_info(QWidget *parent = nullptr);

    void TBtnSearchClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
};

} // namespace lumora
