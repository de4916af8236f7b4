// The window for sending a message to the selected or to every workstation.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumora {

class SessionServer;

class TfrmServerSendMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServerSendMsg(SessionServer *server, QWidget *parent = nullptr);

    // The workstation of the main window's selected row.
    void setAddressee(const QString &user, const QString &ip, const QString &port);
    // The memo's lines, as the message carries them.
    QStringList memoLines() const;

    QLabel *Lblhint;
    QPlainTextEdit *Memo1;
    QPushButton *BtnClear;
    QPushButton *BtnSendMsg;
    QPushButton *BtnRadioMsg;
    QPushButton *BtnClose;

    void BtnSendMsgClick();
    void BtnRadioMsgClick();

private:
    bool refuseEmpty();

    SessionServer *m_server;
    QString m_ip;
    QString m_port;
};

} // namespace lumora
