// 出库登记: a stock-out document. Without a supplier it issues goods to a department (no money
// moves); naming a supplier makes it a return, with the refund the supplier owes. One setter
// puts the window in either state.
#pragma once

#include "stockoutsave.h"
#include "supplierdocumentwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class Tfrmdzyhp_ckdj : public SupplierDocumentWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_ckdj(QWidget *parent = nullptr);

    QComboBox *Cmbgys;
    QToolButton *BtnSelectGys;
    QLabel *Lblgysbh;
    QComboBox *Cmbcklx;
    QLabel *Label7; // the person field's caption
    QComboBox *Cmblyr_or_jsr;
    QToolButton *BtnSelectlyr;
    QLineEdit *Edtlybm;
    QToolButton *BtnSelectbm;
    QComboBox *Cmbtkfs;
    QPushButton *Btnbufentuikuan;

    bool isReturn() const { return m_return; }
    StockOutDocument document() const;

    // The issue state (no supplier: a receiving department and a receiver, no money) or the
    // return state (a supplier's handler and the refund). Leaving the return drops the refund
    // recorded at entry.
    void setReturnState(bool isReturn);

    void BtnSelectbmClick();

protected:
    void supplierChanged(SupplierChange change) override;
    bool wayOpen() const override { return m_return; }
    void clearOwnFields() override;
    std::optional<DocumentRefusal> checkDocument() const override;
    QString saveDocument() override;
    void fillPrint(StockDocumentPrint &print) const override;

private:
    bool m_return = false;
};

} // namespace lumora
