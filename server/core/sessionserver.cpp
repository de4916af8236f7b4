#include "sessionserver.h"

#include "datetext.h"
#include "db.h"
#include "sessionprotocol.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace lumora {

namespace {

const QString kConnect = QStringLiteral("Connect");
const QString kStageMarker = QStringLiteral(";Stage=");
constexpr int kSweepMs = 100;
constexpr int kClientUserFallbackLength = 255;
constexpr int kRowsPerStatement = 1000;

// A "Connect" is whole once its stage has arrived; a text that is only the start of one
// (cut by the network) waits for the rest.
bool awaitsRest(const QByteArray &bytes)
{
    const QString text = SessionProtocol::EchoOf(SessionProtocol::Decode(bytes));
    if (text.isEmpty())
        return false;
    if (text.size() < kConnect.size())
        return kConnect.startsWith(text);
    if (!text.startsWith(kConnect))
        return false;
    const qsizetype stage = text.indexOf(kStageMarker);
    return stage < 0 || stage + kStageMarker.size() >= text.size();
}

// The first count characters; a character outside the BMP counts once, as the database counts it.
QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

// Read once per database: a dictionary query per "Connect" would slow a morning's logins.
int clientUserLength()
{
    static QHash<QString, int> lengths;
    const QSqlDatabase db = Db::database();
    const QString key = db.hostName() + u':' + QString::number(db.port()) + u'/' + db.databaseName();
    if (const auto it = lengths.constFind(key); it != lengths.cend())
        return *it;
    const QVariant length = QueryValue(
        QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                       "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='cstate' AND COLUMN_NAME='Client_User'"));
    const int result = length.isValid() && length.toInt() > 0 ? length.toInt() : kClientUserFallbackLength;
    lengths.insert(key, result);
    return result;
}

SessionSocketFault faultOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return SessionSocketFault::Lookup;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::SocketTimeoutError:
        return SessionSocketFault::Connect;
    case QAbstractSocket::NetworkError:
        return SessionSocketFault::Receive;
    default:
        return SessionSocketFault::Other;
    }
}

} // namespace

SessionServer::SessionServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_sweep(new QTimer(this))
{
    m_clock.start();
    connect(m_server, &QTcpServer::newConnection, this, &SessionServer::acceptConnections);
    m_sweep->setInterval(kSweepMs);
    connect(m_sweep, &QTimer::timeout, this, &SessionServer::sweep);
}

SessionServer::~SessionServer()
{
    stopListening();
}

bool SessionServer::listen(const QString &portText, QString *error)
{
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok, 10);
    if (!ok) {
        *error = QStringLiteral("“%1”不是有效的整数值。").arg(portText);
        return false;
    }
    if (port < 0 || port > 65535) {
        *error = QStringLiteral("端口“%1”超出范围。").arg(portText);
        return false;
    }
    // The connection limits hold the backlog; the rest wait in the kernel's queue.
    m_server->setMaxPendingConnections(qMax(30, m_limits.overall));
    // Many workstations start at once in the morning: none of their connects should be dropped.
    m_server->setListenBacklogSize(qMax(50, qMin(m_limits.overall, 4096)));
    if (!m_server->listen(QHostAddress::Any, quint16(port))) {
        *error = m_server->errorString();
        return false;
    }
    m_sweep->start();
    return true;
}

void SessionServer::stopListening()
{
    m_server->close();
    m_sweep->stop();
    dropAll();
    finishClosing(std::exchange(m_closing, {}), 2000);
}

void SessionServer::dropAll()
{
    const QList<QTcpSocket *> sockets = m_peers.keys();
    for (QTcpSocket *socket : sockets) {
        release(socket);
        socket->abort();
        socket->deleteLater();
    }
}

void SessionServer::endSessions(int waitMs)
{
    m_server->close();
    m_sweep->stop();
    const QByteArray disconnect = SessionProtocol::Encode(SessionProtocol::DisconnectText());
    QList<QPointer<QTcpSocket>> closing = std::exchange(m_closing, {});
    const QList<QTcpSocket *> sockets = m_peers.keys();
    for (QTcpSocket *socket : sockets) {
        const bool workstation = m_peers.value(socket).greeted;
        release(socket);
        if (workstation && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(disconnect);
        // Sends what is buffered, then closes.
        socket->disconnectFromHost();
        closing << socket;
    }
    finishClosing(closing, waitMs);
}

void SessionServer::finishClosing(const QList<QPointer<QTcpSocket>> &sockets, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (const QPointer<QTcpSocket> &socket : sockets) {
        while (socket && socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
            socket->waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
}

bool SessionServer::isListening() const
{
    return m_server->isListening();
}

quint16 SessionServer::serverPort() const
{
    return m_server->serverPort();
}

QString SessionServer::AddressText(const QTcpSocket *socket)
{
    const QHostAddress address = socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

int SessionServer::SessionCount()
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate")).toInt();
}

QList<SessionRow> SessionServer::Sessions()
{
    SqlQuery query(
        QStringLiteral("SELECT Client_IP, Client_User, Client_Port, Client_InTime FROM cstate ORDER BY id"));
    query.exec();
    QList<SessionRow> rows;
    while (query.next()) {
        const QVariant inTime = query.value(3);
        rows.append({query.text(0), query.text(1), query.text(2),
                     inTime.metaType().id() == QMetaType::QDateTime ? DateTimeText(inTime.toDateTime())
                                                                    : inTime.toString()});
    }
    return rows;
}

void SessionServer::ClearSessions()
{
    if (SessionCount() > 0)
        Execute(QStringLiteral("DELETE FROM cstate"));
}

Registration SessionServer::RegisterConnect(const QString &ip, const QString &name, const QString &port)
{
    return RegisterConnects({{ip, name, port}}).constFirst();
}

QList<Registration> SessionServer::RegisterConnects(const QList<Announcement> &announcements)
{
    // A statement holds at most 65,535 values.
    if (announcements.size() > kRowsPerStatement) {
        QList<Registration> all;
        for (qsizetype i = 0; i < announcements.size(); i += kRowsPerStatement)
            all << RegisterConnects(announcements.mid(i, kRowsPerStatement));
        return all;
    }
    // Names come from the network: they are bound, never part of a statement. A missing name
    // is an empty one (the column takes no NULL), a long one is cut to the column.
    const int length = clientUserLength();
    const QString now = NowText();
    QList<Registration> result;
    for (const Announcement &announcement : announcements) {
        Registration registration;
        const QString user =
            announcement.name.isEmpty() ? QStringLiteral("") : firstCharacters(announcement.name, length);
        registration.row = {announcement.ip, user, announcement.port, now};
        result << registration;
    }

    // The rows listed under these addresses and names, in one read.
    QHash<QString, QString> listedPort; // address and name -> port
    const auto key = [](const QString &ip, const QString &user) { return ip + QChar(0) + user; };
    QStringList pairs;
    for (qsizetype i = 0; i < result.size(); ++i)
        pairs << QStringLiteral("(?,?)");
    SqlQuery listed(QStringLiteral("SELECT Client_IP, Client_User, Client_Port FROM cstate WHERE "
                                   "(Client_IP, Client_User) IN (%1) ORDER BY id DESC")
                        .arg(pairs.join(u',')));
    for (const Registration &registration : std::as_const(result))
        listed.bind(registration.row.ip).bind(registration.row.user);
    listed.exec();
    while (listed.next())
        listedPort.insert(key(listed.text(0), listed.text(1)), listed.text(2)); // the oldest row wins

    QStringList newRows;
    QVariantList newValues;           // four a row
    QHash<QString, qsizetype> newRow; // address and name -> index of a row still to insert
    for (Registration &registration : result) {
        const SessionRow &row = registration.row;
        const QString k = key(row.ip, row.user);
        if (const auto it = newRow.constFind(k); it != newRow.cend()) {
            // A second text of a workstation new in this batch moves its row before it is written.
            registration.previousPort = listedPort.value(k);
            newValues[*it * 4 + 2] = row.port;
        } else if (const auto listed = listedPort.constFind(k); listed != listedPort.cend()) {
            registration.previousPort = *listed;
            Execute(QStringLiteral("UPDATE cstate SET Client_Port=?, Client_InTime=? WHERE Client_IP=? AND "
                                   "Client_User=?"),
                    {row.port, row.inTime, row.ip, row.user});
        } else {
            registration.added = true;
            newRow.insert(k, newRows.size());
            newRows << QStringLiteral("(?,?,?,?)");
            newValues << row.ip << row.user << row.port << row.inTime;
        }
        listedPort.insert(k, row.port);
    }
    if (!newRows.isEmpty()) {
        SqlQuery insert(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port, Client_InTime) "
                                       "VALUES %1")
                            .arg(newRows.join(u',')));
        for (const QVariant &value : std::as_const(newValues))
            insert.bind(value);
        insert.exec();
    }
    return result;
}

void SessionServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QString ip = AddressText(socket);
        const QString port = QString::number(socket->peerPort());
        if (m_peers.size() >= m_limits.overall || m_perAddress.value(ip) >= m_limits.perAddress) {
            emit peerRefused(ip + u':' + port, m_peers.size() >= m_limits.overall
                                                   ? QStringLiteral("refused: too many connections")
                                                   : QStringLiteral("refused: too many connections from this address"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Never more than one text waiting per connection: a flood stays in the kernel.
        socket->setReadBufferSize(m_limits.maxMessageBytes + 1);
        Peer peer;
        peer.socket = socket;
        peer.ip = ip;
        peer.port = port;
        peer.acceptedAt = m_clock.elapsed();
        m_peers.insert(socket, peer);
        m_byEndpoint.insert(endpointKey(ip, port), socket);
        ++m_perAddress[ip];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The row stays: only "Close" or the operator ends a listed session.
            if (release(socket))
                socket->deleteLater();
        });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError) // a workstation going away is no error
                emit socketFault(faultOf(error));
        });
    }
}

QTcpSocket *SessionServer::release(QTcpSocket *socket)
{
    const auto it = m_peers.constFind(socket);
    if (it == m_peers.cend())
        return nullptr;
    m_byEndpoint.remove(endpointKey(it->ip, it->port));
    if (--m_perAddress[it->ip] <= 0)
        m_perAddress.remove(it->ip);
    m_peers.erase(it);
    socket->disconnect(this);
    return socket;
}

void SessionServer::refuse(QTcpSocket *socket, const QString &reason)
{
    const QString label = m_peers.value(socket).label();
    if (!release(socket))
        return;
    socket->abort();
    socket->deleteLater();
    emit peerRefused(label, reason);
}

void SessionServer::readFrom(QTcpSocket *socket)
{
    const auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    Peer &peer = *it;
    const qint64 now = m_clock.elapsed();
    if (now - peer.windowAt >= 1000) {
        peer.windowAt = now;
        peer.windowBytes = 0;
    }
    const qint64 available = socket->bytesAvailable();
    peer.windowBytes += available;
    if (available + peer.pending.size() > m_limits.maxMessageBytes) {
        refuse(socket, QStringLiteral("closed: a text longer than %1 bytes").arg(m_limits.maxMessageBytes));
        return;
    }
    if (peer.windowBytes > m_limits.bytesPerSecond) {
        refuse(socket, QStringLiteral("closed: more than %1 bytes in a second").arg(m_limits.bytesPerSecond));
        return;
    }
    // No framing: what one read delivers is one text, except a "Connect" cut short.
    const QByteArray bytes = peer.pending + socket->readAll();
    peer.pending.clear();
    if (awaitsRest(bytes)) {
        peer.pending = bytes;
        peer.pendingAt = now;
        return;
    }
    handleText(peer, bytes);
}

void SessionServer::handleText(Peer &peer, const QByteArray &bytes)
{
    // Each text is handled to its end here; what the operator must see is only signalled.
    ++m_handling;
    const QString text = SessionProtocol::EchoOf(SessionProtocol::Decode(bytes));
    switch (SessionProtocol::ClassifyForServer(text)) {
    case ServerMessageKind::Connect:
        handleConnect(peer, text);
        break;
    case ServerMessageKind::Close:
        handleClose(peer);
        break;
    case ServerMessageKind::Message:
        emit messageReceived(SessionProtocol::MessageBody(text));
        break;
    case ServerMessageKind::Ignored:
        break;
    }
    --m_handling;
}

void SessionServer::handleConnect(Peer &peer, const QString &text)
{
    peer.greeted = true;
    // The echo goes first, at once: the workstation opens its database from it.
    if (write(peer.socket, text))
        peer.socket->flush();
    registerLater(peer, SessionProtocol::ClientNameOf(text));
}

void SessionServer::registerLater(const Peer &peer, const QString &name)
{
    m_registrations.append({peer.ip, name, peer.port});
    if (m_registrationScheduled)
        return;
    m_registrationScheduled = true;
    QTimer::singleShot(0, this, &SessionServer::flushRegistrations);
}

void SessionServer::flushRegistrations()
{
    m_registrationScheduled = false;
    if (m_registrations.isEmpty())
        return;
    const QList<Announcement> batch = std::exchange(m_registrations, {});
    QList<Registration> done;
    const TransactionResult result = RunInTransaction([&] { done = RegisterConnects(batch); });
    if (!result.ok()) {
        // One at a time, so that one workstation's failing row does not cost the others theirs.
        done.clear();
        for (const Announcement &pending : batch) {
            try {
                done << RegisterConnect(pending.ip, pending.name, pending.port);
            } catch (const DbError &error) {
                emit peerError(pending.ip + u':' + pending.port, error.message());
            }
        }
    }
    for (const Registration &registration : std::as_const(done)) {
        if (registration.added)
            emit sessionAdded(registration.row);
        else
            emit sessionMoved(registration.row.ip, registration.previousPort, registration.row);
    }
}

void SessionServer::handleClose(Peer &peer)
{
    flushRegistrations(); // a "Close" right behind its "Connect" finds the row
    const QString ip = peer.ip;
    const QString port = peer.port;
    int removed = 0;
    const TransactionResult result = RunInTransaction([&] {
        removed = Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"), {ip, port});
    });
    if (!result.ok()) {
        emit peerError(ip + u':' + port, result.message.text);
        return;
    }
    if (removed > 0)
        emit sessionRemoved(ip, port);
}

void SessionServer::sweep()
{
    const qint64 now = m_clock.elapsed();
    QList<QTcpSocket *> silent;
    QList<QTcpSocket *> joined;
    for (const Peer &peer : std::as_const(m_peers)) {
        if (!peer.pending.isEmpty() && now - peer.pendingAt >= m_limits.connectJoinMs)
            joined << peer.socket;
        else if (!peer.greeted && now - peer.acceptedAt >= m_limits.connectTimeoutMs)
            silent << peer.socket;
    }
    // The rest of a cut "Connect" never came: it is answered as it stands.
    for (QTcpSocket *socket : std::as_const(joined)) {
        const auto it = m_peers.find(socket);
        if (it == m_peers.end())
            continue;
        const QByteArray bytes = it->pending;
        it->pending.clear();
        handleText(*it, bytes);
    }
    for (QTcpSocket *socket : std::as_const(silent))
        refuse(socket, QStringLiteral("closed: no Connect within %1 s").arg(m_limits.connectTimeoutMs / 1000));
}

QTcpSocket *SessionServer::findConnection(const QString &ip, const QString &port) const
{
    QTcpSocket *socket = m_byEndpoint.value(endpointKey(ip, port));
    return socket && socket->state() == QAbstractSocket::ConnectedState ? socket : nullptr;
}

bool SessionServer::write(QTcpSocket *socket, const QString &text)
{
    const QByteArray bytes = SessionProtocol::Encode(text);
    if (socket->write(bytes) != bytes.size()) {
        emit socketFault(SessionSocketFault::Send);
        return false;
    }
    return true;
}

bool SessionServer::sendTo(const QString &ip, const QString &port, const QString &text)
{
    QTcpSocket *socket = findConnection(ip, port);
    return socket && write(socket, text);
}

int SessionServer::broadcast(const QString &text)
{
    flushRegistrations();
    int reached = 0;
    for (const SessionRow &row : Sessions()) {
        if (sendTo(row.ip, row.port, text))
            ++reached;
    }
    return reached;
}

void SessionServer::closeConnection(QTcpSocket *socket)
{
    release(socket);
    // disconnectFromHost() sends what is still buffered ("Disconnect") before closing; should
    // the program end first, its end waits for these bytes as well.
    socket->flush();
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_closing.removeAll(nullptr);
    m_closing << socket;
}

void SessionServer::DisConnectCurrent(const QString &ip, const QString &port)
{
    flushRegistrations();
    if (QTcpSocket *socket = findConnection(ip, port)) {
        write(socket, SessionProtocol::DisconnectText());
        closeConnection(socket);
    }
    Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"), {ip, port});
    emit sessionRemoved(ip, port);
}

QString SessionServer::DisConnectAll()
{
    flushRegistrations();
    const TransactionResult result = RunInTransaction([&] {
        for (const SessionRow &row : Sessions()) {
            try {
                if (QTcpSocket *socket = findConnection(row.ip, row.port)) {
                    write(socket, SessionProtocol::DisconnectText());
                    closeConnection(socket);
                }
                Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"),
                        {row.ip, row.port});
            } catch (const DbError &) {
                // one row's failure leaves the others to be disconnected
            }
        }
    });
    emit sessionsReset();
    return result.ok() ? QString() : result.message.text;
}

} // namespace lumora
