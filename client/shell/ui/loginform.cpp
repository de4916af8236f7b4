/*
 * Builds the shared login controls on a dialog: a form of operator list and password, a red hint
 * under it, and a right-aligned row of two buttons.
 */
#include "loginform.h"

#include "dialogkeys.h"
#include "operatorlogin.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

void LoginForm::build(QDialog *dialog)
{
    UserCmb = new QComboBox(dialog);
    UserCmb->setObjectName(QStringLiteral("UserCmb"));
    UserCmb->setEditable(false);
    PasswordEdt = new QLineEdit(dialog);
    PasswordEdt->setObjectName(QStringLiteral("PasswordEdt"));
    PasswordEdt->setEchoMode(QLineEdit::Password);
    Lblhint = new QLabel(OperatorLogin::InitialPasswordHint(), dialog);
    Lblhint->setStyleSheet(QStringLiteral("color: red;"));
    SureBtn = new QPushButton(QStringLiteral("确定(&O)"), dialog);
    BitBtn1 = new QPushButton(QStringLiteral("取消(&C)"), dialog);
    // Neither button is an auto-default, so Enter is left to the DialogKeys handlers below instead
    // of pressing a focused button.
    SureBtn->setAutoDefault(false);
    BitBtn1->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("操 作 员："), UserCmb);
    fields->addRow(QStringLiteral("密    码："), PasswordEdt);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SureBtn);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addWidget(Lblhint);
    layout->addLayout(buttons);

    DialogKeys::enterFocuses(UserCmb, PasswordEdt);
    // The handler captures the button, not this, so it does not depend on the LoginForm object
    // staying alive; a disabled button ignores Enter.
    QPushButton *sure = SureBtn;
    DialogKeys::onEnter(PasswordEdt, [sure] {
        if (sure->isEnabled())
            sure->click();
    });
}

} // namespace lumora
