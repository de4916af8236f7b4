/*
 * Writes a file's new content to a hidden temporary beside it and renames it over the target only
 * in commit(), so the old file stays whole until the new one is complete. open() makes the
 * temporary, writes go straight to its descriptor, and commit() syncs, closes and renames.
 * cancel() or the destructor delete any uncommitted temporary. The first failure is kept and
 * refuses all later writes; ReplaceFileWith runs the whole sequence for one byte array.
 */
#include "filereplacement.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumora {

// Maps the errno values a write or rename can meet to an operator message; any other code is shown
// by number.
QString WriteFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满，文件没有写完");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小，没有写完");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有在该位置写入文件的权限");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    default:
        return QStringLiteral("文件无法写入（系统错误 %1）").arg(error);
    }
}

FileReplacement::FileReplacement(QString path) : m_path(std::move(path)) {}

FileReplacement::~FileReplacement()
{
    removeTemporary();
}

bool FileReplacement::open()
{
    const QFileInfo target(m_path);
    // The rename would replace a write-protected file as well; the protection means keep it.
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(m_path).constData(), &old) == 0;
    // A missing target is allowed; an existing one without the owner-write bit is refused before
    // any temporary is made.
    if (exists && !(old.st_mode & S_IWUSR)) {
        fail(QStringLiteral("文件是只读的"));
        return false;
    }
    QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                        QStringLiteral(".XXXXXX"));
    // mkostemp replaces the X's in name in place, so name then holds the real path. The temporary
    // sits in the target's own folder, which keeps the later rename within one file system.
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    m_temp = QFile::decodeName(name);
    // The new file gets the old one's rights, or the usual ones (mkostemp makes it private).
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    ::fchmod(m_fd, mode);
    // Opened unbuffered so each write reaches writeData at once.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileReplacement::readData(char *, qint64)
{
    // The device is write-only; every read fails.
    return -1;
}

qint64 FileReplacement::writeData(const char *data, qint64 size)
{
    // After any failure every further write is refused, so commit() cannot rename a partly written
    // file.
    if (m_fd < 0 || !m_failure.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
        // A write interrupted by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns zero bytes is reported as a full disk.
            fail(written < 0 ? errno : ENOSPC);
            return -1;
        }
        done += written;
    }
    return done;
}

void FileReplacement::fail(int error)
{
    fail(WriteFailureReason(error));
}

void FileReplacement::fail(const QString &reason)
{
    // Only the first reason is kept; later calls just set that same text again as the error
    // string.
    if (m_failure.isEmpty()) {
        m_reason = reason;
        m_failure = QStringLiteral("无法写入文件“%1”：%2。").arg(QFileInfo(m_path).fileName(), reason);
    }
    setErrorString(m_failure);
}

bool FileReplacement::commit()
{
    if (m_fd < 0) {
        if (m_failure.isEmpty())
            fail(QStringLiteral("文件没有打开"));
        return false;
    }
    // Only the QIODevice state is closed here; the descriptor stays open for fsync.
    QIODevice::close();
    // On disk before it takes the name, so neither a full disk found late nor a power cut leaves
    // the name on a cut-off file.
    if (m_failure.isEmpty() && ::fsync(m_fd) != 0)
        fail(errno);
    // The descriptor is closed even after a failure, and m_fd is cleared, so removeTemporary()
    // does not close it a second time.
    if (::close(m_fd) != 0 && m_failure.isEmpty())
        fail(errno);
    m_fd = -1;
    if (m_failure.isEmpty() &&
        std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(errno);
    // On any failure the temporary is deleted and the target keeps its old content.
    if (!m_failure.isEmpty()) {
        removeTemporary();
        return false;
    }
    // Cleared so the destructor does not unlink anything under the old temporary name.
    m_temp.clear();
    // Syncing the folder writes the rename itself to disk; a folder that cannot be opened is
    // skipped and the commit still succeeds.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FileReplacement::cancel()
{
    removeTemporary();
}

void FileReplacement::removeTemporary()
{
    // Each stage is undone on its own, so this works after open() stopped midway and when it is
    // called again.
    if (isOpen())
        QIODevice::close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool ReplaceFileWith(const QString &path, const QByteArray &bytes, QString *failure)
{
    FileReplacement file(path);
    // The chain stops at the first failing step; write() must report the full size, so a short
    // write counts as failure.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // cancel() deletes any temporary left behind; the failure text is copied out only when the
    // caller asked for it.
    file.cancel();
    if (failure)
        *failure = file.failure();
    return false;
}

} // namespace lumora
