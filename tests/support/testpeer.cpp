/*
 * Implements the scripted TCP peer: listen() or connectTo() produce sockets that adopt() adds to
 * m_sockets, wires for reading and removes again on disconnect. Each readyRead becomes one decoded
 * text in m_received, optionally answered with a Connect echo, then handed to the user's handler.
 * send() writes to every connected socket, and waitUntil() pumps the event loop so the waits see
 * those signals arrive.
 */
#include "testpeer.h"

#include "sessionprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace lumora::test {

TestPeer::TestPeer(QObject *parent) : QObject(parent) {}

TestPeer::~TestPeer()
{
    // Cutting this object's connections first keeps abort() from running the disconnected handler,
    // which would remove entries from m_sockets while this loop walks it.
    for (QTcpSocket *socket : std::as_const(m_sockets)) {
        socket->disconnect(this);
        socket->abort();
    }
}

bool TestPeer::listen()
{
    // The server and its connection handler are made once; a later listen() reuses them.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                adopt(socket);
        });
    }
    // Port 0 lets the system choose a free port; port() reads it back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestPeer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void TestPeer::stopListening()
{
    if (m_server)
        m_server->close();
}

bool TestPeer::connectTo(const QString &host, quint16 port, int msecs)
{
    auto *socket = new QTcpSocket(this);
    // The socket is adopted before the connection attempt, so its signals are wired before
    // anything can arrive.
    adopt(socket);
    socket->connectToHost(host, port);
    return waitUntil([socket] { return socket->state() == QAbstractSocket::ConnectedState; }, msecs);
}

void TestPeer::adopt(QTcpSocket *socket)
{
    socket->setParent(this);
    m_sockets << socket;
    if (m_neverReads)
        socket->setReadBufferSize(1); // one byte is taken from the kernel, never read; then no more
    else
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_sockets.removeAll(socket);
        socket->deleteLater();
    });
}

void TestPeer::onRead(QTcpSocket *socket)
{
    // Each readyRead is taken as one message: a text split over two reads is recorded as two
    // entries, and two texts arriving in one read are recorded as one.
    const QString text = SessionProtocol::Decode(socket->readAll());
    m_received << text;
    if (m_echoConnect && SessionProtocol::ClassifyForServer(text) == ServerMessageKind::Connect) {
        socket->write(SessionProtocol::Encode(SessionProtocol::EchoOf(text)));
        socket->flush();
    }
    if (m_onReceived)
        m_onReceived(*this, text);
}

bool TestPeer::send(const QString &text)
{
    return sendRaw(SessionProtocol::Encode(text));
}

bool TestPeer::sendRaw(const QByteArray &bytes)
{
    bool any = false;
    for (QTcpSocket *socket : std::as_const(m_sockets)) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        socket->write(bytes);
        socket->flush();
        any = true;
    }
    return any;
}

qint64 TestPeer::unsentBytes() const
{
    qint64 bytes = 0;
    for (const QTcpSocket *socket : std::as_const(m_sockets))
        bytes += socket->bytesToWrite();
    return bytes;
}

void TestPeer::closeConnections()
{
    // A copy is walked because disconnectFromHost can emit disconnected at once, and that handler
    // removes the socket from m_sockets.
    const QList<QTcpSocket *> sockets = m_sockets;
    for (QTcpSocket *socket : sockets)
        socket->disconnectFromHost();
}

quint16 TestPeer::freePort()
{
    // Below the kernel's range of outgoing ports: a port handed out by listen(0) and given back
    // may be taken by any outgoing connection of a parallel test before its user binds it.
    for (int attempt = 0; attempt < 500; ++attempt) {
        // bounded(17000) gives 0 to 16999, so ports run from 15000 to 31999.
        const auto port = quint16(15000 + QRandomGenerator::global()->bounded(17000));
        QTcpServer probe;
        // The probe closes when it goes out of scope, so the port is free again on return;
        // listening on Any checks every interface at once.
        if (probe.listen(QHostAddress::Any, port))
            return port;
    }
    // After 500 ports that were all taken, it falls back to a port the system chooses on
    // 127.0.0.1.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool TestPeer::portAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

bool TestPeer::waitUntil(const std::function<bool()> &condition, int msecs)
{
    QDeadlineTimer deadline(msecs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Events run for up to 20 ms, then a 2 ms sleep, so the condition is checked about every
        // 22 ms and the deadline can be overshot by about that much.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool TestPeer::waitForConnection(int msecs)
{
    return waitUntil([this] { return !m_sockets.isEmpty(); }, msecs);
}

bool TestPeer::waitForReceived(const QString &text, int msecs, bool prefix)
{
    return waitUntil(
        [this, &text, prefix] {
            for (const QString &received : std::as_const(m_received)) {
                // With prefix, a wait for "CONN" is met by a received "CONNECT 1"; without it,
                // only an equal text counts.
                if (prefix ? received.startsWith(text) : received == text)
                    return true;
            }
            return false;
        },
        msecs);
}

} // namespace lumora::test
