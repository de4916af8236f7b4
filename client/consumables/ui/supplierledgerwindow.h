// "供应商应付款" and "供应商应退款": every stock-in (or stock-out) with what is owed on it, and
// under it the payments (or refunds) of the current one; a document on account is settled from
// here, its lines looked at, the list searched, exported and printed as the supplier's note.
#pragma once

#include "recordlistwindow.h"
#include "settlement.h"

namespace lumora {

class DataGrid;
class QueryRowsModel;

class SupplierLedgerWindow : public RecordListWindow {
    Q_OBJECT

public:
    explicit SupplierLedgerWindow(SettlementKind kind, QWidget *parent = nullptr);

    DataGrid *settlementsGrid() const { return DBGridEh2; }
    QueryRowsModel *settlementsModel() const { return m_settlements; }

    // The whole list ("刷新(&R)"), the search dropped.
    void FormShow();
    // "付款(&F)" / "退款(&T)" and a double click on a row.
    void TBtnSettleClick();
    void TBtnLinesClick();
    void TBtnSearchClick();
    void TBtnPrintClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The payments or refunds of the current document.
    void loadSettlements();

    SettlementKind m_kind;
    DataGrid *DBGridEh2 = nullptr;
    QueryRowsModel *m_settlements = nullptr;
    bool m_shown = false;
};

} // namespace lumora
