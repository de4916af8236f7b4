// The login window: waits for the server and the database, lists the operators and checks
// the password before the main window is shown.
#pragma once

#include "loginform.h"
#include "operatorlogin.h"

#include <QDialog>

class QTimer;

namespace lumora {

class Tfrmlogin : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmlogin(QWidget *parent = nullptr);

    static QString WaitingCaption()
    {
        return QStringLiteral("操作员登陆   (正在连接到服务器电脑，请稍候...)");
    }
    static QString ConnectedCaption() { return QStringLiteral("操作员登陆   (已经连接到服务器)"); }

    void Timer1Timer();
    void SureBtnClick();
    void BitBtn1Click();

    QComboBox *UserCmb;
    QLineEdit *PasswordEdt;
    QLabel *Lblhint;
    QPushButton *SureBtn;
    QPushButton *BitBtn1;
    QTimer *Timer1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();

    PasswordAttempts m_attempts;
    bool m_closed = false;
};

} // namespace lumora
