// The restore dialog: replaces the database by a backup file.
#pragma once

#include "db.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace lumora {

class ServerControl;

class Tfrmdatarestore : public QDialog {
    Q_OBJECT
public:
    Tfrmdatarestore(const DbParams &target, const QString &backupFolder, ServerControl *control,
                    QWidget *parent = nullptr);

    QLineEdit *RestorePathEdt;
    QPushButton *PathSearchBtn;
    QLineEdit *Edttime;
    QProgressBar *ProgressBar1;
    QPushButton *BackBtn;
    QPushButton *CancelBtn;

    void FormShow();
    void BackBtnClick();

private:
    DbParams m_target;
    QString m_backupFolder;
    ServerControl *m_control;
};

} // namespace lumora
