// "供货商应付款单据_入库明细详单" and "供货商应退款单据_出库明细详单": the saved lines of one
// stock-in or stock-out with its header's supplier columns, exported and printed.
#pragma once

#include "recordlistwindow.h"
#include "settlement.h"

namespace lumora {

class SupplierLedgerLines : public RecordListWindow {
    Q_OBJECT

public:
    SupplierLedgerLines(SettlementKind kind, const QString &documentNumber, QWidget *parent = nullptr);

    void FormShow();
    void TBtnPrintClick();

private:
    // A stock-out to a department: its lines show who took them instead of the supplier.
    bool isIssue() const;

    SettlementKind m_kind;
    QString m_number;
};

} // namespace lumora
