/*
 * Keeps one running copy per user. The first copy holds a lock file and listens on a local server
 * whose name includes USER. A later copy fails the lock, sends "raise" to that server and reports
 * that it is not the only copy. The lock, the server and the raise handler live in one
 * process-wide state reached through state().
 */
#include "singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace lumora {

namespace {

struct InstanceState {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> raise;
};

InstanceState &state()
{
    static InstanceState instance;
    return instance;
}

QString serverName(const QString &name)
{
    // Without USER the suffix is "user", so every such process shares one name.
    return name + u'-' + qEnvironmentVariable("USER", QStringLiteral("user"));
}

QString lockPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + serverName(name) + QStringLiteral(".lock");
}

void askFirstCopyToRaise(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(name));
    // The second copy waits at most one second to connect and one second to write. If the first
    // copy does not answer, it simply returns.
    if (!socket.waitForConnected(1000))
        return;
    socket.write("raise");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

} // namespace

bool SingleInstance::CheckSingleInstance(const QString &name)
{
    InstanceState &s = state();
    auto lock = std::make_unique<QLockFile>(lockPath(name));
    // A lock left by a copy that died is taken over at once.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        askFirstCopyToRaise(name);
        return false;
    }
    s.lock = std::move(lock);
    // Removes a server name that a copy which died may have left behind, before listening on it
    // again.
    QLocalServer::removeServer(serverName(name));
    s.server = std::make_unique<QLocalServer>();
    s.server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(s.server.get(), &QLocalServer::newConnection, [] {
        InstanceState &current = state();
        while (QLocalSocket *socket = current.server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // What was sent is not read: any connection runs the raise handler once.
            if (current.raise)
                current.raise();
        }
    });
    s.server->listen(serverName(name));
    return true;
}

void SingleInstance::setRaiseHandler(std::function<void()> handler)
{
    state().raise = std::move(handler);
}

void SingleInstance::release()
{
    InstanceState &s = state();
    // The server goes before the lock, so a new copy cannot take the lock while this one still
    // listens.
    s.server.reset();
    s.lock.reset(); // unlocks
}

} // namespace lumora
