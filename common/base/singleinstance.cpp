#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace lumora {

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

std::unique_ptr<SingleInstance> SingleInstance::forFolder(const QString &name, const QString &folder)
{
    auto instance = std::make_unique<SingleInstance>(name);
    // Every spelling of the folder (a link, "/.") names the same lock.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    instance->m_folder = (canonical.isEmpty() ? QDir(folder).absolutePath() : canonical) + u'/';
    return instance;
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::serverName() const
{
    if (!m_folder.isEmpty()) {
        // Short enough for a socket path, and the same for every copy started on this folder.
        const QByteArray hash = QCryptographicHash::hash(m_folder.toUtf8(), QCryptographicHash::Sha1).toHex();
        return m_name + u'-' + QString::fromLatin1(hash.left(16));
    }
    return m_name + u'-' + qEnvironmentVariable("USER", QStringLiteral("user"));
}

QString SingleInstance::lockPath() const
{
    if (!m_folder.isEmpty())
        return m_folder + m_name + QStringLiteral(".lock");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + serverName() + QStringLiteral(".lock");
}

void SingleInstance::askRunningCopyToShow() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(1000))
        return;
    socket.write("raise");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

bool SingleInstance::acquire()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // A lock left by a copy that died is taken over at once (its pid no longer runs).
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            lock->getLockInfo(&pid, &host, &application);
            m_refusal = QStringLiteral("%1 is held by process %2 on %3").arg(lockPath()).arg(pid).arg(host);
            askRunningCopyToShow();
        } else {
            m_refusal = QStringLiteral("%1 cannot be created").arg(lockPath());
        }
        return false;
    }
    m_lock = std::move(lock);
    // A socket left by a copy that died would make listen() fail.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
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
