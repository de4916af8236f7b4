// The stock-in history of one item ("该物品入库记录(&H)" of the line dialogs): its saved stock-in
// lines with their documents, narrowed by a supplier name.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmdzyhp_rkdj_select_rkinfo : public QDialog {
    Q_OBJECT

public:
    Tfrmdzyhp_rkdj_select_rkinfo(const QString &wpbh, QWidget *parent = nullptr);

    QComboBox *Cmbgys;
    QPushButton *BtnRefresh;
    QPushButton *BtnClose;
    DataGrid *DBGridEh1;
    QueryRowsModel *model() const { return m_model; }

    void FormShow();
    void BtnRefreshClick();

private:
    void list();

    QString m_wpbh;
    QueryRowsModel *m_model;
};

// Counts the item's stock-in lines first: none says so; otherwise the history opens.
void ShowStockInHistory(const QString &wpbh, const QString &wpmc, QWidget *parent);

} // namespace lumora
