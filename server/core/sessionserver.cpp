#include "sessionserver.h"

#include "datetext.h"
#include "db.h"
#include "sessionprotocol.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace lumora {

SessionServer::SessionServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SessionServer::acceptConnections);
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
    if (!m_server->listen(QHostAddress::Any, quint16(port))) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

void SessionServer::stopListening()
{
    m_server->close();
    const QList<QTcpSocket *> connections = m_connections;
    m_connections.clear();
    for (QTcpSocket *socket : connections) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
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
    SqlQuery query(QStringLiteral("SELECT Client_IP, Client_User, Client_Port, Client_InTime FROM cstate"));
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

bool SessionServer::RegisterConnect(const QString &ip, const QString &name, const QString &port)
{
    // The name comes from the network: it is bound, never part of the statement.
    const int listed =
        QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate WHERE Client_IP=? AND Client_User=?"),
                   {ip, name})
            .toInt();
    if (listed > 0)
        return false;
    Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port, Client_InTime) "
                           "VALUES (?, ?, ?, ?)"),
            {ip, name, port, NowText()});
    return true;
}

void SessionServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The row stays: only "Close" or the operator ends a listed session.
            m_connections.removeOne(socket);
            socket->deleteLater();
        });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            switch (error) {
            case QAbstractSocket::RemoteHostClosedError:
                return; // a workstation going away is no error
            case QAbstractSocket::HostNotFoundError:
                emit socketFault(SessionSocketFault::Lookup);
                return;
            case QAbstractSocket::ConnectionRefusedError:
            case QAbstractSocket::SocketTimeoutError:
                emit socketFault(SessionSocketFault::Connect);
                return;
            case QAbstractSocket::NetworkError:
                emit socketFault(SessionSocketFault::Receive);
                return;
            default:
                emit socketFault(SessionSocketFault::Other);
            }
        });
    }
}

void SessionServer::readFrom(QTcpSocket *socket)
{
    // No framing: what one read delivers is one message.
    const QString text = SessionProtocol::EchoOf(SessionProtocol::Decode(socket->readAll()));
    switch (SessionProtocol::ClassifyForServer(text)) {
    case ServerMessageKind::Connect:
        handleConnect(socket, text);
        break;
    case ServerMessageKind::Close:
        handleClose(socket);
        break;
    case ServerMessageKind::Message:
        emit messageReceived(SessionProtocol::MessageBody(text));
        break;
    case ServerMessageKind::Ignored:
        break;
    }
}

void SessionServer::handleConnect(QTcpSocket *socket, const QString &text)
{
    // The echo goes first: the workstation opens its database from it.
    write(socket, text);
    const QString name = SessionProtocol::ClientNameOf(text);
    const QString ip = AddressText(socket);
    try {
        if (RegisterConnect(ip, name, QString::number(socket->peerPort())))
            emit sessionsChanged();
    } catch (const DbError &error) {
        emit databaseError(error.message());
    }
}

void SessionServer::handleClose(QTcpSocket *socket)
{
    const QString ip = AddressText(socket);
    const QString port = QString::number(socket->peerPort());
    const TransactionResult result = RunInTransaction([&] {
        Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"), {ip, port});
    });
    if (!result.ok()) {
        emit databaseError(result.message.text);
        return;
    }
    emit sessionsChanged();
}

QTcpSocket *SessionServer::findConnection(const QString &ip, const QString &port) const
{
    for (QTcpSocket *socket : m_connections) {
        if (socket->state() == QAbstractSocket::ConnectedState && AddressText(socket) == ip &&
            QString::number(socket->peerPort()) == port)
            return socket;
    }
    return nullptr;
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
    int reached = 0;
    for (const SessionRow &row : Sessions()) {
        if (sendTo(row.ip, row.port, text))
            ++reached;
    }
    return reached;
}

void SessionServer::closeConnection(QTcpSocket *socket)
{
    m_connections.removeOne(socket);
    socket->disconnect(this);
    // disconnectFromHost() sends what is still buffered ("Disconnect") before closing.
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void SessionServer::DisConnectCurrent(const QString &ip, const QString &port)
{
    if (QTcpSocket *socket = findConnection(ip, port)) {
        write(socket, SessionProtocol::DisconnectText());
        closeConnection(socket);
    }
    Execute(QStringLiteral("DELETE FROM cstate WHERE Client_IP=? AND Client_Port=?"), {ip, port});
    emit sessionsChanged();
}

QString SessionServer::DisConnectAll()
{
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
    emit sessionsChanged();
    return result.ok() ? QString() : result.message.text;
}

} // namespace lumora
