// "查询" of the consumables' document lists (stock records, supplier payables and refunds): one
// field chosen under "查询依据" and its one value (a text, a list to pick from or type into, a
// department, or two dates); the window reads its lists under the condition given and the dialog
// closes once it has.
#pragma once

#include "onefieldsearch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lumora {

class DateEdit;

// What tells one list's search from another's.
struct OneFieldSearchSetup {
    QString objectName{};
    QString group{};    // the group box's title
    QString listName{}; // the list control's name (Cmbfkfs, Cmbtkfs, Cmbtj)
    QList<OneFieldSearchField> fields{};
};

class OneFieldSearchDialog : public QDialog {
    Q_OBJECT

public:
    explicit OneFieldSearchDialog(OneFieldSearchSetup setup, QWidget *parent = nullptr);

    // Shows the chosen field's control, its list read afresh.
    void TiaoJianCmbChange();
    // Emits searched; "请选择查询依据！" without a field.
    void SearchBtnClick();
    void BtnSelectbmClick();

    QComboBox *TiaoJianCmb = nullptr;
    QLineEdit *SearchStrEdt = nullptr;
    QComboBox *Cmbvalue = nullptr;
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
    // The condition of OneFieldSearchCondition over the setup's fields.
    void searched(const SqlCondition &condition);

private:
    QList<OneFieldSearchField> m_fields;
};

} // namespace lumora
