// 选择要归还的资产: the outstanding lends on the left, the basket on the right; picks stay open
// for more.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmzcgl_zcgh_select : public QDialog {
    Q_OBJECT

public:
    // The return dialog's basket: its rows (shared with the dialog's grid), how a lend is added
    // (saying why not under the window given) and how a basket row is removed.
    struct Basket {
        QueryRowsModel *rows = nullptr;
        QStringList leftAligned{};
        std::function<bool(qint64 lendId, QWidget *messageParent)> add{};
        std::function<void(qint64 lendId)> remove{};
    };
    Tfrmzcgl_zcgh_select(QWidget *parent, Basket basket);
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
    Basket m_basket;
    QueryRowsModel *m_lends = nullptr;
    bool m_shown = false;
};

} // namespace lumora
