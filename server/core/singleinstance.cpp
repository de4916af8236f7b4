/*
 * Keeps one copy of the program per name and user: acquire() takes a lock file in the runtime
 * folder (or the temp folder), and the copy that holds it listens on a local socket of the same
 * key. A later copy that cannot lock writes "show" to that socket, and each connection the first
 * copy accepts raises activationRequested.
 */
#include "singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace lumora {

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // With USER unset the key becomes name plus "-user", so every such user shares one lock.
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    const QString key = m_name + QStringLiteral("-") + user;
    m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/") + key + QStringLiteral(".lock"));
    // A lock left by a copy that crashed is taken over (its pid no longer runs).
    m_lock->setStaleLockTime(0);
    // tryLock waits up to 100 ms; on failure the running copy is asked to show itself, and false
    // is returned even when that connection fails.
    if (!m_lock->tryLock(100)) {
        QLocalSocket socket;
        socket.connectToServer(key);
        if (socket.waitForConnected(1000)) {
            socket.write("show");
            socket.waitForBytesWritten(1000);
        }
        return false;
    }
    // Clears a socket name a crashed copy may have left, so listen can take the key.
    QLocalServer::removeServer(key);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    m_server->listen(key);
    return true;
}

} // namespace lumora
