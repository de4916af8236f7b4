// Makes writing a large file fail for the length of a scope: the folder turns read-only, and for
// root, whom permissions do not stop, files cannot grow past 4 KB (a full disk).
#pragma once

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace lumora::test {

class FailingWrites {
public:
    explicit FailingWrites(const QString &folder) : m_folder(folder)
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (::geteuid() == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_saved);
            rlimit small = m_saved;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
            m_limited = true;
        }
    }
    ~FailingWrites()
    {
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

private:
    QString m_folder;
    rlimit m_saved{};
    bool m_limited = false;
};

} // namespace lumora::test
