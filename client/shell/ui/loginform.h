// The controls the login window and the change of operator share.
#pragma once

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

struct LoginForm {
    QComboBox *UserCmb = nullptr;
    QLineEdit *PasswordEdt = nullptr;
    QLabel *Lblhint = nullptr;
    QPushButton *SureBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Lays the controls out on dialog. Enter in the operator list moves to the password,
    // Enter in the password presses "确定(&O)".
    void build(QDialog *dialog);
};

} // namespace lumora
