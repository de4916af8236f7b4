// The readers take a path: each input is written to one file of the process's own, on a memory
// file system where there is one.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

inline QString FuzzInputFile(const char *data, size_t size, const char *suffix)
{
    static const QString path = [suffix] {
        const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return QStringLiteral("%1/lumora-fuzz-%2%3").arg(dir).arg(getpid()).arg(QString::fromLatin1(suffix));
    }();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, qint64(size)) != qint64(size))
        abort();
    return path;
}
