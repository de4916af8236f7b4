// "低值易耗品资料查询": the item search of the catalogue; "查询(&S)" hands the condition back.
#pragma once

#include "itemsearch.h"
#include "sqlcondition.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class Tfrmdzyhpgl_search : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmdzyhpgl_search(QWidget *parent = nullptr);

    ItemSearchInput input() const;
    const SqlCondition &condition() const { return m_condition; }
    void BtnSearchClick();
    // Completes the category typed as initials (on leaving the field).
    void CmbwpflExit();

    QLineEdit *Edtwpbh = nullptr;
    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QComboBox *Cmbwpfl = nullptr;
    QLineEdit *Edttxm = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QComboBox *Cmbdw = nullptr;
    QLineEdit *Edtcd = nullptr;
    QLineEdit *Edtbz = nullptr;
    // ysdj, kcsl, kcsx, kcxx
    std::array<QComboBox *, 4> operators{};
    std::array<QLineEdit *, 4> values{};
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnCancel = nullptr;

private:
    SqlCondition m_condition;
};

} // namespace lumora
