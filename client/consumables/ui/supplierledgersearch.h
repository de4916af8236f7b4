// "供应商应付款查询" and "供应商应退款查询": one field of the documents chosen under "查询依据"
// and its one value (a text, a list to pick from or type into, or two dates); the window reads
// its list under the condition given and the dialog closes once it has.
#pragma once

#include "settlement.h"
#include "sqlcondition.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class DateEdit;

class SupplierLedgerSearch : public QDialog {
    Q_OBJECT

public:
    explicit SupplierLedgerSearch(SettlementKind kind, QWidget *parent = nullptr);

    // Shows the chosen field's control, its list read afresh.
    void TiaoJianCmbChange();
    // Emits searched; "请选择查询依据！" without a field.
    void SearchBtnClick();

    QComboBox *TiaoJianCmb = nullptr;
    QLineEdit *SearchStrEdt = nullptr;
    QComboBox *Cmbvalue = nullptr; // Cmbfkfs / Cmbtkfs
    DateEdit *DTP1 = nullptr;
    QLabel *LblTo = nullptr;
    DateEdit *DTP2 = nullptr;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

signals:
    void searched(const SqlCondition &condition);

private:
    SettlementKind m_kind;
};

} // namespace lumora
