// The outstanding lends of one asset (opened from the lend entry's history button), with export
// and print.
#pragma once

#include <QDialog>
#include <QString>

class QToolBar;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmzcgl_zcjc_hirehistory : public QDialog {
    Q_OBJECT

public:
    Tfrmzcgl_zcjc_hirehistory(const QString &zcbh, QWidget *parent = nullptr);
    ~Tfrmzcgl_zcjc_hirehistory() override;

    DataGrid *grid() const { return DBGridEh1; }
    QueryRowsModel *model() const { return m_model; }
    void TBtnExportClick();
    void TBtnPrintClick();

    QToolBar *ToolBar1 = nullptr;
    DataGrid *DBGridEh1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QString m_zcbh;
    QueryRowsModel *m_model = nullptr;
    bool m_shown = false;
};

} // namespace lumora
