// The listening socket for the workstations and the session list in table cstate.
#pragma once

#include "messagekind.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace lumora {

// A listed workstation, as table cstate holds it.
struct SessionRow {
    QString ip;
    QString user;
    QString port;
    QString inTime;
};

// What went wrong on a workstation's connection.
enum class SessionSocketFault { Send, Receive, Connect, Lookup, Other };

class SessionServer : public QObject {
    Q_OBJECT
public:
    explicit SessionServer(QObject *parent = nullptr);
    ~SessionServer() override;

    // Listens on every address on the port given as text; false with the reason otherwise.
    bool listen(const QString &portText, QString *error);
    // Stops listening and drops every connection.
    void stopListening();
    bool isListening() const;
    quint16 serverPort() const;

    // Table cstate, every call reading afresh. Database errors throw DbError.
    static int SessionCount();
    static QList<SessionRow> Sessions();
    // Empties the list (at every start).
    static void ClearSessions();
    // Lists a workstation unless its address and name are listed already; true when added.
    static bool RegisterConnect(const QString &ip, const QString &name, const QString &port);

    // The open connection of a listed workstation: same remote address and port.
    QTcpSocket *findConnection(const QString &ip, const QString &port) const;
    int connectionCount() const { return int(m_connections.size()); }

    // Sends one protocol text to a workstation's connection; false when it has none open
    // or the write failed.
    bool sendTo(const QString &ip, const QString &port, const QString &text);
    // Sends to the connection of every listed row; the number of connections reached.
    int broadcast(const QString &text);

    // Sends "Disconnect" when the row's connection is open, closes it and deletes the row.
    void DisConnectCurrent(const QString &ip, const QString &port);
    // The same for every listed row, in one transaction; an error with one row does not
    // stop the others. An error outside the walk is returned (empty text: done).
    QString DisConnectAll();

    // The address in the dotted form stored in cstate (IPv4 mapped into IPv6 is unmapped).
    static QString AddressText(const QTcpSocket *socket);

signals:
    void sessionsChanged();
    // The body of a "MSG" text from a workstation.
    void messageReceived(const QString &body);
    // A database error while handling a workstation's text.
    void databaseError(const QString &text);
    void socketFault(SessionSocketFault fault);

private:
    void acceptConnections();
    void readFrom(QTcpSocket *socket);
    void handleConnect(QTcpSocket *socket, const QString &text);
    void handleClose(QTcpSocket *socket);
    bool write(QTcpSocket *socket, const QString &text);
    void closeConnection(QTcpSocket *socket);

    QTcpServer *m_server;
    QList<QTcpSocket *> m_connections;
};

} // namespace lumora
