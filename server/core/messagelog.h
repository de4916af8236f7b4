// The received-messages log files: the memo's lines in the Chinese code page, CR LF ends.
#pragma once

#include "clock.h"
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

// Errors that a workstation's text or connection caused. Each is written to the session log
// beside the program; the operator is shown at most one box a minute for them, so a peer
// sending garbage cannot bury the window in boxes or fill the disk.
class PeerErrorLog {
public:
    static constexpr int kBoxIntervalSecs = 60;
    static constexpr int kLinesPerMinute = 120;
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024; // then kept as one ".1" file

    explicit PeerErrorLog(const QString &path) : m_path(path) {}
    QString path() const { return m_path; }

    // Writes "time  peer  text"; true when this error may be shown in a box now.
    bool record(const QString &peer, const QString &text, bool wantsBox,
                const QDateTime &at = Clock::now());

private:
    void append(const QString &line);

    QString m_path;
    QDateTime m_lastBox;
    QDateTime m_minuteStart;
    int m_linesThisMinute = 0;
    int m_dropped = 0;
};

// program folder + "sessions.log"
QString SessionLogFileName(const QString &folder);

} // namespace lumora
