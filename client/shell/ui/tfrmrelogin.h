// The change of operator: another operator logs in while the program runs.
#pragma once

#include "loginform.h"
#include "operatorlogin.h"

#include <QDialog>

namespace lumora {

class Tfrmrelogin : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmrelogin(QWidget *parent = nullptr);

    void SureBtnClick();
    void BitBtn1Click();

    QComboBox *UserCmb;
    QLineEdit *PasswordEdt;
    QLabel *Lblhint;
    QPushButton *SureBtn;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QString m_outgoing;
    PasswordAttempts m_attempts;
};

} // namespace lumora
