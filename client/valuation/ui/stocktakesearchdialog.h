// "查询": the search dialogs of the stock-take window (over the working copy) and of the
// stock-take records (over the records joined with the register). Both share one layout: 13 text
// fields, the number fields with their operators, three date ranges, and the fuzzy/exact switch.
#pragma once

#include "sqlcondition.h"
#include "stocktakesearch.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lumora {

class DateEdit;

class StocktakeSearchDialog : public QDialog {
    Q_OBJECT

public:
    enum class Over { WorkingCopy, Records };
    StocktakeSearchDialog(Over over, QWidget *parent = nullptr);

    // The condition of the last "查询(&S)".
    const SqlCondition &condition() const { return m_condition; }
    // A control by the name the dialog gives it (Edtzcbh, Cmbzcmc, Cmbyz_tj, Edtyz, Check1 …).
    template <typename T> T *control(const QString &name) const { return findChild<T *>(name); }

    void BtnSearchClick();

private:
    StocktakeSearch gather() const;

    Over m_over;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    SqlCondition m_condition;
};

class Tfrmzcpd_search : public StocktakeSearchDialog {
    Q_OBJECT
public:
    explicit Tfrmzcpd_search(QWidget *parent = nullptr) : StocktakeSearchDialog(Over::WorkingCopy, parent) {}
};

class Tfrmzcpd_info_search : public StocktakeSearchDialog {
    Q_OBJECT
public:
    explicit Tfrmzcpd_info_search(QWidget *parent = nullptr) : StocktakeSearchDialog(Over::Records, parent) {}
};

} // namespace lumora
