// The received-messages log files: the memo's lines in the Chinese code page, CR LF ends.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lumora {

// folder + "yyyy-MM-dd-hhmmss.log"
QString MessageLogFileName(const QString &folder, const QDateTime &at);
bool SaveMessageLog(const QString &path, const QStringList &lines, QString *error);
bool LoadMessageLog(const QString &path, QStringList *lines, QString *error);
// The four memo lines of a received message.
QStringList ReceivedMessageLines(const QString &body, const QDateTime &at);

} // namespace lumora
