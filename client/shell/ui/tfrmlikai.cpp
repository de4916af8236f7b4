/*
 * Lock dialog over the hidden main window: the operator name comes from the session and cannot be
 * edited, so only the password is typed. A correct password marks the session as returning from
 * the lock, shows the main window through the host and accepts. "关闭" ends the program, through the
 * host when there is one. closeEvent refuses to close until m_unlocked is set, so both exits set
 * it first. Esc and Enter are swallowed, so no key closes the dialog.
 */
#include "tfrmlikai.h"

#include "databaseerror.h"
#include "db.h"
#include "endprogram.h"
#include "mainwindowhost.h"
#include "messages.h"
#include "operatorlogin.h"
#include "session.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumora {

Tfrmlikai::Tfrmlikai(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("暂时离开，系统锁定..."));
    EdtUserName = new QLineEdit(this);
    // Disabled: only the current operator can end the lock.
    EdtUserName->setEnabled(false);
    EdtPass = new QLineEdit(this);
    EdtPass->setEchoMode(QLineEdit::Password);
    LblHint = new QLabel(OperatorLogin::InitialPasswordHint(), this);
    LblHint->setStyleSheet(QStringLiteral("color: red;"));
    SureBtn = new QPushButton(QStringLiteral("确定(&O)"), this);
    CloseBtn = new QPushButton(QStringLiteral("关闭(&C)"), this);
    SureBtn->setAutoDefault(false);
    CloseBtn->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("操 作 员"), EdtUserName);
    fields->addRow(QStringLiteral("密    码"), EdtPass);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SureBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(LblHint);
    layout->addLayout(buttons);

    connect(SureBtn, &QPushButton::clicked, this, &Tfrmlikai::SureBtnClick);
    // The password is typed and sent with Enter, as at the login.
    connect(EdtPass, &QLineEdit::returnPressed, this, &Tfrmlikai::SureBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &Tfrmlikai::CloseBtnClick);
}

void Tfrmlikai::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only show events the program itself causes refill the fields; a show that comes from the
    // window system does not.
    if (!event->spontaneous())
        FormShow();
}

void Tfrmlikai::FormShow()
{
    const QString current = Session::instance().CurrentOperator;
    EdtUserName->setText(current);
    try {
        // If HasInitialPassword throws, the hint is hidden rather than left in its earlier state.
        LblHint->setVisible(OperatorLogin::HasInitialPassword(current));
    } catch (const DbError &error) {
        LblHint->setVisible(false);
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    EdtPass->setFocus();
}

void Tfrmlikai::keyPressEvent(QKeyEvent *event)
{
    // No key leaves the lock screen but the password's Enter; Esc and Enter elsewhere do nothing.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrmlikai::closeEvent(QCloseEvent *event)
{
    // Only the right password or "关闭(&C)" end the lock.
    if (!m_unlocked)
        event->ignore();
}

void Tfrmlikai::SureBtnClick()
{
    bool correct = false;
    try {
        correct = OperatorLogin::CheckPassword(EdtUserName->text(), EdtPass->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    if (!correct) {
        Messages::warning(QStringLiteral("密码错误"), QStringLiteral("请输入正确的登陆密码解除锁定！"), this);
        EdtPass->setFocus();
        EdtPass->selectAll();
        return;
    }
    // Set before showMainWindow, so it is already true when the window shows.
    Session::instance().ReturningFromLock = true;
    if (MainWindowHost *host = HostOf(this))
        host->showMainWindow();
    // Set before accept(), so closeEvent lets this exit through.
    m_unlocked = true;
    accept();
}

void Tfrmlikai::CloseBtnClick()
{
    // Set first, so the close that follows is not ignored.
    m_unlocked = true;
    reject();
    // The main window's own ending: logout time, databases closed, "Close" to the server.
    if (MainWindowHost *host = HostOf(this))
        host->endWithoutQuestion();
    else
        EndProgram(0);
}

} // namespace lumora
