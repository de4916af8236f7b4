// The database connection settings dialog, shown at start when the settings file is missing.
#pragma once

#include "serverstate.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace lumora {

class TfrmSerData_Set : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSerData_Set(const QString &programFolder, QWidget *parent = nullptr);

    // The save and exit buttons end the program; the start goes on only after a successful
    // test and a close without saving.
    bool endProgram() const { return m_endProgram; }

    QCheckBox *CheckBox1;
    QLineEdit *EdtServerName;
    QLineEdit *EdtPort;
    QPushButton *BtnConnect;
    QPushButton *BtnSaveInI;
    QPushButton *BtnExit;

    void BtnConnectClick();
    void BtnSaveInIClick();
    void BtnExitClick();

private:
    void CheckBox1Click();

    QString m_folder;
    QString m_dsnText;
    bool m_endProgram = false;
};

} // namespace lumora
