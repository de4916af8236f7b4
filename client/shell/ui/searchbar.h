// The search bar above the asset grid: one field of the card, an input that suits it, and a
// search over the whole register.
#pragma once

#include "assetsearch.h"
#include "sqlcondition.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace lumora {

class SearchBar : public QWidget {
    Q_OBJECT

public:
    explicit SearchBar(QWidget *parent = nullptr);

    void CmbfieldChange();
    void BtnSearchClick();
    // Empties the bar and lists every asset (also the asset grid's "显示全部资产").
    void pop_RefreshClick();
    void BtnAllClick() { pop_RefreshClick(); }

    // The input panel that decides the condition.
    SearchInputKind visibleInput() const;
    // What the bar holds now, as a search would read it.
    SearchInput currentInput() const;

    QLabel *Label1;
    QComboBox *Cmbfield;
    QLabel *Label2;
    QStackedWidget *Inputs; // the four input panels at the same place
    QWidget *Pel_Edt;
    QLineEdit *Edtsearch;
    QWidget *Pel_Number;
    QComboBox *Cmbtj;
    QLineEdit *Edttj_value;
    QWidget *Pel_Date;
    QDateEdit *DT_Date1;
    QDateEdit *DT_Date2;
    QWidget *Pel_zjff;
    QComboBox *Cmbzjff;
    QPushButton *BtnSearch;
    QPushButton *Btnzuhe_search;
    QPushButton *BtnZc_In_Excel;
    QPushButton *BtnAll;
    QPushButton *BtnExport;

signals:
    // The asset list is to be reloaded with this condition (none: every asset).
    void registerQueryRequested(const lumora::SqlCondition &condition);
    void combinedSearchRequested(); // "组合查询(&Z)"
    void importRequested();         // "Excel导入(&I)"
    void exportRequested();         // "Excel导出(&O)"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace lumora
