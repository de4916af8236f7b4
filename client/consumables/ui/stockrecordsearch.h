// "查询" of the stock document records: one field chosen under "查询依据" and its one value (a
// text, a list to pick from or type into, a department, or two dates); the window reads its
// lists under the condition given and the dialog closes once it has.
#pragma once

#include "documentlinesmodel.h"
#include "sqlcondition.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lumora {

class DateEdit;

class StockRecordSearch : public QDialog {
    Q_OBJECT

public:
    explicit StockRecordSearch(DocumentKind kind, QWidget *parent = nullptr);

    // Shows the chosen field's control, its list read afresh.
    void TiaoJianCmbChange();
    // Emits searched; "请选择查询依据！" without a field.
    void SearchBtnClick();
    void BtnSelectbmClick();

    QComboBox *TiaoJianCmb = nullptr;
    QLineEdit *SearchStrEdt = nullptr;
    QComboBox *Cmbvalue = nullptr; // Cmbfkfs / Cmbtkfs / Cmbtj
    QLineEdit *Edtlybm = nullptr;
    QToolButton *BtnSelectbm = nullptr;
    DateEdit *DTP1 = nullptr;
    QLabel *LblTo = nullptr;
    DateEdit *DTP2 = nullptr;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

signals:
    // The condition over the joined header and saved lines; empty: everything.
    void searched(const SqlCondition &lineCondition);

private:
    DocumentKind m_kind;
};

} // namespace lumora
