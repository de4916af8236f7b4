// "保管人员资料查询": the fields of the custodian search; the window reads its list under the
// condition they give.
#pragma once

#include "sqlcondition.h"
#include "staffsearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lumora {

class Tfrmbmygzl_search : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmbmygzl_search(QWidget *parent = nullptr);

    // Reads the fields as they stand at the time of the call, whether or not search was pressed.
    // exact is true only when Opt2 is checked.
    StaffSearchCriteria criteria() const;
    // The condition of the last "查询(&S)".
    const SqlCondition &condition() const { return m_condition; }
    void BtnSearchClick();
    void BtnSelectGzbmClick();

    // Chklysj gates the 录用时间 range DT1_Lysj to DT2_Lysj. Chklzsj below gates the 离职时间 range the
    // same way.
    QCheckBox *Chklysj = nullptr;
    QDateEdit *DT1_Lysj = nullptr;
    QDateEdit *DT2_Lysj = nullptr;
    QCheckBox *Chklzsj = nullptr;
    QDateEdit *DT1_Lzsj = nullptr;
    QDateEdit *DT2_Lzsj = nullptr;
    QLineEdit *Edtygbh = nullptr;
    QLineEdit *Edtname = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QComboBox *CmbSex = nullptr;
    QLineEdit *Edtlxdh = nullptr;
    QLineEdit *Edtmobile = nullptr;
    QLineEdit *Edtsfzh = nullptr;
    QLineEdit *Edtgzbm = nullptr;
    QToolButton *BtnSelectGzbm = nullptr;
    QLineEdit *Edtlxdz = nullptr;
    QLineEdit *Edtbz = nullptr;
    QComboBox *CmbSflz = nullptr;
    // Opt1 and Opt2 are the fuzzy and exact choices taken from the shared mode row.
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnCancel = nullptr;

private:
    // Holds a default-constructed condition until the first search, and is replaced by each search
    // after that.
    SqlCondition m_condition;
};

} // namespace lumora
