/*
 * Keeps one running copy per user. acquire takes a lock file in the runtime or temp folder and, on
 * success, listens on a local server named from the program and the user. A later copy that fails
 * to get the lock connects and writes "raise", and each connection it makes emits
 * activationRequested here. release, which the destructor also calls, deletes the server before it
 * drops the lock.
 */
#include "singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace lumora {

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::serverName() const
{
    // USER, falling back to "user", keeps the names of different users' copies apart.
    return m_name + u'-' + qEnvironmentVariable("USER", QStringLiteral("user"));
}

QString SingleInstance::lockPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + serverName() + QStringLiteral(".lock");
}

void SingleInstance::askRunningCopyToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // Waits up to a second each to connect and to write, and gives up without any error if either
    // fails.
    if (!socket.waitForConnected(1000))
        return;
    socket.write("raise");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

bool SingleInstance::acquire()
{
    // Calling acquire again after it succeeded returns true without taking a new lock.
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // A lock left by a copy that died is taken over at once (its pid no longer runs).
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        askRunningCopyToShow();
        return false;
    }
    m_lock = std::move(lock);
    // A socket left by a copy that died would make listen() fail.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection. The bytes sent are never read, so any connection counts
        // as a request. Each socket deletes itself once it disconnects.
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    m_server->listen(serverName());
    return true;
}

void SingleInstance::release()
{
    delete m_server;
    m_server = nullptr;
    m_lock.reset(); // unlocks
}

} // namespace lumora
