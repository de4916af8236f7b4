// The depreciation window: the month chosen, the computation of every depreciable asset into
// this workstation's rows of zc_zj, their list with search, the save into the register, the
// export, six prints and their designers.
#pragma once

#include "depreciationrun.h"
#include "sqlcondition.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;
class RegisterView;

class Tfrmzcgl_zczjgl : public QDialog {
    Q_OBJECT

public:
    // workstation: this computer's name, which keys its rows.
    Tfrmzcgl_zczjgl(RegisterView *registerView, const QString &workstation, QWidget *parent = nullptr);
    ~Tfrmzcgl_zczjgl() override;

    QPushButton *TBtnJszj = nullptr;
    QPushButton *TBtnSave = nullptr;
    QPushButton *TBtnSearch = nullptr;
    QPushButton *TBtnExport = nullptr;
    QPushButton *TBtnPrint = nullptr;
    QPushButton *BitBtn1 = nullptr; // 报表设计
    QPushButton *BitBtn2 = nullptr; // 关闭
    QLineEdit *Edtyear = nullptr;
    QLineEdit *Edtmonth = nullptr;
    DataGrid *DBGridEh1 = nullptr;
    QMenu *Pop_print = nullptr;
    QMenu *Pop_designer = nullptr;

    // Month edits on today (corrected again on leaving them), the layout, this workstation's
    // rows emptied.
    void FormShow();
    void TBtnJszjClick();
    void TBtnSaveClick();
    void TBtnSearchClick();
    void TBtnExportClick();
    // Lists this workstation's rows found by a search's condition (empty: all); false on a
    // database error, which is shown.
    bool listRows(const SqlCondition &search);

    // The prints and the designers, in their menus' order.
    enum class Print { List1, List2, ByCategory, ByDepartment, CategoryTotals, DepartmentTotals };
    void print(Print which);
    void design(Print which);

    QueryRowsModel *model() const { return m_model; }
    const QString &workstation() const { return m_workstation; }
    // The month of the rows listed; invalid before a computation.
    QDate computedMonth() const { return m_computedMonth; }
    const SqlCondition &searchCondition() const { return m_search; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    RegisterView *m_registerView = nullptr;
    QString m_workstation;
    QueryRowsModel *m_model = nullptr;
    QDate m_computedMonth;
    SqlCondition m_search;
    bool m_shown = false;
};

} // namespace lumora
