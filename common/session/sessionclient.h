// The client's socket to the server program: announces the workstation, checks the echo and
// turns what the server sends into signals. Windows and the database stay with its owner.
#pragma once

#include "sessionprotocol.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace lumora {

// The socket's failures as the client reports them.
enum class SessionSocketError { Send, Receive, Connect, Lookup, General };

class SessionClient : public QObject {
    Q_OBJECT
public:
    explicit SessionClient(QObject *parent = nullptr);

    // The folder of the settings file "Cli_GdzcIni.ini" (default: the program folder).
    void setSettingsFolder(const QString &folder);
    QString settingsFolder() const { return m_settingsFolder; }
    bool settingsFileExists() const;

    // The name this workstation announces (default: the machine's host name).
    void setClientName(const QString &name) { m_clientName = name; }
    QString clientName() const { return m_clientName; }

    // Announce the server name and stage the session holds now, not the settings file's:
    // a connection test announces what the operator has just typed.
    void setAnnounceTypedValues(bool typed) { m_announceTyped = typed; }

    // Closes any earlier connection and connects to host:port.
    void open(const QString &host, int port);
    void close();
    bool isConnected() const;
    bool isConnecting() const { return m_connecting; }

    // One message, one write. Returns the bytes handed to the socket; a failed write also
    // raises the send error.
    qint64 send(const QString &text);
    // "Close", only while connected.
    void sendClose();
    // Waits until what was written has left (before the program ends).
    void flush(int msecs = 1000);

    QString connectTextSent() const { return m_connectText; }
    QTcpSocket *socket() const { return m_socket; }

signals:
    // The socket connected and the Connect text went out.
    void connected();
    // The server echoed this client's Connect text; connect to the database with these.
    void echoAccepted(const lumora::DbParams &params);
    // An echo whose stage cannot be read.
    void echoInvalid(const QString &error);
    void disconnectOrdered();
    // The text to show for a server message.
    void messageReceived(const QString &shownText);
    void errorOccurred(lumora::SessionSocketError error, const QString &socketText);

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);

    QTcpSocket *m_socket;
    QString m_settingsFolder;
    QString m_clientName;
    QString m_connectText;
    bool m_announceTyped = false;
    bool m_connecting = false;
};

} // namespace lumora
