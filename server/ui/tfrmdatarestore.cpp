/*
 * Runs the restore dialog, which replaces the database with a chosen .bak file through a
 * DatabaseRestore created with the dialog as its parent. BackBtnClick checks the path and asks for
 * confirmation, naming the safety file. It then drops every workstation, stops listening and
 * starts the restore. Progress moves the bar, and finished calls restoreFinished. While the
 * restore runs, reject cancels it instead of closing the dialog. A successful restore accepts and
 * ends the program; any other outcome re-enables the controls and keeps the dialog open.
 */
#include "tfrmdatarestore.h"

#include "databasebackup.h"
#include "databaseerror.h"
#include "databaserestore.h"
#include "db.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "messages.h"
#include "servercontrol.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumora {

Tfrmdatarestore::Tfrmdatarestore(const DbParams &target, const QString &backupFolder, ServerControl *control,
                                 QWidget *parent, const QString &sqlFolder)
    : QDialog(parent), m_target(target), m_backupFolder(backupFolder), m_control(control),
      m_restore(new DatabaseRestore(target, backupFolder, sqlFolder, this))
{
    setWindowTitle(QStringLiteral("数据恢复..."));
    auto *group = new QGroupBox(QStringLiteral("数据恢复"), this);
    auto *warning = new QLabel(
        QStringLiteral("恢复数据请先断开所有与服务器连接的电脑。注意：数据恢复是不可逆的，\n\n请谨慎操作！"),
        group);
    warning->setStyleSheet(QStringLiteral("color: red;"));
    RestorePathEdt = new QLineEdit(group);
    RestorePathEdt->setObjectName(QStringLiteral("RestorePathEdt"));
    RestorePathEdt->setReadOnly(true);
    PathSearchBtn = new QPushButton(QStringLiteral("..."), group);
    PathSearchBtn->setToolTip(QStringLiteral("选择备份数据存放位置"));
    // 30 seconds is only the starting text; FormShow replaces it with the stored value.
    Edttime = new QLineEdit(QStringLiteral("30"), group);
    Edttime->setObjectName(QStringLiteral("Edttime"));
    auto *hint = new QLabel(QStringLiteral("提示：适当延长恢复时间可以提高恢复成功率"), group);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ProgressBar1 = new QProgressBar(group);
    // The range 0 to 100 is the scale on which DatabaseRestore::progress values are shown.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    auto *grid = new QGridLayout(group);
    grid->addWidget(warning, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("请选择一个要恢复的数据库文件："), group), 1, 0, 1, 4);
    grid->addWidget(RestorePathEdt, 2, 0, 1, 3);
    grid->addWidget(PathSearchBtn, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("恢复所需时间："), group), 3, 0);
    grid->addWidget(Edttime, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("秒"), group), 3, 2);
    grid->addWidget(hint, 4, 0, 1, 4);
    grid->addWidget(ProgressBar1, 5, 0, 1, 4);
    BackBtn = new QPushButton(QStringLiteral("恢复(&R)"), this);
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    DialogKeys::install(this);
    DialogKeys::digitsOnly(Edttime);
    DialogKeys::defaultOnEmpty(Edttime, QStringLiteral("30"));
    DialogKeys::cancelButton(CancelBtn);
    connect(PathSearchBtn, &QPushButton::clicked, this, [this] {
        const QString path = Dialogs::getOpenFileName(this, QString(), m_backupFolder,
                                                      QStringLiteral("备份数据库文件(*.bak) (*.bak)"));
        if (!path.isEmpty())
            RestorePathEdt->setText(path);
    });
    connect(BackBtn, &QPushButton::clicked, this, &Tfrmdatarestore::BackBtnClick);
    // Cancel is routed through the overridden reject, so during a restore it cancels rather than
    // closes.
    connect(CancelBtn, &QPushButton::clicked, this, &Tfrmdatarestore::reject);
    // Progress goes straight into the bar, with no handler in between.
    connect(m_restore, &DatabaseRestore::progress, ProgressBar1, &QProgressBar::setValue);
    connect(m_restore, &DatabaseRestore::finished, this, &Tfrmdatarestore::restoreFinished);
    FormShow();
}

Tfrmdatarestore::~Tfrmdatarestore() = default;

bool Tfrmdatarestore::isRestoring() const
{
    return m_restore->isRunning();
}

void Tfrmdatarestore::reject()
{
    // When idle the dialog closes normally. When a restore is running, the restore is asked to
    // cancel and the dialog stays up; restoreFinished handles what follows.
    if (!m_restore->isRunning())
        QDialog::reject();
    else
        m_restore->cancel();
}

void Tfrmdatarestore::FormShow()
{
    try {
        // StoredSeconds turns the stored back2 value into seconds, with 30 as the fallback, and
        // the field shows the result as a number.
        Edttime->setText(QString::number(StoredSeconds(BackupSettings::read().back2, 30)));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmdatarestore::BackBtnClick()
{
    // The path is trimmed, so a field holding only spaces counts as empty.
    const QString path = RestorePathEdt->text().trimmed();
    if (path.isEmpty()) {
        Messages::warning(QStringLiteral("提示"), QStringLiteral("选择要恢复的备份数据文件！"), this);
        RestorePathEdt->setFocus();
        return;
    }
    // A file that fails RestoreFileAcceptable is refused before any question is asked or any
    // workstation is dropped.
    if (!RestoreFileAcceptable(path)) {
        Messages::error(QStringLiteral("提示"),
                        QStringLiteral("准备恢复的备份数据文件可能不合法，为了数据安全不能恢复！"), this);
        RestorePathEdt->setFocus();
        return;
    }
    // The safety file name is fetched first so the confirmation can say where the copy made before
    // the restore will be stored.
    const QString safetyFile = m_restore->safetyFile();
    if (!Messages::question(
            QStringLiteral("提示"),
            QStringLiteral("数据恢复会覆盖您当前的数据，数据恢复后请重新登陆软件！为\r保证您的数据安全，软件"
                           "在恢复前将备份了一次数据，备份文件\r存放在：\r\r") +
                safetyFile,
            this))
        return;
    // The wait cursor is kept in a member rather than on the stack, because the restore outlasts
    // this method; restoreFinished releases it.
    m_wait = std::make_unique<WaitCursor>();
    // Workstations are dropped and listening stops before the restore starts. If the restore fails
    // they stay away, as restoreFinished notes.
    m_control->DisConnectAll();
    m_control->StopListening();
    // Both buttons stay disabled for the whole run, so a second restore or a new file cannot be
    // started mid-run.
    BackBtn->setEnabled(false);
    PathSearchBtn->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // No wait is imposed on the load: the bar moves with it and Cancel stops it until the swap.
    m_restore->start(path, Edttime->text());
}

void Tfrmdatarestore::restoreFinished()
{
    // The cursor is released first, so the outcome box does not appear under a busy cursor.
    m_wait.reset();
    const RestoreOutcome &outcome = m_restore->outcome();
    Messages::show(outcome.message(), QMessageBox::Ok, QMessageBox::NoButton, this);
    m_restore->acknowledge();
    if (outcome.status != RestoreOutcome::Status::Restored) {
        // The database is as it was; the workstations stay away until the server starts again.
        ProgressBar1->setValue(0);
        // Only a failed or cancelled restore re-enables the buttons; a successful one ends the
        // program.
        BackBtn->setEnabled(true);
        PathSearchBtn->setEnabled(true);
        return;
    }
    // After a successful restore the dialog accepts and the program ends, matching the
    // confirmation text that asks the user to log in again.
    accept();
    m_control->EndProgram();
}

} // namespace lumora
