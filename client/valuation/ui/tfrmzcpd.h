// "资产盘点": the stock-take window over the working copy. Counts come from a wedge scanner (or
// the keyboard) in scan mode, or from a count file in import mode; "保存数据" writes the shown
// counted rows back to the register and records them.
#pragma once

#include "scanlineedit.h"
#include "sqlcondition.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lumora {

class DataGrid;
class DateEdit;
class QueryRowsModel;
class RegisterView;
class StocktakeCopy;

class Tfrmzcpd : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcpd(RegisterView *registerView, QWidget *parent = nullptr);
    ~Tfrmzcpd() override;

    QPushButton *BtnCsh;
    QPushButton *BtnDrsj;
    QPushButton *BtnSave;
    QPushButton *BtnSearch;
    QPushButton *BtnRefresh;
    QPushButton *BtnExport;
    QPushButton *BtnPrint;
    QPushButton *BtnReportDesigner;
    QPushButton *BtnClose;
    QRadioButton *Opt1;
    QRadioButton *Opt2;
    QWidget *Panel2;
    DateEdit *DTpdrq;
    QComboBox *Cmbpdr;
    ScanLineEdit *Edtid;
    ScanLineEdit *Edtpdsl;
    QLabel *lblzcsl;
    DataGrid *DBGridEh1;

    QueryRowsModel *model() const { return m_model; }

    void FormShow();
    void BtnCshClick();
    void BtnDrsjClick();
    void BtnSaveClick();
    void TBtnSearchClick();
    // "刷新(&R)": every row in copy order, search and sort dropped. False on a failure (shown).
    bool BtnRefreshClick();
    void TBtnExportClick();
    void BtnPrintClick();
    void BtnReportDesignerClick();
    void EdtidEnter();
    void EdtpdslEnter();
    // Lists the rows of the copy under a search condition.
    bool showRows(const SqlCondition &condition);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setScanMode(bool scan);
    // Rebuilds the working copy and shows it; a failure leaves the list closed.
    bool rebuildCopy();
    // After a failed rebuild the copy is the one before, rolled back: nothing counts into it,
    // nothing shows or saves it until a rebuild succeeds. False (with the message) then.
    bool copyReady(QWidget *focus = nullptr);

    RegisterView *m_registerView = nullptr;
    // Kept for the window's life: its statements are prepared once, not at every scan.
    std::unique_ptr<StocktakeCopy> m_copy;
    QueryRowsModel *m_model = nullptr;
    SqlCondition m_condition;
    bool m_shown = false;
    bool m_copyReady = false;
};

} // namespace lumora
