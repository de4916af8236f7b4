// "库存警戒物品查询": narrows the alert list by item fields; the list reads itself under the
// condition and the dialog closes once it has.
#pragma once

#include "sqlcondition.h"
#include "stockalerts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class Tfrmdzyhp_kcalert_search : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_kcalert_search(QWidget *parent = nullptr);

    StockAlertSearchInput input() const;
    void BtnSearchClick();

    QLineEdit *Edtwpbh = nullptr;
    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edttxm = nullptr;
    QComboBox *Cmbwpfl = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtcd = nullptr;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnCancel = nullptr;

signals:
    void searched(const SqlCondition &condition);
};

} // namespace lumora
