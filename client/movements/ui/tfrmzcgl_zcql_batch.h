// The batch disposal: the ticked assets of the disposal basket disposed of under one number.
#pragma once

#include "basketdialog.h"
#include "disposalfields.h"

class QPushButton;

namespace lumora {

class Tfrmzcgl_zcql_batch : public BasketDialog {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcql_batch(QWidget *parent = nullptr);
    ~Tfrmzcgl_zcql_batch() override;

    void BtnSaveClick();
    void BtnPrintClick();

    DisposalFields fields; // date, method, disposer, approver, remark
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *BtnPrint = nullptr;

signals:
    // After the commit: the register lists the assets left.
    void disposed();

protected:
    // The basket is read when the window first shows.
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace lumora
