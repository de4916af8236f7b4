/*
 * Builds the automatic-backup settings dialog, fills it from the stored backup settings and writes
 * them back on save. The constructor lays out the widgets, wires the folder chooser, Save and
 * Exit, and then calls FormShow, so the fields hold the stored values before the dialog is shown.
 * BtnSaveClick checks the folder text first. Only then does it save the folder, the exit hint, the
 * daily flag and the time in one saveAutomatic call. A database error in either direction is
 * reported and keeps the dialog open.
 */
#include "tfrmdatabackup_set.h"

#include "clock.h"
#include "dailybackuptrigger.h"
#include "databasebackup.h"
#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "folderchoice.h"
#include "messages.h"

#include <QGridLayout>
#include <QLabel>

namespace lumora {

Tfrmdatabackup_set::Tfrmdatabackup_set(const QString &defaultFolder, QWidget *parent)
    : QDialog(parent), m_defaultFolder(defaultFolder)
{
    setWindowTitle(QStringLiteral("自动备份参数设置"));
    Chk_BackUP1 = new QCheckBox(QStringLiteral("每天自动备份时间："), this);
    Chk_BackUP1->setObjectName(QStringLiteral("Chk_BackUP1"));
    DT_BackUp1 = new QTimeEdit(this);
    DT_BackUp1->setObjectName(QStringLiteral("DT_BackUp1"));
    DT_BackUp1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Chk_AutoBackUp = new QCheckBox(QStringLiteral("每次退出系统时，提示备份数据。"), this);
    Chk_AutoBackUp->setObjectName(QStringLiteral("Chk_AutoBackUp"));
    PathSearchBtn = new QPushButton(QStringLiteral("选择路径(&S)"), this);
    PathSearchBtn->setToolTip(QStringLiteral("选择备份数据存放位置"));
    BackPathEdt = new QLineEdit(this);
    BackPathEdt->setObjectName(QStringLiteral("BackPathEdt"));
    // Read-only, so the folder text changes only through FormShow or the chooser below.
    BackPathEdt->setReadOnly(true);
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Chk_BackUP1, 0, 0);
    grid->addWidget(DT_BackUp1, 0, 1);
    grid->addWidget(Chk_AutoBackUp, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据备份文件存放路径："), this), 2, 0);
    grid->addWidget(PathSearchBtn, 2, 1);
    grid->addWidget(BackPathEdt, 3, 0, 1, 2);
    grid->addWidget(BtnSave, 4, 0);
    grid->addWidget(BtnExit, 4, 1);
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    connect(PathSearchBtn, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseBackupFolder(this, BackPathEdt->text());
        // An empty result from the chooser leaves the current folder text unchanged.
        if (!folder.isEmpty())
            BackPathEdt->setText(folder);
    });
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmdatabackup_set::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void Tfrmdatabackup_set::FormShow()
{
    try {
        const BackupSettings settings = BackupSettings::read();
        // A stored path equal to the literal shown, after trimming, is displayed as the default
        // folder instead. Any other stored path is displayed as stored, untrimmed.
        BackPathEdt->setText(settings.backPath.trimmed() == u"123" ? m_defaultFolder : settings.backPath);
        Chk_AutoBackUp->setChecked(settings.exitBackHint);
        Chk_BackUP1->setChecked(settings.autoBackup);
        const QTime time = DailyBackupTrigger::ParseTimeText(settings.autoBackupTime);
        // If the stored time text does not parse to a valid time, for example an empty entry, the
        // editor shows the current clock time instead.
        DT_BackUp1->setTime(time.isValid() ? time : Clock::time());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmdatabackup_set::BtnSaveClick()
{
    const MessageText refusal = CheckBackupFolderText(BackPathEdt->text());
    // A non-empty refusal text means the folder is rejected; nothing is saved and the dialog stays
    // open.
    if (!refusal.text.isEmpty()) {
        Messages::show(refusal, QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    try {
        BackupSettings::saveAutomatic(BackPathEdt->text(), Chk_AutoBackUp->isChecked(),
                                      Chk_BackUP1->isChecked(),
                                      DailyBackupTrigger::TimeText(DT_BackUp1->time()));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        // On a save failure the dialog stays open, so the operator can correct the input and try
        // again.
        return;
    }
    Messages::info(QStringLiteral("提示"), QStringLiteral("自动备份参数设置成功！"), this);
    // The dialog is accepted only after a successful write and its confirmation box, so Accepted
    // always means the settings were stored.
    accept();
}

} // namespace lumora
