#include "sessionserver.h"

#include "datetext.h"
#include "db.h"
#include "sessionprotocol.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMap>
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

QString unreadReason(int limit)
{
    return QStringLiteral("closed: more than %1 bytes of output left unread").arg(limit);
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

QList<SessionChange> SessionServer::RegisterConnect(const QString &ip, const QString &name,
                                                    const QString &port)
{
    return RegisterConnects({{ip, name, port}});
}

QList<SessionChange> SessionServer::RegisterConnects(const QList<Announcement> &announcements)
{
    // A statement holds at most 65,535 values.
    if (announcements.size() > kRowsPerStatement) {
        QList<SessionChange> all;
        for (qsizetype i = 0; i < announcements.size(); i += kRowsPerStatement)
            all << RegisterConnects(announcements.mid(i, kRowsPerStatement));
        return all;
    }
    if (announcements.isEmpty())
        return {};
    // Names come from the network: they are bound, never part of a statement. A missing name
    // is an empty one (the column takes no NULL), a long one is cut to the column.
    const int length = clientUserLength();
    const QString now = NowText();
    QList<SessionRow> wanted;
    for (const Announcement &announcement : announcements) {
        const QString user =
            announcement.name.isEmpty() ? QStringLiteral("") : firstCharacters(announcement.name, length);
        wanted << SessionRow{announcement.ip, user, announcement.port, now};
    }

    // The rows these texts touch, in two reads: those listed under one of the addresses and
    // names, and those of one of the connections. Names compare as the column does, without
    // regard to case.
    const auto nameKey = [](const QString &ip, const QString &user) {
        return ip + QChar(0) + user.toCaseFolded();
    };
    const auto portKey = [](const QString &ip, const QString &port) { return ip + QChar(0) + port; };
    QMap<int, SessionRow> before; // by id
    QStringList pairs;
    for (qsizetype i = 0; i < wanted.size(); ++i)
        pairs << QStringLiteral("(?,?)");
    for (const bool byName : {true, false}) {
        SqlQuery listed(QStringLiteral("SELECT id, Client_IP, Client_User, Client_Port FROM cstate WHERE "
                                       "(Client_IP, %1) IN (%2)")
                            .arg(byName ? QStringLiteral("Client_User") : QStringLiteral("Client_Port"),
                                 pairs.join(u',')));
        for (const SessionRow &row : std::as_const(wanted))
            listed.bind(row.ip).bind(byName ? row.user : row.port);
        listed.exec();
        while (listed.next())
            before.insert(listed.integer(0), {listed.text(1), listed.text(2), listed.text(3), QString()});
    }

    // The texts played in their order on those rows; rows still to insert get ids below 0.
    QMap<int, SessionRow> rows = before;
    QHash<QString, int> byName;
    QHash<QString, int> byPort;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) { // the oldest row of a name or port wins
        if (const QString key = nameKey(it->ip, it->user); !byName.contains(key))
            byName.insert(key, it.key());
        if (const QString key = portKey(it->ip, it->port); !byPort.contains(key))
            byPort.insert(key, it.key());
    }
    QList<SessionChange> changes;
    int nextNew = 0;
    for (const SessionRow &row : std::as_const(wanted)) {
        const int named = byName.value(nameKey(row.ip, row.user));
        const int own = byPort.value(portKey(row.ip, row.port));
        if (named != 0) {
            if (own != 0 && own != named) {
                // The connection's row under another name gives way to the row of this name.
                const SessionRow gone = rows.take(own);
                byName.remove(nameKey(gone.ip, gone.user));
                changes << SessionChange::removed(gone.ip, gone.port);
            }
            const SessionRow previous = rows.value(named);
            byPort.remove(portKey(previous.ip, previous.port));
            byPort.insert(portKey(row.ip, row.port), named);
            rows.insert(named, row);
            changes << SessionChange::moved(previous.port, row);
        } else if (own != 0) {
            // A second "Connect" on a connection replaces its row.
            byName.remove(nameKey(row.ip, rows.value(own).user));
            byName.insert(nameKey(row.ip, row.user), own);
            rows.insert(own, row);
            changes << SessionChange::moved(row.port, row);
        } else {
            const int id = --nextNew;
            byName.insert(nameKey(row.ip, row.user), id);
            byPort.insert(portKey(row.ip, row.port), id);
            rows.insert(id, row);
            changes << SessionChange::added(row);
        }
    }

    // Then the table, in at most three statements besides one update per row already listed.
    QVariantList gone;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!rows.contains(it.key()))
            gone << it.key();
    }
    if (!gone.isEmpty()) {
        SqlQuery remove(QStringLiteral("DELETE FROM cstate WHERE id IN (%1)")
                            .arg(QStringList(gone.size(), QStringLiteral("?")).join(u',')));
        for (const QVariant &id : std::as_const(gone))
            remove.bind(id);
        remove.exec();
    }
    for (auto it = rows.lowerBound(1); it != rows.cend(); ++it) {
        if (it->inTime == now) // touched by a text
            Execute(QStringLiteral("UPDATE cstate SET Client_User=?, Client_Port=?, Client_InTime=? "
                                   "WHERE id=?"),
                    {it->user, it->port, it->inTime, it.key()});
    }
    QStringList newRows;
    QVariantList newValues;
    for (int id = -1; id >= nextNew; --id) { // in the order of their texts
        const auto it = rows.constFind(id);
        if (it == rows.cend())
            continue;
        newRows << QStringLiteral("(?,?,?,?)");
        newValues << it->ip << it->user << it->port << it->inTime;
    }
    if (!newRows.isEmpty()) {
        SqlQuery insert(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port, Client_InTime) "
                                       "VALUES %1")
                            .arg(newRows.join(u',')));
        for (const QVariant &value : std::as_const(newValues))
            insert.bind(value);
        insert.exec();
    }
    return changes;
}

QList<SessionChange> SessionServer::RemoveSessions(const QList<std::pair<QString, QString>> &endpoints)
{
    QList<SessionChange> changes;
    for (qsizetype first = 0; first < endpoints.size(); first += kRowsPerStatement) {
        const QList<std::pair<QString, QString>> part = endpoints.mid(first, kRowsPerStatement);
        SqlQuery remove(QStringLiteral("DELETE FROM cstate WHERE (Client_IP, Client_Port) IN (%1)")
                            .arg(QStringList(part.size(), QStringLiteral("(?,?)")).join(u',')));
        for (const auto &[ip, port] : part) {
            remove.bind(ip).bind(port);
            changes << SessionChange::removed(ip, port);
        }
        remove.exec();
    }
    return changes;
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
            // A connection's row goes with it, "Close" or not.
            if (const auto it = m_peers.constFind(socket); it != m_peers.cend() && it->listed)
                removeLater(it->ip, it->port);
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
    const Peer peer = m_peers.value(socket);
    if (!release(socket))
        return;
    socket->abort();
    socket->deleteLater();
    if (peer.listed)
        removeLater(peer.ip, peer.port);
    emit peerRefused(peer.label(), reason);
}

bool SessionServer::overBacklog(QTcpSocket *socket) const
{
    return socket->bytesToWrite() > m_limits.maxUnsentBytes;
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
        emit messageReceived(SessionProtocol::MessageBody(text), peer.label());
        break;
    case ServerMessageKind::Ignored:
        break;
    }
    --m_handling;
}

void SessionServer::handleConnect(Peer &peer, const QString &text)
{
    QTcpSocket *socket = peer.socket;
    // The echo goes first, at once: the workstation opens its database from it.
    if (write(socket, text))
        socket->flush();
    // What the kernel would not take stays with us; a peer that never reads would make that grow.
    if (overBacklog(socket)) {
        refuse(socket, unreadReason(m_limits.maxUnsentBytes));
        return;
    }
    peer.greeted = true;
    peer.listed = true;
    registerLater(peer.ip, SessionProtocol::ClientNameOf(text), peer.port);
}

void SessionServer::registerLater(const QString &ip, const QString &name, const QString &port)
{
    m_pending.append({false, {ip, name, port}});
    scheduleFlush();
}

void SessionServer::removeLater(const QString &ip, const QString &port)
{
    m_pending.append({true, {ip, QString(), port}});
    scheduleFlush();
}

void SessionServer::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QTimer::singleShot(0, this, &SessionServer::flushPending);
}

QList<SessionChange> SessionServer::WritePending(const QList<PendingChange> &batch)
{
    // Runs of the same kind go together, in their order.
    QList<SessionChange> changes;
    for (qsizetype first = 0; first < batch.size();) {
        const bool removal = batch.at(first).removal;
        qsizetype end = first;
        while (end < batch.size() && batch.at(end).removal == removal)
            ++end;
        if (removal) {
            QList<std::pair<QString, QString>> endpoints;
            for (qsizetype i = first; i < end; ++i)
                endpoints.append({batch.at(i).announcement.ip, batch.at(i).announcement.port});
            changes << RemoveSessions(endpoints);
        } else {
            QList<Announcement> announcements;
            for (qsizetype i = first; i < end; ++i)
                announcements << batch.at(i).announcement;
            changes << RegisterConnects(announcements);
        }
        first = end;
    }
    return changes;
}

void SessionServer::flushPending()
{
    m_flushScheduled = false;
    if (m_pending.isEmpty())
        return;
    const QList<PendingChange> batch = std::exchange(m_pending, {});
    QList<SessionChange> changes;
    try {
        const TransactionResult result = RunInTransaction([&] { changes = WritePending(batch); });
        if (!result.ok()) {
            // One at a time, so that one workstation's failing row does not cost the others theirs.
            changes.clear();
            for (const PendingChange &one : batch) {
                QList<SessionChange> done;
                const TransactionResult single = RunInTransaction([&] { done = WritePending({one}); });
                if (single.ok())
                    changes << done;
                else
                    emit peerError(one.announcement.ip + u':' + one.announcement.port, single.message.text);
            }
        }
    } catch (const std::exception &) {
        // Only a flush that joined a work already running on the connection throws: that work
        // fails with it and nothing was written. The rows wait for a flush of their own, and the
        // exception stays out of the event loop that called us.
        m_pending = batch + m_pending;
        m_flushScheduled = true;
        QTimer::singleShot(kSweepMs, this, &SessionServer::flushPending);
        return;
    }
    if (!changes.isEmpty())
        emit sessionsChanged(changes);
}

void SessionServer::handleClose(Peer &peer)
{
    peer.listed = false;
    removeLater(peer.ip, peer.port);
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
    if (!socket || !write(socket, text))
        return false;
    socket->flush();
    if (overBacklog(socket))
        refuse(socket, unreadReason(m_limits.maxUnsentBytes));
    return true;
}

int SessionServer::broadcast(const QString &text)
{
    flushPending();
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
    m_closing << socket;
}

void SessionServer::tellDisconnect(const QString &ip, const QString &port)
{
    if (QTcpSocket *socket = findConnection(ip, port)) {
        write(socket, SessionProtocol::DisconnectText());
        closeConnection(socket);
    }
}

void SessionServer::DisConnectCurrent(const QString &ip, const QString &port)
{
    flushPending();
    m_closing.removeAll(nullptr);
    // The row first: a workstation is sent away only once it is off the list.
    Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"), {ip, port});
    tellDisconnect(ip, port);
    emit sessionsChanged({SessionChange::removed(ip, port)});
}

QString SessionServer::DisConnectAll()
{
    flushPending();
    m_closing.removeAll(nullptr);
    QList<std::pair<QString, QString>> listed;
    const TransactionResult result = RunInTransaction([&] {
        SqlQuery rows(QStringLiteral("SELECT Client_IP, Client_Port FROM cstate"));
        rows.exec();
        QList<std::pair<QString, QString>> read;
        while (rows.next())
            read.append({rows.text(0), rows.text(1)});
        // One statement for the whole list: a row at a time would read the table once a row.
        Execute(QStringLiteral("DELETE FROM cstate"));
        listed = read;
    });
    // The workstations are told once the list is empty for good; a failed disconnect leaves
    // them connected and listed.
    if (result.ok()) {
        for (const auto &[ip, port] : std::as_const(listed))
            tellDisconnect(ip, port);
    }
    emit sessionsReset();
    return result.ok() ? QString() : result.message.text;
}

} // namespace lumora
