// The system log viewer "系统日志": the login log filtered by period and operator, its purges,
// print and export.
#pragma once

#include "loginlogquery.h"

#include <QDate>
#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmrzinfo : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmrzinfo(QWidget *parent = nullptr);

    void FormShow();
    void LoadLogList();
    void CmbrqChange();
    void TBtnDeleteAllClick();
    void KeepLastClick(LogKeep keep); // N1 to N4
    void TBtnExportClick();
    void TBtnPrintClick();

    int listRowCount() const;

    QComboBox *Cmbrq = nullptr;
    QDateEdit *DTP1 = nullptr;
    QDateEdit *DTP2 = nullptr;
    QComboBox *Cmbczy = nullptr;
    QPushButton *SearchBtn = nullptr;
    QToolButton *TBtnDeleteAll = nullptr;
    QToolButton *TBtnDelete100 = nullptr;
    QToolButton *TBtnExport = nullptr;
    QToolButton *TBtnPrint = nullptr;
    QToolButton *TBtnClose = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    // The log has no stored layout: its columns and footer are set here.
    DataGrid *DBGridEh1 = nullptr;
    QueryRowsModel *DBQuery = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void closeList();
    bool listIsEmpty() const;

    bool m_listOpen = false;
    bool m_shownOnce = false;
};

} // namespace lumora
