// 入库登记: a stock-in document from a supplier; its save receives the lines into stock at the
// moving-average cost and books what is paid at entry on the supplier's account.
#pragma once

#include "stockinsave.h"
#include "supplierdocumentwindow.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace lumora {

class Tfrmdzyhp_rkdj : public SupplierDocumentWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_rkdj(QWidget *parent = nullptr);

    QComboBox *Cmbgys;
    QToolButton *BtnSelectGys;
    QLabel *Lblgysbh;
    QComboBox *Cmbjsr;
    QToolButton *BtnSelectJsr;
    QComboBox *Cmbrklx;
    QComboBox *Cmbfkfs;
    QPushButton *BtnAddNew;
    QPushButton *Btnzhifubufen;
    QAction *SubMenu_AddNew;

    // The document as the fields hold it.
    StockInDocument document() const;

    void BtnAddNewClick();

protected:
    std::optional<DocumentRefusal> checkDocument() const override;
    QString saveDocument() override;
};

} // namespace lumora
