// A folder on a disk that fills up: a small tmpfs of its own with only freeBytes left, where the
// test may mount one (root with the right to mount); else, for the length of the scope, no file
// may grow past freeBytes (RLIMIT_FSIZE, its signal ignored), which writers meet the same way.
// The files given are there before the disk filled up, and so is whatever prepare writes into the
// folder (given its path) before it fills.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>

namespace lumora::test {

class FullDisk {
public:
    explicit FullDisk(qint64 freeBytes, const QMap<QString, QByteArray> &before = {})
        : FullDisk(freeBytes, [&](const QString &) {
              for (auto it = before.cbegin(); it != before.cend(); ++it)
                  write(it.key(), it.value());
          })
    {
    }
    FullDisk(qint64 freeBytes, const std::function<void(const QString &folder)> &prepare)
    {
        constexpr qint64 kDiskBytes = 1024 * 1024;
        const QByteArray options = "size=" + QByteArray::number(kDiskBytes) + ",mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        prepare(m_dir.path());
        if (m_mounted) {
            // Filled a page at a time until a write fails, then freed down to what is left free.
            QFile filler(m_dir.filePath(kFiller));
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray page(4096, '\0');
                while (filler.write(page) == page.size()) {
                }
                filler.resize(std::max<qint64>(0, filler.size() - freeBytes) / 4096 * 4096);
            }
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = rlim_t(freeBytes);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        else
            setrlimit(RLIMIT_FSIZE, &m_saved);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The files there, hidden ones too, the filler aside.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(kFiller);
        return names;
    }
    // What a writer should say of the failure.
    QString expectedReason() const
    {
        return m_mounted ? QStringLiteral("磁盘空间已满") : QStringLiteral("文件超过了系统允许的大小");
    }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    inline static const QString kFiller = QStringLiteral(".filler");
    QTemporaryDir m_dir;
    bool m_mounted = false;
    rlimit m_saved{};
};

} // namespace lumora::test
