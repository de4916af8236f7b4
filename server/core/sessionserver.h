// The listening socket for the workstations and the session list in table cstate.
#pragma once

#include "messagekind.h"
#include "sessionlimits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QTcpSocket>

class QTcpServer;
class QTimer;

namespace lumora {

// A listed workstation, as table cstate holds it.
struct SessionRow {
    QString ip;
    QString user;
    QString port;
    QString inTime;
};

// What a "Connect" did to the list: a new row, or the row of the same address and name
// moved to the new connection (previousPort holds the port it had).
struct Registration {
    bool added = false;
    QString previousPort;
    SessionRow row;
};

// What went wrong on a workstation's connection.
enum class SessionSocketFault { Send, Receive, Connect, Lookup, Other };

class SessionServer : public QObject {
    Q_OBJECT
public:
    explicit SessionServer(QObject *parent = nullptr);
    ~SessionServer() override;

    void setLimits(const SessionLimits &limits) { m_limits = limits; }
    const SessionLimits &limits() const { return m_limits; }

    // Listens on every address on the port given as text; false with the reason otherwise.
    bool listen(const QString &portText, QString *error);
    // Stops listening and drops every connection.
    void stopListening();
    // The server's end: every workstation is sent "Disconnect", then every connection is
    // closed; waits at most waitMs for those bytes to leave.
    void endSessions(int waitMs = 2000);
    bool isListening() const;
    quint16 serverPort() const;

    // Table cstate, every call reading afresh. Database errors throw DbError.
    static int SessionCount();
    static QList<SessionRow> Sessions();
    // Empties the list (at every start).
    static void ClearSessions();
    // Lists a workstation; a workstation listed under the same address and name gets the new
    // port and time (the old connection belongs to a copy that has gone). The name is stored
    // as the column holds it: empty when missing, cut to the column's length when longer.
    static Registration RegisterConnect(const QString &ip, const QString &name, const QString &port);
    // The same for many "Connect" texts (address, name, port each), in their order, with one
    // statement for all new rows. Call it inside a transaction.
    struct Announcement {
        QString ip;
        QString name;
        QString port;
    };
    static QList<Registration> RegisterConnects(const QList<Announcement> &announcements);

    // The open connection of a listed workstation: same remote address and port.
    QTcpSocket *findConnection(const QString &ip, const QString &port) const;
    int connectionCount() const { return int(m_peers.size()); }
    // True while a received text is being handled: nothing in there may wait for the operator.
    bool isHandlingText() const { return m_handling > 0; }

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
    // The list changed by one row; the window patches its grid instead of reading cstate again.
    void sessionAdded(const lumora::SessionRow &row);
    void sessionMoved(const QString &ip, const QString &previousPort, const lumora::SessionRow &row);
    void sessionRemoved(const QString &ip, const QString &port);
    // The list may have changed in many rows.
    void sessionsReset();
    // The body of a "MSG" text from a workstation.
    void messageReceived(const QString &body);
    // A database error while handling a workstation's text ("address:port" of the sender).
    void peerError(const QString &peer, const QString &text);
    // A connection refused or closed by a limit.
    void peerRefused(const QString &peer, const QString &reason);
    void socketFault(lumora::SessionSocketFault fault);

private:
    struct Peer {
        QTcpSocket *socket = nullptr;
        QString ip;
        QString port;
        qint64 acceptedAt = 0;
        bool greeted = false; // has sent a "Connect"
        QByteArray pending;   // a "Connect" that waits for the rest of its text
        qint64 pendingAt = 0;
        qint64 windowAt = 0; // the current second of the rate limit
        qint64 windowBytes = 0;
        QString label() const { return ip + u':' + port; }
    };

    void acceptConnections();
    void readFrom(QTcpSocket *socket);
    void handleText(Peer &peer, const QByteArray &bytes);
    void handleConnect(Peer &peer, const QString &text);
    void handleClose(Peer &peer);
    // Rows of "Connect" texts are written together after the echoes have gone: one commit for
    // all the workstations that logged on in the same moment.
    void registerLater(const Peer &peer, const QString &name);
    void flushRegistrations();
    void sweep();
    bool write(QTcpSocket *socket, const QString &text);
    // Takes the connection out of the tables; the socket is no longer this server's.
    QTcpSocket *release(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, const QString &reason);
    void closeConnection(QTcpSocket *socket);
    void dropAll();
    // Waits until the sockets have sent what they hold and closed, or the deadline passes.
    static void finishClosing(const QList<QPointer<QTcpSocket>> &sockets, int waitMs);
    static QString endpointKey(const QString &ip, const QString &port) { return ip + u'|' + port; }

    QTcpServer *m_server;
    QTimer *m_sweep;
    QElapsedTimer m_clock;
    SessionLimits m_limits;
    QHash<QTcpSocket *, Peer> m_peers;
    QHash<QString, QTcpSocket *> m_byEndpoint;
    QHash<QString, int> m_perAddress;
    // Connections closed by the operator whose "Disconnect" may still be on its way.
    QList<QPointer<QTcpSocket>> m_closing;
    QList<Announcement> m_registrations;
    bool m_registrationScheduled = false;
    int m_handling = 0;
};

} // namespace lumora
