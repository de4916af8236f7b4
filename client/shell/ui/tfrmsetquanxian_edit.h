// The window "修改操作员口令": the logged-in operator changes their own password.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmsetquanxian_edit : public QDialog {
    Q_OBJECT

public:
    // operatorName goes into the disabled name field (the logged-in operator).
    explicit Tfrmsetquanxian_edit(const QString &operatorName, QWidget *parent = nullptr);

    void BtnOkClick();

    QLineEdit *EdtName = nullptr;
    QLineEdit *Edtoldpass = nullptr;
    QLineEdit *Edtnewpass1 = nullptr;
    QLineEdit *Edtnewpass2 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
};

} // namespace lumora
