// The restore dialog: replaces the database by a backup file.
#pragma once

#include "db.h"
#include "programfolder.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace lumora {

class DatabaseRestore;
class ServerControl;
class WaitCursor;

class Tfrmdatarestore : public QDialog {
    Q_OBJECT
public:
    Tfrmdatarestore(const DbParams &target, const QString &backupFolder, ServerControl *control,
                    QWidget *parent = nullptr, const QString &sqlFolder = ProgramFolder() + QStringLiteral("db/"));
    ~Tfrmdatarestore() override;

    QLineEdit *RestorePathEdt;
    QPushButton *PathSearchBtn;
    QLineEdit *Edttime;
    QProgressBar *ProgressBar1;
    QPushButton *BackBtn;
    QPushButton *CancelBtn;

    void FormShow();
    void BackBtnClick();
    bool isRestoring() const;

public slots:
    // While a restore runs the window stays; Esc and Cancel stop the restore where that is safe.
    void reject() override;

private:
    void restoreFinished();

    DbParams m_target;
    QString m_backupFolder;
    ServerControl *m_control;
    DatabaseRestore *m_restore;
    std::unique_ptr<WaitCursor> m_wait;
};

} // namespace lumora
