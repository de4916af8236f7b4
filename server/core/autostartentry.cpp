/*
 * Keeps one XDG autostart desktop file at a single path. set makes the file's folder, then writes
 * the whole entry through ReplaceFileWith; exists and remove look only at that path. The program
 * path goes into Exec quoted and escaped, and the program's own folder becomes the entry's working
 * directory.
 */
#include "autostartentry.h"

#include "filereplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumora {

AutostartEntry::AutostartEntry(const QString &path) : m_path(path)
{
    if (m_path.isEmpty())
        m_path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/autostart/lumorahub.desktop");
}

bool AutostartEntry::exists() const
{
    return QFileInfo::exists(m_path);
}

QString AutostartEntry::ExecValue(const QString &program)
{
    // Example: the program /opt/a$b first becomes /opt/a\$b, then its backslash is doubled to give
    // /opt/a\\$b, and the result is that text inside double quotes.
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The file format escapes the backslash once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

bool AutostartEntry::set(const QString &name, const QString &program, QString *error) const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        *error = QStringLiteral("无法创建文件夹：") + QFileInfo(m_path).absolutePath();
        return false;
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + name + u'\n';
    text += QStringLiteral("Exec=") + ExecValue(program) + u'\n';
    text += QStringLiteral("Path=") + QFileInfo(program).absolutePath() + u'\n';
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return ReplaceFileWith(m_path, text.toUtf8(), error);
}

void AutostartEntry::remove() const
{
    QFile::remove(m_path);
}

} // namespace lumora
