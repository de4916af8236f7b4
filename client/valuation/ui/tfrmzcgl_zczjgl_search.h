// The depreciation search: 18 criteria over this workstation's result and its assets; "查询"
// hands the bound condition to the window, which lists the rows found, and closes.
#pragma once

#include "depreciationsearch.h"
#include "sqlcondition.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumora {

class DateEdit;

class Tfrmzcgl_zczjgl_search : public QDialog {
    Q_OBJECT

public:
    // list: lists the rows of a condition; false when it failed (the dialog then stays open).
    explicit Tfrmzcgl_zczjgl_search(std::function<bool(const SqlCondition &)> list,
                                    QWidget *parent = nullptr);

    QRadioButton *Opt1 = nullptr; // 模糊查询
    QRadioButton *Opt2 = nullptr; // 精确查询
    QLineEdit *Edtzcbh = nullptr;
    QComboBox *Cmbzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QComboBox *Cmbzjff = nullptr;
    QComboBox *Cmbzjfs = nullptr;
    QComboBox *Cmbsyqk = nullptr;
    QLineEdit *Edtsybm = nullptr;
    QAction *EdtsybmButton = nullptr;
    QComboBox *Cmbcfdd = nullptr;
    QLineEdit *Edtzcfl = nullptr;
    QAction *EdtzcflButton = nullptr;
    QCheckBox *Check1 = nullptr;
    DateEdit *IN_DTP1 = nullptr;
    DateEdit *IN_DTP2 = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The operator list and value field of a number criterion, by their names.
    QComboBox *operatorList(const QString &name) const { return m_operators.value(name); }
    QLineEdit *valueField(const QString &name) const { return m_values.value(name); }

    void SearchBtnClick();
    DepreciationSearchInput input() const;

private:
    std::function<bool(const SqlCondition &)> m_list;
    QHash<QString, QComboBox *> m_operators;
    QHash<QString, QLineEdit *> m_values;
};

} // namespace lumora
