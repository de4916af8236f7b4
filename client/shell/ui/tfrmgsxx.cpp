// The company information window "单位信息修改".
#include "tfrmgsxx.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "systemsettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

Tfrmgsxx::Tfrmgsxx(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"单位信息修改"_s);
    // A height of 0 is raised to the layout's minimum, so only the width is really chosen here.
    resize(420, 0);

    auto *form = new QFormLayout;
    // Creates each edit as a child of the dialog, gives it its object name and adds a labelled
    // form row; the reference parameter lets the lambda set the member pointer.
    auto field = [this, form](QLineEdit *&edit, const QString &name, const QString &label) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        form->addRow(label, edit);
    };
    field(GsNameEdt, u"GsNameEdt"_s, u"单位名称"_s);
    field(AddressEdt, u"AddressEdt"_s, u"单位地址"_s);
    field(FrEdt, u"FrEdt"_s, u"法人代表"_s);
    field(LxrEdt, u"LxrEdt"_s, u"联 系 人"_s);
    field(PhoneEdt, u"PhoneEdt"_s, u"联系电话"_s);
    field(CzEdt, u"CzEdt"_s, u"传    真"_s);
    field(BzEdt, u"BzEdt"_s, u"备    注"_s);

    SureBtn = new QPushButton(u"确定(&O)"_s, this);
    SureBtn->setObjectName(u"SureBtn"_s);
    CancelBtn = new QPushButton(u"取消(&C)"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    // Neither button becomes the default on focus, so Enter in an edit does not click either of
    // them.
    SureBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SureBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(SureBtn, &QPushButton::clicked, this, [this] { SureBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    DialogKeys::install(this);
    DialogKeys::cancelButton(CancelBtn);
    // Each edit is tied to its own baseset column, in the same order as the form rows.
    DialogKeys::storedIn(GsNameEdt, u"baseset"_s, u"gs_name"_s);
    DialogKeys::storedIn(AddressEdt, u"baseset"_s, u"gs_dz"_s);
    DialogKeys::storedIn(FrEdt, u"baseset"_s, u"gs_fr"_s);
    DialogKeys::storedIn(LxrEdt, u"baseset"_s, u"gs_lxr"_s);
    DialogKeys::storedIn(PhoneEdt, u"baseset"_s, u"gs_lxdh"_s);
    DialogKeys::storedIn(CzEdt, u"baseset"_s, u"gs_cz"_s);
    DialogKeys::storedIn(BzEdt, u"baseset"_s, u"gs_bz"_s);
}

void Tfrmgsxx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The data is loaded only on the first show, so showing the dialog again keeps whatever was
    // typed.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void Tfrmgsxx::FormShow()
{
    CompanyInfo info;
    try {
        info = SystemSettings::loadCompany();
    } catch (const DbError &error) {
        // On a read failure the edits stay empty and the dialog stays open.
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    GsNameEdt->setText(info.name);
    AddressEdt->setText(info.address);
    FrEdt->setText(info.legalRepresentative);
    LxrEdt->setText(info.contact);
    PhoneEdt->setText(info.phone);
    CzEdt->setText(info.fax);
    BzEdt->setText(info.remark);
}

void Tfrmgsxx::SureBtnClick()
{
    // Built by position, so the edits must follow the order of CompanyInfo's members.
    const CompanyInfo info{GsNameEdt->text(), AddressEdt->text(), FrEdt->text(), LxrEdt->text(),
                           PhoneEdt->text(),  CzEdt->text(),      BzEdt->text()};
    SettingsSaveResult result;
    try {
        result = SystemSettings::saveCompany(info);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    // On a refusal its message is shown, the dialog stays open and focus returns to the name
    // field.
    if (result.refusal) {
        Messages::show(result.refusal->message, this);
        GsNameEdt->setFocus();
        return;
    }
    // The caption notice goes out only after a successful save, before the confirmation and
    // accept().
    RegisterEvents::instance().notifyCaptionChanged(result.caption);
    Messages::show(SystemSettings::companySaved(), this);
    accept();
}

} // namespace lumora
