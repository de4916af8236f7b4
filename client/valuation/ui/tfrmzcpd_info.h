// "资产盘点情况查询": the saved stock-take records with their assets' current cards; search,
// delete with the reversal of the record's quantity change, export, print and design.
#pragma once

#include "recordlistwindow.h"

namespace lumora {

class RegisterView;

class Tfrmzcpd_info : public RecordListWindow {
    Q_OBJECT

public:
    explicit Tfrmzcpd_info(RegisterView *registerView, QWidget *parent = nullptr);

    void FormShow();
    void TBtnSearchClick();
    void TBtnDeleteClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    RegisterView *m_registerView = nullptr;
    bool m_shown = false;
};

} // namespace lumora
