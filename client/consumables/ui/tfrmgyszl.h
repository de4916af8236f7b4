// "供应商资料管理": the supplier list with its maintenance, search, import, export, print and
// the account view. Opened by a stock document it is the supplier picker and hands back the
// chosen supplier's code and name.
#pragma once

#include "recordlistwindow.h"

namespace lumora {

class Tfrmgyszl : public RecordListWindow {
    Q_OBJECT

public:
    enum class Mode { Maintenance, Picker };
    explicit Tfrmgyszl(Mode mode = Mode::Maintenance, QWidget *parent = nullptr);

    // The mode's caption and hint, and the whole list ("刷新(&R)").
    void FormShow();
    void TBtnAddClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
    void TBtnSearchClick();
    void TBtnInExcelClick();
    void TBtnBillClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openSupplierDialog(bool adding);

    Mode m_mode;
    bool m_shown = false;
};

} // namespace lumora
