// The batch transfer: the ticked assets of the transfer basket moved to one department, location
// and custodian under one number.
#pragma once

#include "basketdialog.h"
#include "transferfields.h"

class QLabel;
class QPushButton;

namespace lumora {

class RegisterView;

class Tfrmzcgl_zcdb_batch : public BasketDialog {
    Q_OBJECT

public:
    // registerView: the register read again after the save (none: nothing to read).
    explicit Tfrmzcgl_zcdb_batch(RegisterView *registerView = nullptr, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcdb_batch() override;

    QString transferNumber() const;

    void BtnSaveClick();
    void BtnPrintClick();
    void DTdbrqChange();

    TransferFields fields; // the transfer date, new values, people and remark
    QLabel *Lbldb_id = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnExit = nullptr;

protected:
    // The basket is read when the window first shows.
    void showEvent(QShowEvent *event) override;

private:
    RegisterView *m_registerView = nullptr;
    bool m_shown = false;
};

} // namespace lumora
