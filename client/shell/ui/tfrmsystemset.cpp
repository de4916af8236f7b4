// The parameters window "系统参数设置".
#include "tfrmsystemset.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "systemsettings.h"
#include "waitcursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// Builds a digits-only edit that falls back to defaultText when left empty. It is used for the log
// alert count and the three code widths.
QLineEdit *numberEdit(QWidget *parent, const QString &name, const QString &defaultText)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    DialogKeys::digitsOnly(edit);
    DialogKeys::defaultOnEmpty(edit, defaultText);
    return edit;
}

// The save and close buttons at the foot of each tab.
QHBoxLayout *tabButtons(QWidget *page, QPushButton *&save, const QString &saveName, QPushButton *&close,
                        const QString &closeName)
{
    // save and close are out-parameters. The members passed in are assigned here, so the
    // constructor's connects, made after all three calls, see real buttons.
    save = new QPushButton(u"保存"_s, page);
    save->setObjectName(saveName);
    save->setAutoDefault(false);
    close = new QPushButton(u"退出"_s, page);
    close->setObjectName(closeName);
    close->setAutoDefault(false);
    // Each tab's close button is registered as a cancel button.
    DialogKeys::cancelButton(close);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(close);
    return row;
}

} // namespace

Tfrmsystemset::Tfrmsystemset(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"系统参数设置"_s);
    PageControl1 = new QTabWidget(this);

    // Tab 1: software name and log alert.
    auto *usage = new QWidget(PageControl1);
    Edtsoftname = new QLineEdit(usage);
    Edtsoftname->setObjectName(u"Edtsoftname"_s);
    ChkRz_Alert = new QCheckBox(u"当系统日志中的记录数超过"_s, usage);
    ChkRz_Alert->setObjectName(u"ChkRz_Alert"_s);
    // The alert count edit falls back to 10 when emptied.
    Edtrz_num = numberEdit(usage, u"Edtrz_num"_s, u"10"_s);
    auto *usageGrid = new QGridLayout;
    usageGrid->addWidget(new QLabel(u"软件名称设置"_s, usage), 0, 0);
    usageGrid->addWidget(Edtsoftname, 0, 1, 1, 2);
    usageGrid->addWidget(ChkRz_Alert, 1, 0);
    usageGrid->addWidget(Edtrz_num, 1, 1);
    usageGrid->addWidget(new QLabel(u"条时，软件启动时提醒"_s, usage), 1, 2);
    auto *usageLayout = new QVBoxLayout(usage);
    usageLayout->addLayout(usageGrid);
    usageLayout->addStretch();
    usageLayout->addLayout(tabButtons(usage, BitBtn5, u"BitBtn5"_s, BitBtn6, u"BitBtn6"_s));
    PageControl1->addTab(usage, u"系统使用参数"_s);

    // Tab 2: asset number rule.
    auto *assets = new QWidget(PageControl1);
    Edtzcid_first = new QLineEdit(assets);
    Edtzcid_first->setObjectName(u"Edtzcid_first"_s);
    Edtzcid_mid = new QLineEdit(assets);
    Edtzcid_mid->setObjectName(u"Edtzcid_mid"_s);
    // Only the middle part of the asset number is limited to digits. The prefix and suffix take
    // any text.
    DialogKeys::digitsOnly(Edtzcid_mid);
    Edtzcid_last = new QLineEdit(assets);
    Edtzcid_last->setObjectName(u"Edtzcid_last"_s);
    auto *assetGrid = new QGridLayout;
    assetGrid->addWidget(new QLabel(u"编号前缀"_s, assets), 0, 0);
    assetGrid->addWidget(Edtzcid_first, 0, 1);
    assetGrid->addWidget(new QLabel(u"前缀可以不填"_s, assets), 0, 2);
    assetGrid->addWidget(new QLabel(u"中间编号"_s, assets), 1, 0);
    assetGrid->addWidget(Edtzcid_mid, 1, 1);
    assetGrid->addWidget(new QLabel(u"变化号码段，必填"_s, assets), 1, 2);
    assetGrid->addWidget(new QLabel(u"编号后缀"_s, assets), 2, 0);
    assetGrid->addWidget(Edtzcid_last, 2, 1);
    assetGrid->addWidget(new QLabel(u"后缀可以不填"_s, assets), 2, 2);
    auto *example = new QLabel(u"举例：假如某资产编号为：GDZC0000ABC，其中“GDZC”代表前\n"
                               u"缀，中间的“0000”为变化的号码段，后面的“ABC”代表后缀。"_s,
                               assets);
    example->setStyleSheet(u"color: red;"_s);
    auto *assetLayout = new QVBoxLayout(assets);
    assetLayout->addLayout(assetGrid);
    assetLayout->addWidget(example);
    assetLayout->addStretch();
    assetLayout->addLayout(tabButtons(assets, BitBtn3, u"BitBtn3"_s, BitBtn4, u"BitBtn4"_s));
    PageControl1->addTab(assets, u"资产编号规则"_s);

    // Tab 3: widths of generated codes.
    auto *codes = new QWidget(PageControl1);
    // Each code width edit falls back to 1 when emptied.
    wpid_len_Edt = numberEdit(codes, u"wpid_len_Edt"_s, u"1"_s);
    ygid_len_Edt = numberEdit(codes, u"ygid_len_Edt"_s, u"1"_s);
    gysid_len_Edt = numberEdit(codes, u"gysid_len_Edt"_s, u"1"_s);
    auto *codeGrid = new QGridLayout;
    codeGrid->addWidget(new QLabel(u"低值易耗品编号位数"_s, codes), 0, 0);
    codeGrid->addWidget(wpid_len_Edt, 0, 1);
    codeGrid->addWidget(new QLabel(u"保管人员编号位数"_s, codes), 1, 0);
    codeGrid->addWidget(ygid_len_Edt, 1, 1);
    codeGrid->addWidget(new QLabel(u"供应商编号位数"_s, codes), 2, 0);
    codeGrid->addWidget(gysid_len_Edt, 2, 1);
    auto *codeLayout = new QVBoxLayout(codes);
    codeLayout->addLayout(codeGrid);
    codeLayout->addStretch();
    codeLayout->addLayout(tabButtons(codes, BitBtn7, u"BitBtn7"_s, BitBtn8, u"BitBtn8"_s));
    PageControl1->addTab(codes, u"其它编号规则"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // The connects come after all three tabButtons calls, because only then are the BitBtn members
    // non-null.
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    // Every close button closes the whole dialog, whichever tab it sits on.
    for (QPushButton *close : {BitBtn6, BitBtn4, BitBtn8})
        connect(close, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    // The name and the three asset-number edits are registered with their baseset columns.
    DialogKeys::storedIn(Edtsoftname, u"baseset"_s, u"softname"_s);
    DialogKeys::storedIn(Edtzcid_first, u"baseset"_s, u"zcid_first"_s);
    DialogKeys::storedIn(Edtzcid_mid, u"baseset"_s, u"zcid_mid"_s);
    DialogKeys::storedIn(Edtzcid_last, u"baseset"_s, u"zcid_last"_s);
}

void Tfrmsystemset::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Parameters are loaded only on the first show, so showing the dialog again keeps unsaved
    // edits.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void Tfrmsystemset::FormShow()
{
    // The first show always opens on the usage tab.
    PageControl1->setCurrentIndex(0);
    SystemParameters p;
    try {
        p = SystemSettings::loadParameters();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        // On a read error every field stays as built: empty edits and an unchecked box.
        return;
    }
    Edtsoftname->setText(p.softname);
    Edtzcid_first->setText(p.zcidFirst);
    Edtzcid_mid->setText(p.zcidMid);
    Edtzcid_last->setText(p.zcidLast);
    // The widths and the alert count are numbers in SystemParameters and are written as decimal
    // text.
    ygid_len_Edt->setText(QString::number(p.ygidLength));
    wpid_len_Edt->setText(QString::number(p.wpidLength));
    gysid_len_Edt->setText(QString::number(p.gysidLength));
    Edtrz_num->setText(QString::number(p.rzAlertNum));
    ChkRz_Alert->setChecked(p.rzAlert);
}

// Maps a SettingsField value, passed as int, to the widget that edits it. CompanyName and None
// have no widget in this window and give nullptr.
QWidget *Tfrmsystemset::fieldWidget(int field) const
{
    switch (SettingsField(field)) {
    case SettingsField::SoftName:
        return Edtsoftname;
    case SettingsField::RzAlertNum:
        return Edtrz_num;
    case SettingsField::ZcidFirst:
        return Edtzcid_first;
    case SettingsField::ZcidMid:
        return Edtzcid_mid;
    case SettingsField::ZcidLast:
        return Edtzcid_last;
    case SettingsField::WpidLength:
        return wpid_len_Edt;
    case SettingsField::YgidLength:
        return ygid_len_Edt;
    case SettingsField::GysidLength:
        return gysid_len_Edt;
    case SettingsField::CompanyName:
    case SettingsField::None:
        break;
    }
    return nullptr;
}

bool Tfrmsystemset::finish(const SettingsSaveResult &result)
{
    // A result without a refusal counts as success and shows nothing here. Each caller shows its
    // own saved message.
    if (!result.refusal)
        return true;
    Messages::show(result.refusal->message, this);
    // Focus moves only when the refused field has a widget in this window.
    if (QWidget *field = fieldWidget(int(result.refusal->focus)))
        field->setFocus();
    return false;
}

void Tfrmsystemset::BitBtn5Click()
{
    SettingsSaveResult result;
    try {
        // The wait cursor lives only inside the try block, so it is gone before either the error
        // box or the refusal message appears.
        WaitCursor cursor;
        result = SystemSettings::saveUsage(Edtsoftname->text(), ChkRz_Alert->isChecked(), Edtrz_num->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (!finish(result))
        return;
    // Only a successful usage save passes the caption returned by saveUsage on through
    // RegisterEvents.
    RegisterEvents::instance().notifyCaptionChanged(result.caption);
    Messages::show(SystemSettings::usageSaved(), this);
}

void Tfrmsystemset::BitBtn3Click()
{
    SettingsSaveResult result;
    try {
        // The hint labels call the prefix and suffix optional and the middle part required. This
        // method passes the raw texts and leaves every check to saveAssetNumbering.
        result = SystemSettings::saveAssetNumbering(Edtzcid_first->text(), Edtzcid_mid->text(),
                                                    Edtzcid_last->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (finish(result))
        Messages::show(SystemSettings::assetNumberingSaved(), this);
}

void Tfrmsystemset::BitBtn7Click()
{
    SettingsSaveResult result;
    try {
        // The widths are passed as raw text. saveCodeWidths reads and checks them and names a
        // refused field through SettingsField.
        result =
            SystemSettings::saveCodeWidths(wpid_len_Edt->text(), ygid_len_Edt->text(), gysid_len_Edt->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (finish(result))
        Messages::show(SystemSettings::codeWidthsSaved(), this);
}

} // namespace lumora
