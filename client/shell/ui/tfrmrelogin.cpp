/*
 * Lets another operator take over the running session. Each time the dialog is opened, it
 * remembers the outgoing operator, reloads the operator names and resets the attempt counter. The
 * confirm button checks the password and passes the result to PasswordAttempts, whose outcome
 * chooses between switching operators, asking again, or ending the program.
 */
#include "tfrmrelogin.h"

#include "databaseerror.h"
#include "db.h"
#include "endprogram.h"
#include "mainwindowhost.h"
#include "messages.h"
#include "session.h"
#include "tdm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace lumora {

Tfrmrelogin::Tfrmrelogin(QWidget *parent) : QDialog(parent)
{
    LoginForm form;
    form.build(this);
    UserCmb = form.UserCmb;
    PasswordEdt = form.PasswordEdt;
    Lblhint = form.Lblhint;
    SureBtn = form.SureBtn;
    BitBtn1 = form.BitBtn1;
    setWindowTitle(QStringLiteral("更换操作员重新登陆"));
    connect(SureBtn, &QPushButton::clicked, this, &Tfrmrelogin::SureBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmrelogin::BitBtn1Click);
}

void Tfrmrelogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a real show() reloads, so a restore keeps the typed state.
    if (!event->spontaneous())
        FormShow();
}

void Tfrmrelogin::FormShow()
{
    m_outgoing = Session::instance().CurrentOperator;
    m_attempts.reset();
    UserCmb->clear();
    try {
        UserCmb->addItems(OperatorLogin::OperatorNames());
        if (UserCmb->count() > 0)
            UserCmb->setCurrentIndex(0);
        // The hint follows the outgoing operator, not the name selected in the list.
        Lblhint->setVisible(OperatorLogin::HasInitialPassword(m_outgoing));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmrelogin::SureBtnClick()
{
    const QString chosen = UserCmb->currentText().trimmed();
    bool correct = false;
    try {
        correct = OperatorLogin::CheckPassword(chosen, PasswordEdt->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    Session &session = Session::instance();
    switch (m_attempts.record(correct)) {
    case PasswordAttempts::Outcome::Accepted: {
        // The operator is set before the host is notified, so operatorChanged already sees the new
        // name.
        session.CurrentOperator = chosen;
        accept();
        MainWindowHost *host = HostOf(this);
        if (host)
            host->operatorChanged();
        session.ReturningFromLock = false;
        // The change stands even when its log rows cannot be written.
        try {
            OperatorLogin::CloseLoginLog(m_outgoing);
            OperatorLogin::WriteLoginLog(chosen);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Save, parentWidget());
        }
        if (host)
            host->showMainWindow();
        return;
    }
    case PasswordAttempts::Outcome::TryAgain:
        Messages::warning(QStringLiteral("提示"), QStringLiteral("密码错误，请重新输入！"), this);
        PasswordEdt->setFocus();
        PasswordEdt->selectAll();
        return;
    // After too many wrong passwords, the outgoing operator's log is closed, the close is sent,
    // and the program ends with code 1. A failed log write does not stop the exit.
    case PasswordAttempts::Outcome::TooMany:
        Messages::warning(QStringLiteral("提示"), QStringLiteral("对不起，错误密码连续输入超过了3次！"),
                          this);
        try {
            OperatorLogin::CloseLoginLog(m_outgoing);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Save, this);
        }
        if (TDM *dm = TDM::instance())
            dm->SendClose();
        EndProgram(1);
        return;
    }
}

void Tfrmrelogin::BitBtn1Click()
{
    reject();
}

} // namespace lumora
