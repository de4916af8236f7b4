#include "messagelog.h"

#include "sessionprotocol.h"

#include <QFile>
#include <QSaveFile>

namespace lumora {

QString MessageLogFileName(const QString &folder, const QDateTime &at)
{
    return folder + at.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + QStringLiteral(".log");
}

bool SaveMessageLog(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = SessionProtocol::Encode(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool LoadMessageLog(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QString text = SessionProtocol::Decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    *lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    return true;
}

QStringList ReceivedMessageLines(const QString &body, const QDateTime &at)
{
    return {QStringLiteral("时间：") + at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), body,
            QStringLiteral("-------------------------"), QStringLiteral(" ")};
}

} // namespace lumora
