// 选择要归还的资产: the outstanding lends on the left, the basket on the right; picks stay open
// for more.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;
class Tfrmzcgl_zcgh;

class Tfrmzcgl_zcgh_select : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcgl_zcgh_select(Tfrmzcgl_zcgh *returnDialog);
    ~Tfrmzcgl_zcgh_select() override;

    QueryRowsModel *lends() const { return m_lends; }
    void EdtsearchChange();
    void BtnAddClick();
    void BtnDeleteClick();

    QLineEdit *Edtsearch = nullptr;
    DataGrid *DBGridEh1 = nullptr;
    DataGrid *DBGridEh2 = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tfrmzcgl_zcgh *m_return = nullptr;
    QueryRowsModel *m_lends = nullptr;
    bool m_shown = false;
};

} // namespace lumora
