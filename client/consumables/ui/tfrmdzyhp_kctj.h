// "物品库存统计": the items in stock with their stock value, filtered by name, model (规格型号),
// category and origin; the cost price of an item is corrected here by hand.
#pragma once

#include "recordlistwindow.h"
#include "stockstatistics.h"

class QComboBox;
class QLineEdit;

namespace lumora {

class Tfrmdzyhp_kctj : public RecordListWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_kctj(QWidget *parent = nullptr);

    // The category drop-down and the whole list in stock.
    void FormShow();
    // "刷新(&R)": FormShow, then the filter fields emptied.
    void BtnRefreshClick();
    // "统计(&T)".
    void BtnTjClick();
    // "修改成本价" (also a double click on a row).
    void BtnEditCbjClick();
    StockStatisticsFilter filter() const;

    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QComboBox *Cmbwpfl = nullptr;
    QLineEdit *Edtcd = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

} // namespace lumora
