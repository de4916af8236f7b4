// The manual backup dialog.
#pragma once

#include "db.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace lumora {

class Tfrmdatabackup : public QDialog {
    Q_OBJECT
public:
    // afterBackup reopens the main window's session list.
    Tfrmdatabackup(const DbParams &target, const QString &defaultFolder, std::function<void()> afterBackup,
                   QWidget *parent = nullptr);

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

private:
    DbParams m_target;
    QString m_defaultFolder;
    std::function<void()> m_afterBackup;
};

} // namespace lumora
