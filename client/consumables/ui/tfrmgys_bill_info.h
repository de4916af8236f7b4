// "供应商账务情况查询": each supplier's running totals, for every supplier or for the one whose
// exact name is in the supplier box.
#pragma once

#include "recordlistwindow.h"

class QComboBox;

namespace lumora {

class Tfrmgys_bill_info : public RecordListWindow {
    Q_OBJECT

public:
    // supplierName: the supplier box's text on opening (empty: every supplier).
    explicit Tfrmgys_bill_info(const QString &supplierName, QWidget *parent = nullptr);

    // Fills the supplier box's list and reads the totals for its text.
    void FormShow();
    // The box emptied, every supplier.
    void TBtnRefreshClick();

    QComboBox *Cmbgys = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CmbgysChange(const QString &text);

    bool m_shown = false;
};

} // namespace lumora
