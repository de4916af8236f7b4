// The window "添加或删除操作员".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace lumora {

class Tfrmsetquanxian_add : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmsetquanxian_add(QWidget *parent = nullptr);

    void FormShow();
    void AddBtnClick();
    void DeleteBtnClick();

    QTableView *DBGrid1 = nullptr;
    QLineEdit *UserEdt = nullptr;
    QLineEdit *PassEdt = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Operator rows shown in DBGrid1. The dialog is the Qt parent that owns them.
    QStandardItemModel *m_operators = nullptr;
    // Set by the first showEvent so that FormShow loads the list only once.
    bool m_shownOnce = false;
};

} // namespace lumora
