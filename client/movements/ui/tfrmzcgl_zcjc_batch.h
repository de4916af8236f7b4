// The batch lend: the ticked assets of the lend basket lent to one department under one number.
#pragma once

#include "basketdialog.h"
#include "lendchecks.h"
#include "lendfields.h"

class QLabel;
class QPushButton;

namespace lumora {

class Tfrmzcgl_zcjc_batch : public BasketDialog {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcjc_batch(QWidget *parent = nullptr);
    ~Tfrmzcgl_zcjc_batch() override;

    QString lendNumber() const;

    void BtnSaveClick();
    void BtnPrintClick();
    void DTjcrqChange();

    LendFields fields; // the lend date, people, quantity, return date and remark
    QLabel *Lbllent_id = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnExit = nullptr;

protected:
    // The basket is read when the window first shows.
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace lumora
