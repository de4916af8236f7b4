// "供应商资料查询": the ten fields of the supplier search; the list reads itself under the
// condition they give and the dialog closes once it has.
#pragma once

#include "sqlcondition.h"
#include "suppliers.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class Tfrmgyszl_search : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmgyszl_search(QWidget *parent = nullptr);

    SupplierSearchInput input() const;
    // Emits searched; the list accepts the dialog when it read its rows.
    void BtnSearchClick();

    QLineEdit *Edtgysbh = nullptr;
    QLineEdit *Edtgysmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QLineEdit *Edtlxr = nullptr;
    QLineEdit *Edtlxdh = nullptr;
    QLineEdit *Edtmobile = nullptr;
    QLineEdit *Edtcz = nullptr;
    QLineEdit *Edtlxdz = nullptr;
    QLineEdit *Edtyhzh = nullptr;
    QLineEdit *Edtbz = nullptr;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnCancel = nullptr;

signals:
    void searched(const SqlCondition &condition);
};

} // namespace lumora
