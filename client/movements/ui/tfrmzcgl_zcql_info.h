// 资产清理情况查询: every disposal with its archived card; delete a disposal with its card,
// reinstate the asset into the register, and open the archive of the current asset's cards.
#pragma once

#include "movementrecordlist.h"

namespace lumora {

class Tfrmzcgl_zcql_info : public MovementRecordList {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcql_info(QWidget *parent = nullptr);

    void TBtnSearchClick();
    void TBtnRecoveClick();
    void TBtnDeleteClick();
    void TBtnHistoryClick();
    // The number the archive is opened on: the current row's, empty without rows.
    QString DisposalArchiveFilter() const;
};

} // namespace lumora
