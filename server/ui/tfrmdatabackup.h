// The manual backup dialog.
#pragma once

#include "databasebackup.h"
#include "db.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>

namespace lumora {

class WaitCursor;

class Tfrmdatabackup : public QDialog {
    Q_OBJECT
public:
    // afterBackup reopens the main window's session list.
    Tfrmdatabackup(const DbParams &target, const QString &defaultFolder, std::function<void()> afterBackup,
                   QWidget *parent = nullptr);
    ~Tfrmdatabackup() override;

    QLabel *Lbllastback;
    QLineEdit *BackPathEdt;
    QPushButton *PathSearchBtn;
    QLineEdit *Edttime;
    QProgressBar *ProgressBar1;
    QPushButton *BtnBackUp_Set;
    QPushButton *BackBtn;
    QPushButton *CancelBtn;

    void FormShow();
    void BackBtnClick();
    void BtnBackUp_SetClick();
    bool isBackingUp() const { return m_run.task != nullptr; }

public slots:
    // While the dump runs the window stays; Esc and Cancel stop the dump.
    void reject() override;

private:
    void backupFinished();

    DbParams m_target;
    QString m_defaultFolder;
    std::function<void()> m_afterBackup;
    BackupRun m_run;
    std::unique_ptr<WaitCursor> m_wait;
};

} // namespace lumora
