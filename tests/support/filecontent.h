// A whole file's bytes in one call, for tests that compare what a step wrote.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lumora::test {

// Empty when the file cannot be read.
inline QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's content; false when it cannot be written.
inline bool WriteFileBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace lumora::test
