#include "databaseserver.h"

#include "filereplacement.h"
#include "lumoraconfig.h"
#include "mariadbtools.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace lumora {

namespace {

// Unix socket paths are limited to 107 bytes.
constexpr int kSocketPathLimit = 107;

void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

bool processAlive(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // A finished process that nobody has reaped yet is gone for our purposes.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close > 0 && close + 2 < text.size() && text.at(close + 2) == 'Z')
            return false;
    }
    return true;
}

// Every file and folder below folder (the folder itself as ""), relative to it; empty when
// the folder does not exist.
QSet<QString> entriesBelow(const QString &folder)
{
    QSet<QString> entries;
    if (!QFileInfo(folder).isDir())
        return entries;
    entries.insert(QString());
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        entries.insert(base.relativeFilePath(it.next()));
    return entries;
}

// Removes what appeared below folder since before was taken, deepest first.
void removeCreatedEntries(const QString &folder, const QSet<QString> &before)
{
    QStringList created = entriesBelow(folder).values();
    created.removeIf([&](const QString &entry) { return before.contains(entry); });
    // A path is longer than the folder holding it: children go first.
    std::sort(created.begin(), created.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QDir base(folder);
    for (const QString &entry : created) {
        const QString path = entry.isEmpty() ? folder : base.filePath(entry);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

} // namespace

DatabaseServer::DatabaseServer(const QString &folder, int port) : m_folder(folder), m_port(port)
{
    if (!m_folder.endsWith(u'/'))
        m_folder += u'/';
    m_bufferPoolBytes = ParseSize(LumoraConfig::instance().innodbBufferPool);
    if (m_bufferPoolBytes <= 0)
        m_bufferPoolBytes = DefaultBufferPoolBytes(PhysicalMemory());
}

qint64 DatabaseServer::DefaultBufferPoolBytes(qint64 physicalMemory)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    return std::clamp<qint64>(physicalMemory / 4, 128 * kMegabyte, 4096 * kMegabyte);
}

qint64 DatabaseServer::ParseSize(const QString &text)
{
    static const QRegularExpression size(QStringLiteral("^\\s*(\\d+)\\s*([KMG]?)B?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = size.match(text);
    if (!match.hasMatch())
        return 0;
    qint64 bytes = match.captured(1).toLongLong();
    const QString unit = match.captured(2).toUpper();
    if (unit == u"K")
        bytes *= 1024;
    else if (unit == u"M")
        bytes *= 1024 * 1024;
    else if (unit == u"G")
        bytes *= 1024 * 1024 * 1024;
    return bytes;
}

qint64 DatabaseServer::PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

QString DatabaseServer::fileFolder() const
{
    return m_folder + QStringLiteral("files/");
}

QString DatabaseServer::optionFile() const
{
    return m_folder + QStringLiteral("my.cnf");
}

QString DatabaseServer::dataDir() const
{
    return m_folder + QStringLiteral("data");
}

QString DatabaseServer::pidFile() const
{
    return m_folder + QStringLiteral("mariadbd.pid");
}

QString DatabaseServer::errorLog() const
{
    return m_folder + QStringLiteral("error.log");
}

QString DatabaseServer::binaryLogFolder() const
{
    return m_folder + QStringLiteral("log/");
}

QString DatabaseServer::socketPath() const
{
    const QString inside = m_folder + QStringLiteral("mariadbd.sock");
    if (QFile::encodeName(inside).size() <= kSocketPathLimit)
        return inside;
    // Outside our folder the socket gets a private folder of its own.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(m_folder), QCryptographicHash::Sha1);
    return QStringLiteral("/tmp/lumorahub-") + QString::fromLatin1(hash.toHex().left(12)) +
           QStringLiteral("/mariadbd.sock");
}

bool DatabaseServer::runningAsRoot()
{
    return ::geteuid() == 0;
}

bool DatabaseServer::writeOptionFile(QString *error) const
{
    // Private folders: the socket lets root in without a password, and the file folder holds
    // whatever the server writes.
    const QString socketFolder = QFileInfo(socketPath()).absolutePath() + u'/';
    for (const QString &dir : {m_folder, m_folder + QStringLiteral("log"), m_folder + QStringLiteral("tmp"),
                               fileFolder(), socketFolder}) {
        if (!QDir().mkpath(dir)) {
            *error = QStringLiteral("无法创建文件夹：") + dir;
            return false;
        }
    }
    for (const QString &dir : {m_folder, fileFolder(), socketFolder}) {
        // A folder someone else made (in /tmp, say) is never trusted with the socket.
        if (QFileInfo(dir).ownerId() != ::geteuid() ||
            !QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            *error = QStringLiteral("无法设置文件夹的权限：") + dir;
            return false;
        }
    }
    QByteArray text = "[mysqld]\n";
    text += "datadir=" + QFile::encodeName(dataDir()) + "\n";
    text += "port=" + QByteArray::number(m_port) + "\n";
    if (m_loopbackOnly)
        text += "bind-address=127.0.0.1\n";
    text += "skip-name-resolve\n";
    text += "socket=" + QFile::encodeName(socketPath()) + "\n";
    text += "pid-file=" + QFile::encodeName(pidFile()) + "\n";
    // A server deletes every "#sql*" file of its tmpdir when it starts: a shared /tmp would
    // lose the temporary tables of any other server running on this machine.
    text += "tmpdir=" + QFile::encodeName(m_folder + QStringLiteral("tmp")) + "\n";
    text += "log-error=" + QFile::encodeName(errorLog()) + "\n";
    // Binary logs allow a recovery past the last backup; a week of them is kept.
    text += "log-bin=" + QFile::encodeName(binaryLogFolder() + QStringLiteral("mysqlbinlog")) + "\n";
    text += "expire_logs_days=7\n";
    if (runningAsRoot())
        text += "user=root\n";
    text += "character-set-server=utf8mb4\n";
    text += "collation-server=utf8mb4_uca1400_nopad_as_ci\n";
    // Workstations keep one connection open for a whole working day and more.
    text += "wait_timeout=2592000\n";
    text += "interactive_timeout=2592000\n";
    text += "max_connections=500\n";
    text += "max_allowed_packet=64M\n";
    // Root has no password (it comes in through the private socket only): it may write and
    // read files in our own folder only, and no client may make the server read one of the
    // client's files.
    text += "secure-file-priv=" + QFile::encodeName(fileFolder()) + "\n";
    text += "local-infile=0\n";
    text += "innodb_buffer_pool_size=" + QByteArray::number(m_bufferPoolBytes) + "\n";

    if (!ReplaceFileWith(optionFile(), text)) {
        *error = QStringLiteral("无法写入数据库配置文件：") + optionFile();
        return false;
    }
    return true;
}

bool DatabaseServer::isInitialised() const
{
    return QFileInfo(dataDir() + QStringLiteral("/mysql")).isDir();
}

bool DatabaseServer::initialise(QString *error) const
{
    QStringList arguments{QStringLiteral("--defaults-file=") + optionFile(),
                          QStringLiteral("--auth-root-authentication-method=normal"),
                          QStringLiteral("--skip-test-db")};
    if (runningAsRoot())
        arguments << QStringLiteral("--user=root");
    const QSet<QString> before = entriesBelow(dataDir());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(MariaDbTools::program(QStringLiteral("mariadb-install-db")), arguments);
    if (!install.waitForStarted(30000)) {
        *error = QStringLiteral("mariadb-install-db: ") + install.errorString();
        return false;
    }
    QByteArray output;
    while (install.state() != QProcess::NotRunning) {
        install.waitForFinished(100);
        output += install.readAll();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    output += install.readAll();
    if (install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        *error = QStringLiteral("初始化数据库失败：\n") + QString::fromLocal8Bit(output).trimmed();
        // A half-made system folder would be taken for a whole one at the next start; what was
        // there before this run (a database folder, ibdata1) is data and stays.
        removeCreatedEntries(dataDir(), before);
        return false;
    }
    return true;
}

qint64 DatabaseServer::runningPid() const
{
    QFile file(pidFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
    return ok && isOurs(pid) ? pid : 0;
}

bool DatabaseServer::isOurs(qint64 pid) const
{
    if (!processAlive(pid))
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    const QString name = QFileInfo(exe).fileName();
    if (name != u"mariadbd" && name != u"mysqld")
        return false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> arguments = cmdline.readAll().split('\0');
    const QByteArray ours = "--defaults-file=" + QFile::encodeName(optionFile());
    return arguments.contains(ours);
}

bool DatabaseServer::portAnswers() const
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    const bool answered = probe.waitForConnected(300);
    probe.abort();
    return answered;
}

bool DatabaseServer::ProcessAlive(qint64 pid)
{
    return processAlive(pid);
}

bool DatabaseServer::start(int timeoutMs, QString *error)
{
    qint64 pid = runningPid();
    if (pid == 0) {
        if (portAnswers()) {
            *error = QStringLiteral("端口 %1 已被其他程序占用，无法启动数据库服务。").arg(m_port);
            return false;
        }
        QFile::remove(pidFile());
        // Detached: a QProcess that goes out of scope would take its child with it.
        QProcess server;
        server.setProgram(MariaDbTools::program(QStringLiteral("mariadbd")));
        server.setArguments({QStringLiteral("--defaults-file=") + optionFile()});
        server.setWorkingDirectory(m_folder);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        if (!server.startDetached(&pid)) {
            *error = QStringLiteral("无法启动 mariadbd。");
            return false;
        }
        m_launchedPid = pid;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (portAnswers() && runningPid() != 0) {
            // The server opens its socket to everyone; the folder already keeps others out.
            QFile::setPermissions(socketPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        }
        if (!processAlive(pid)) {
            QFile log(errorLog());
            QString tail;
            if (log.open(QIODevice::ReadOnly)) {
                log.seek(qMax<qint64>(0, log.size() - 2000));
                tail = QString::fromLocal8Bit(log.readAll()).trimmed();
            }
            *error = QStringLiteral("数据库服务启动失败。\n") + tail;
            return false;
        }
        pause(100);
    }
    *error = QStringLiteral("数据库服务在规定时间内没有响应。");
    return false;
}

bool DatabaseServer::stop(int timeoutMs, QString *error)
{
    qint64 pid = runningPid();
    // One launched that has not written its pid file yet (still recovering) is ours as well.
    if (pid == 0 && m_launchedPid != 0 && isOurs(m_launchedPid))
        pid = m_launchedPid;
    m_launchedPid = 0;
    if (pid == 0)
        return true;
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (processAlive(pid)) {
        if (clock.elapsed() > timeoutMs) {
            if (error)
                *error = QStringLiteral("数据库服务没有在规定时间内停止。");
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace lumora
