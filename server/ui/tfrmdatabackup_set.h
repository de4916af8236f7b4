// The automatic-backup settings dialog.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace lumora {

// Dialog for the daily backup time, the backup prompt on exit and the backup folder.
class Tfrmdatabackup_set : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdatabackup_set(const QString &defaultFolder, QWidget *parent = nullptr);

    QCheckBox *Chk_BackUP1;
    QTimeEdit *DT_BackUp1;
    QCheckBox *Chk_AutoBackUp;
    QPushButton *PathSearchBtn;
    QLineEdit *BackPathEdt;
    QPushButton *BtnSave;
    QPushButton *BtnExit;

    void FormShow();
    void BtnSaveClick();

private:
    // Folder shown instead of the stored path in the one case FormShow tests for.
    QString m_defaultFolder;
};

} // namespace lumora
