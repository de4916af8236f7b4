/*
 * Operator login dialog that waits for the connect phase. A one-second timer keeps the operator
 * list and OK button disabled, and shows the waiting caption, until Session::ServerConnected is
 * true. After that it fills the list once from the database. Each password check goes through
 * PasswordAttempts, which accepts, asks again, or ends the program. Every close passes through
 * done(), which stops the timer and, unless the login succeeded, sends Close and ends the program.
 */
#include "tfrmlogin.h"

#include "databaseerror.h"
#include "db.h"
#include "endprogram.h"
#include "messages.h"
#include "programfolder.h"
#include "session.h"
#include "tdm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace lumora {

Tfrmlogin::Tfrmlogin(QWidget *parent) : QDialog(parent)
{
    LoginForm form;
    form.build(this);
    UserCmb = form.UserCmb;
    PasswordEdt = form.PasswordEdt;
    Lblhint = form.Lblhint;
    SureBtn = form.SureBtn;
    BitBtn1 = form.BitBtn1;
    setWindowTitle(QStringLiteral("操作员登陆"));
    // Wide enough for the longer caption whole, with room for the title bar's icon and buttons.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // Example: a waiting caption 200 pixels wide gives 200*5/4+160 = 410, which is used whenever
    // it exceeds the layout's own minimum width.
    setMinimumWidth(std::max(minimumSizeHint().width(), title.horizontalAdvance(WaitingCaption()) * 5 / 4 + 160));

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tfrmlogin::Timer1Timer);
    connect(SureBtn, &QPushButton::clicked, this, &Tfrmlogin::SureBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmlogin::BitBtn1Click);

    // The hint names the delivered password; it shows only while that password is unchanged.
    Lblhint->setVisible(false);
    Session::instance().LoggedIn = false;
    UserCmb->setEnabled(false);
    SureBtn->setEnabled(false);
}

void Tfrmlogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrmlogin::FormShow()
{
    // Before the data module exists, the program folder is used directly.
    const QString folder = TDM::instance() ? TDM::instance()->programFolder() : ProgramFolder();
    // Makes sure an Excel folder exists there; mkpath also succeeds when the folder already
    // exists.
    QDir().mkpath(folder + QStringLiteral("Excel"));
    Timer1->start();
    // The first look need not wait a whole second when the database is already there.
    QTimer::singleShot(0, this, &Tfrmlogin::Timer1Timer);
}

void Tfrmlogin::Timer1Timer()
{
    if (!Session::instance().ServerConnected) {
        UserCmb->setEnabled(false);
        SureBtn->setEnabled(false);
        setWindowTitle(WaitingCaption());
        return;
    }
    // A non-empty list stops any further loading, so later ticks only refresh the enabled state
    // and the caption.
    const bool any = UserCmb->count() > 0;
    UserCmb->setEnabled(any);
    SureBtn->setEnabled(any);
    setWindowTitle(ConnectedCaption());
    if (!Db::isOpen() || any)
        return;
    // On failure the list is cleared, because a partly filled list would block every later load.
    try {
        const QStringList names = OperatorLogin::OperatorNames();
        UserCmb->addItems(names);
        if (!names.isEmpty())
            UserCmb->setCurrentIndex(0);
        Lblhint->setVisible(OperatorLogin::HasInitialPassword(OperatorLogin::AdministratorName()));
    } catch (const DbError &) {
        UserCmb->clear(); // the next tick tries again
    }
}

void Tfrmlogin::SureBtnClick()
{
    // Trimmed, so the name stored in the session is the same one the password check used.
    const QString name = UserCmb->currentText().trimmed();
    bool correct = false;
    try {
        correct = OperatorLogin::CheckPassword(name, PasswordEdt->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // record keeps count of wrong passwords in a row; its outcome alone decides what happens next.
    switch (m_attempts.record(correct)) {
    case PasswordAttempts::Outcome::Accepted:
        Session::instance().CurrentOperator = name;
        Session::instance().LoggedIn = true;
        accept();
        return;
    case PasswordAttempts::Outcome::TryAgain:
        Messages::warning(QStringLiteral("提示"), QStringLiteral("密码错误，请重新输入！"), this);
        PasswordEdt->setFocus();
        PasswordEdt->selectAll();
        return;
    case PasswordAttempts::Outcome::TooMany:
        Messages::warning(QStringLiteral("提示"), QStringLiteral("对不起，错误密码连续输入超过了3次！"),
                          this);
        if (TDM *dm = TDM::instance())
            dm->SendClose();
        // Exit code 1 after too many wrong passwords, against 0 for a login that is simply closed.
        EndProgram(1);
        return;
    }
}

void Tfrmlogin::BitBtn1Click()
{
    reject();
}

void Tfrmlogin::done(int result)
{
    // Stopped before closing, so no tick runs on the hidden dialog.
    Timer1->stop();
    QDialog::done(result);
    // Runs after QDialog::done, so the dialog is already hidden; accept, reject and the window's
    // close all arrive here.
    FormClose();
}

void Tfrmlogin::FormClose()
{
    // Guards against a second done() sending Close twice.
    if (m_closed)
        return;
    m_closed = true;
    // A successful login leaves the program running; otherwise the server is told and the program
    // ends.
    if (Session::instance().LoggedIn)
        return;
    if (TDM *dm = TDM::instance())
        dm->SendClose();
    EndProgram(0);
}

} // namespace lumora
