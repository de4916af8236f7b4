/*
 * Builds, saves and reads the received-message log files, and keeps the rate-limited log of peer
 * errors. Saving joins the memo lines with CR LF, encodes them through SessionProtocol and
 * replaces the whole file. Loading decodes the file, turns CR LF back into line ends and splits
 * it. PeerErrorLog keeps its per-minute counters and the time of the last allowed box between
 * calls to record. record writes through append, which rolls the file over to a single ".1" copy.
 */
#include "messagelog.h"

#include "filereplacement.h"
#include "sessionprotocol.h"

#include <QFile>
#include <QFileInfo>

namespace lumora {

QString MessageLogFileName(const QString &folder, const QDateTime &at)
{
    // folder is joined as given, so it must already end in a separator; the stamp has one-second
    // resolution, so two logs saved in the same second share a name.
    return folder + at.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + QStringLiteral(".log");
}

bool SaveMessageLog(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    // Every line gets CR LF, the last one too, so "a","b" becomes "a\r\nb\r\n".
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return ReplaceFileWith(path, SessionProtocol::Encode(text), error);
}

bool LoadMessageLog(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QString text = SessionProtocol::Decode(file.readAll());
    // This undoes the save: "a\r\nb\r\n" becomes "a\nb\n", the final "\n" is chopped and the split
    // gives back "a","b"; an empty file gives no lines rather than one empty line.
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

QString SessionLogFileName(const QString &folder)
{
    return folder + QStringLiteral("sessions.log");
}

bool PeerErrorLog::record(const QString &peer, const QString &text, bool wantsBox, const QDateTime &at)
{
    // A window lasts 60 seconds from its first line, not from the latest call; the count dropped
    // in the window just ended is written before the counters reset.
    if (!m_minuteStart.isValid() || m_minuteStart.secsTo(at) >= 60) {
        if (m_dropped > 0)
            append(at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                   QStringLiteral("  %1 more lines dropped").arg(m_dropped));
        m_minuteStart = at;
        m_linesThisMinute = 0;
        m_dropped = 0;
    }
    // At most kLinesPerMinute lines are written per window, so the 121st error in a window only
    // raises m_dropped.
    if (m_linesThisMinute < kLinesPerMinute) {
        ++m_linesThisMinute;
        QString oneLine = text;
        // Line breaks become spaces so each error stays on one log line.
        oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
        append(at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") + peer +
               QStringLiteral("  ") + oneLine);
    } else {
        ++m_dropped;
    }
    // The box decision ignores the line limit, so a dropped line may still allow a box; m_lastBox
    // moves only when true is returned.
    if (!wantsBox || (m_lastBox.isValid() && m_lastBox.secsTo(at) < kBoxIntervalSecs))
        return false;
    m_lastBox = at;
    return true;
}

void PeerErrorLog::append(const QString &line)
{
    // Past kMaxFileBytes the old ".1" is deleted and the current file takes its place, so at most
    // one older file is kept; a failed open loses the line silently.
    if (QFileInfo(m_path).size() > kMaxFileBytes) {
        QFile::remove(m_path + QStringLiteral(".1"));
        QFile::rename(m_path, m_path + QStringLiteral(".1"));
    }
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + QStringLiteral("\n")).toUtf8());
}

} // namespace lumora
