// The window "修改操作员口令".
#include "tfrmsetquanxian_edit.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "operatorrepository.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

Tfrmsetquanxian_edit::Tfrmsetquanxian_edit(const QString &operatorName, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"修改操作员口令"_s);

    // The name cannot be edited: the field is disabled, and its text is what BtnOkClick passes to
    // changePassword.
    EdtName = new QLineEdit(operatorName, this);
    EdtName->setObjectName(u"EdtName"_s);
    EdtName->setEnabled(false);
    Edtoldpass = new QLineEdit(this);
    Edtoldpass->setObjectName(u"Edtoldpass"_s);
    Edtnewpass1 = new QLineEdit(this);
    Edtnewpass1->setObjectName(u"Edtnewpass1"_s);
    Edtnewpass2 = new QLineEdit(this);
    Edtnewpass2->setObjectName(u"Edtnewpass2"_s);
    // All three password fields are masked.
    for (QLineEdit *field : {Edtoldpass, Edtnewpass1, Edtnewpass2})
        field->setEchoMode(QLineEdit::Password);

    BtnOk = new QPushButton(u"确定(&O)"_s, this);
    BtnOk->setObjectName(u"BtnOk"_s);
    BtnCancel = new QPushButton(u"取消(&C)"_s, this);
    BtnCancel->setObjectName(u"BtnCancel"_s);
    BtnOk->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"操作员名称："_s, EdtName);
    form->addRow(u"原 密 码："_s, Edtoldpass);
    form->addRow(u"新 密 码："_s, Edtnewpass1);
    form->addRow(u"确认密码："_s, Edtnewpass2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnCancel);
    // Enter moves from the old password to the new one, then to the confirmation, then to OK.
    DialogKeys::enterFocuses(Edtoldpass, Edtnewpass1);
    DialogKeys::enterFocuses(Edtnewpass1, Edtnewpass2);
    DialogKeys::enterFocuses(Edtnewpass2, BtnOk);
    // Both new-password edits are registered with operator.pass.
    DialogKeys::passwordStoredIn(Edtnewpass1, u"operator"_s, u"pass"_s);
    DialogKeys::passwordStoredIn(Edtnewpass2, u"operator"_s, u"pass"_s);
}

void Tfrmsetquanxian_edit::BtnOkClick()
{
    std::optional<OperatorRefusal> refusal;
    try {
        // All four texts go to changePassword, which checks them and returns a refusal naming the
        // field to fix, or nothing on success.
        refusal = OperatorRepository::changePassword(EdtName->text(), Edtoldpass->text(), Edtnewpass1->text(),
                                                     Edtnewpass2->text());
    } catch (const DbError &error) {
        // Also an operator row gone meanwhile: the password was not changed.
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (refusal) {
        Messages::show(refusal->message, this);
        // The old-password edit takes focus for any field other than the two new-password edits.
        QLineEdit *focus = Edtoldpass;
        if (refusal->focus == OperatorField::NewPassword1)
            focus = Edtnewpass1;
        else if (refusal->focus == OperatorField::NewPassword2)
            focus = Edtnewpass2;
        focus->setFocus();
        return;
    }
    Messages::info(u"提示"_s, u"操作员密码修改成功！请牢记新密码。"_s, this);
    // The dialog is accepted only after a successful change. Cancel and Esc reject it.
    accept();
}

} // namespace lumora
