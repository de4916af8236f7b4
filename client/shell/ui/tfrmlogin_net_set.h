// The connection settings dialog: where the server program runs, tested and saved enciphered.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

// A modal settings dialog that ends the program whenever it closes, by any route.
class Tfrmlogin_net_set : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmlogin_net_set(QWidget *parent = nullptr);
    ~Tfrmlogin_net_set() override;

    void CheckBox1Click();
    void BtnConnectClick();
    void BtnSaveInIClick();
    void BtnExitClick();

    QLabel *Label1;
    QCheckBox *CheckBox1;
    QLineEdit *EdtServerName;
    QLabel *Label3;
    QLineEdit *EdtPort;
    QPushButton *BtnConnect;
    // Enabled only after a connection test passes during the current showing.
    QPushButton *BtnSaveInI;
    QPushButton *BtnExit;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormClose();
    // Set by the first FormClose, so the server is told and the program is ended only once.
    bool m_closed = false;
};

} // namespace lumora
