// The dialog that sets the port on which the server listens for workstations.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace lumora {

class TfrmLocatPort_Set : public QDialog {
    Q_OBJECT
public:
    // statusText receives the main window's new address panel text.
    TfrmLocatPort_Set(const QString &programFolder, std::function<void(const QString &)> statusText,
                      QWidget *parent = nullptr);

    QLineEdit *Edtport;
    QPushButton *BtnSure;
    QPushButton *BtnClose;

    void BtnSureClick();

private:
    QString m_folder;
    std::function<void(const QString &)> m_statusText;
};

} // namespace lumora
