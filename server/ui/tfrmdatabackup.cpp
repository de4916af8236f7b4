/*
 * Runs the manual database backup dialog: the constructor builds the form and fills it from the
 * stored backup settings, BackBtnClick checks the folder and seconds and starts a LongTask that
 * dumps the database while the window stays live, and backupFinished reports the result. m_run
 * holds the running task; while it is set, cancelling or closing cancels the task instead of the
 * dialog. The automatic backup settings open only behind the administrator password.
 */
#include "tfrmdatabackup.h"

#include "adminpasswordcheck.h"
#include "databasebackup.h"
#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "folderchoice.h"
#include "longtask.h"
#include "messages.h"
#include "tfrmdatabackup_set.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace lumora {

// afterBackup is kept and called only after a backup succeeds, before the success message.
Tfrmdatabackup::Tfrmdatabackup(const DbParams &target, const QString &defaultFolder,
                               std::function<void()> afterBackup, QWidget *parent)
    : QDialog(parent), m_target(target), m_defaultFolder(defaultFolder), m_afterBackup(std::move(afterBackup))
{
    setWindowTitle(QStringLiteral("数据备份"));
    auto *group = new QGroupBox(QStringLiteral("数据备份"), this);
    Lbllastback = new QLabel(group);
    Lbllastback->setStyleSheet(QStringLiteral("color: blue;"));
    BackPathEdt = new QLineEdit(group);
    BackPathEdt->setObjectName(QStringLiteral("BackPathEdt"));
    // Read-only: the path changes only through the folder button or FormShow.
    BackPathEdt->setReadOnly(true);
    PathSearchBtn = new QPushButton(QStringLiteral("..."), group);
    PathSearchBtn->setToolTip(QStringLiteral("选择备份数据存放位置"));
    // Six seconds is the starting value, and also the text given to defaultOnEmpty below.
    Edttime = new QLineEdit(QStringLiteral("6"), group);
    Edttime->setObjectName(QStringLiteral("Edttime"));
    auto *hint = new QLabel(QStringLiteral("提示：适当延长备份时间可以提高备份成功率"), group);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ProgressBar1 = new QProgressBar(group);
    ProgressBar1->setRange(0, 100);
    // Hidden until a backup starts.
    ProgressBar1->hide();
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("上次备份时间："), group), 0, 0);
    grid->addWidget(Lbllastback, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备份存放路径："), group), 1, 0);
    grid->addWidget(BackPathEdt, 1, 1, 1, 2);
    grid->addWidget(PathSearchBtn, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("备份所需时间："), group), 2, 0);
    grid->addWidget(Edttime, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("秒"), group), 2, 2);
    grid->addWidget(hint, 3, 0, 1, 4);
    grid->addWidget(ProgressBar1, 4, 0, 1, 4);
    BtnBackUp_Set = new QPushButton(QStringLiteral("自动备份设置(&S)"), this);
    BackBtn = new QPushButton(QStringLiteral("备份(&S)"), this);
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnBackUp_Set);
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    DialogKeys::install(this);
    DialogKeys::digitsOnly(Edttime);
    DialogKeys::defaultOnEmpty(Edttime, QStringLiteral("6"));
    DialogKeys::cancelButton(CancelBtn);
    // A cancelled folder dialog returns empty, so the current path is kept.
    connect(PathSearchBtn, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseBackupFolder(this, BackPathEdt->text());
        if (!folder.isEmpty())
            BackPathEdt->setText(folder);
    });
    connect(BackBtn, &QPushButton::clicked, this, &Tfrmdatabackup::BackBtnClick);
    connect(BtnBackUp_Set, &QPushButton::clicked, this, &Tfrmdatabackup::BtnBackUp_SetClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tfrmdatabackup::reject);
    // Settings are read once, while the dialog is built; a database error is shown and the dialog
    // still opens with its starting values.
    FormShow();
}

Tfrmdatabackup::~Tfrmdatabackup() = default;

void Tfrmdatabackup::reject()
{
    // While a backup runs, Cancel, Escape or closing the window cancel the task and leave the
    // dialog open; backupFinished then clears m_run.
    if (m_run.task)
        m_run.task->cancel();
    else
        QDialog::reject();
}

void Tfrmdatabackup::FormShow()
{
    try {
        const BackupSettings settings = BackupSettings::read();
        // A stored path of "123" after trimming is replaced by the default folder; any other
        // stored path is shown as it stands.
        BackPathEdt->setText(settings.backPath.trimmed() == u"123" ? m_defaultFolder : settings.backPath);
        Lbllastback->setText(settings.lastBackDate.isEmpty() ? QStringLiteral("暂时还未备份过数据")
                                                             : settings.lastBackDate);
        // StoredSeconds gets 6 as its fallback, matching the field's starting value.
        Edttime->setText(QString::number(StoredSeconds(settings.back1, 6)));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmdatabackup::BackBtnClick()
{
    // On a problem the check's message is shown and focus goes to the field it blames, the time
    // field or the folder button, and nothing starts.
    const BackupCheck check = CheckManualBackup(BackPathEdt->text(), Edttime->text());
    if (check.needed()) {
        Messages::show(check.message, QMessageBox::Ok, QMessageBox::NoButton, this);
        if (check.focusTime)
            Edttime->setFocus();
        else
            PathSearchBtn->setFocus();
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要开始备份数据吗？"), this))
        return;
    // The wait cursor lives in m_wait until backupFinished, not just for this method.
    m_wait = std::make_unique<WaitCursor>();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    BackBtn->setEnabled(false);
    // The dump runs beside the window: the bar follows the file it writes, the server keeps
    // answering workstations, and no wait cuts the dump short.
    m_run = DatabaseBackup(m_target, m_defaultFolder).StartManualBackup(BackPathEdt->text(), Edttime->text(), this);
    // Capped at 99 until the task finishes, so 100 appears only on success: 750 of 1000 bytes
    // gives 75, 1000 of 1000 gives 99. A zero total leaves the bar unchanged.
    connect(m_run.task, &LongTask::progress, ProgressBar1, [this](qint64 done, qint64 total) {
        if (total > 0)
            ProgressBar1->setValue(int(std::min<qint64>(99, done * 100 / total)));
    });
    connect(m_run.task, &LongTask::finished, this, &Tfrmdatabackup::backupFinished);
    m_run.task->start();
}

void Tfrmdatabackup::backupFinished()
{
    // The outcome is read before m_run is reset, which drops the task handle; deleteLater frees
    // the task once control returns to the event loop.
    const BackupOutcome outcome = m_run.outcome();
    m_run.task->deleteLater();
    m_run = {};
    BackBtn->setEnabled(true);
    ProgressBar1->setValue(outcome.ok ? 100 : 0);
    if (!outcome.ok) {
        // The wait cursor goes before each message box, so the box is answered with a normal
        // cursor.
        m_wait.reset();
        Messages::show({QStringLiteral("提示"), QStringLiteral("数据备份失败！\r\r") + outcome.error,
                        MessageIcon::Critical},
                       QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // afterBackup runs only on success, before the cursor goes and the message shows.
    if (m_afterBackup)
        m_afterBackup();
    m_wait.reset();
    Messages::show(
        {QStringLiteral("提示"),
         QStringLiteral("数据在服务器电脑中已成功备份为\r\r〖") + outcome.file + QStringLiteral("〗文件！"),
         MessageIcon::Information},
        QMessageBox::Ok, QMessageBox::NoButton, this);
    // Success closes the dialog as accepted; a failure returns above and leaves it open for
    // another try.
    accept();
}

void Tfrmdatabackup::BtnBackUp_SetClick()
{
    // A wrong or empty password ends here; the settings dialog opens modally only after the check
    // passes.
    if (!AdminPasswordCheck(this, QStringLiteral("输入的系统管理员密码错误！无权设置自动备份参数。")))
        return;
    Tfrmdatabackup_set settings(m_defaultFolder, this);
    settings.exec();
}

} // namespace lumora
