// The listening socket for the workstations and the session list in table cstate.
#pragma once

#include "messagekind.h"
#include "sessionchange.h"
#include "sessionlimits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

#include <QTcpSocket>

class QTcpServer;
class QTimer;

namespace lumora {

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
    // Lists a workstation's connection. The connection has one row: a second "Connect" on it
    // replaces its name and time. A row listed under the same address and name moves to this
    // connection (the old one belongs to a copy that has gone), and the connection's own row
    // with another name goes. The name is stored as the column holds it: empty when missing,
    // cut to the column's length when longer. The changes of the list, in their order.
    static QList<SessionChange> RegisterConnect(const QString &ip, const QString &name, const QString &port);
    // The same for many "Connect" texts (address, name, port each), in their order, with one
    // statement for all new rows. Call it inside a transaction.
    struct Announcement {
        QString ip;
        QString name;
        QString port;
    };
    static QList<SessionChange> RegisterConnects(const QList<Announcement> &announcements);
    // Deletes the rows of these connections (address and port each), one statement for many.
    static QList<SessionChange> RemoveSessions(const QList<std::pair<QString, QString>> &endpoints);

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

    // Deletes the row, then sends "Disconnect" when its connection is open and closes it. A
    // database error throws DbError and tells nobody.
    void DisConnectCurrent(const QString &ip, const QString &port);
    // One statement empties the list; once that is committed, "Disconnect" to the open
    // connection of every row it held, each closed. A database error is returned (empty text:
    // done) and tells nobody.
    QString DisConnectAll();
    // Writes the list changes still waiting (the rows of "Connect", "Close" and closed
    // connections are written together once the texts of the moment are handled). Never throws:
    // called from the event loop.
    void flushPending();

    // The address in the dotted form stored in cstate (IPv4 mapped into IPv6 is unmapped).
    static QString AddressText(const QTcpSocket *socket);

signals:
    // The list changed by these rows, in this order; the window patches its list instead of
    // reading cstate again.
    void sessionsChanged(const QList<lumora::SessionChange> &changes);
    // The list may have changed in any row.
    void sessionsReset();
    // The body of a "MSG" text from a workstation, and its connection ("address:port").
    void messageReceived(const QString &body, const QString &from);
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
        bool listed = false;  // its row is (or is about to be) in cstate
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
    // Rows of "Connect" and "Close" texts and of closed connections are written together after
    // the texts of the moment are handled: one commit for all the workstations that logged on
    // or off in the same moment.
    void registerLater(const QString &ip, const QString &name, const QString &port);
    void removeLater(const QString &ip, const QString &port);
    void scheduleFlush();
    // The connection's unsent output is past the limit: a peer that does not read is closed.
    bool overBacklog(QTcpSocket *socket) const;
    void sweep();
    bool write(QTcpSocket *socket, const QString &text);
    // "Disconnect" to the connection of a row no longer listed, which is then closed.
    void tellDisconnect(const QString &ip, const QString &port);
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
    struct PendingChange {
        bool removal = false; // else a "Connect"
        Announcement announcement;
    };
    static QList<SessionChange> WritePending(const QList<PendingChange> &batch);
    QList<PendingChange> m_pending;
    bool m_flushScheduled = false;
    int m_handling = 0;
};

} // namespace lumora
