#include "databasewatch.h"

#include "databaseserver.h"

namespace lumora {

namespace {
constexpr int kRestartTimeoutMs = 120 * 1000;
constexpr int kLookMs = 300;
} // namespace

DatabaseWatch::DatabaseWatch(DatabaseServer &server, QObject *parent) : QObject(parent), m_server(server)
{
    connect(&m_timer, &QTimer::timeout, this, &DatabaseWatch::check);
}

void DatabaseWatch::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void DatabaseWatch::stop()
{
    m_timer.stop();
}

QString DatabaseWatch::RestartedText(qint64 milliseconds)
{
    return QStringLiteral("数据库服务意外中止，已重新启动（用时%1秒）。")
        .arg(double(milliseconds) / 1000.0, 0, 'f', 1);
}

QString DatabaseWatch::RestartFailedText(const QString &error)
{
    return QStringLiteral("数据库服务意外中止，重新启动失败：") + error;
}

void DatabaseWatch::check()
{
    if (m_checking)
        return;
    if (!m_down.isValid()) {
        if (m_server.runningPid() != 0)
            return;
        m_down.start();
    }
    // A short wait per look, so the program stays free to end while the server recovers. A
    // server launched and still recovering is waited for, never launched a second time.
    m_checking = true;
    QString error;
    bool started = false;
    if (m_launched != 0 && DatabaseServer::ProcessAlive(m_launched)) {
        // Its pid file appears as it comes up; then the start only waits for the port.
        error = QStringLiteral("数据库服务在规定时间内没有响应。");
        if (m_server.runningPid() != 0)
            started = m_server.start(kLookMs, &error);
    } else {
        started = m_server.start(kLookMs, &error);
        m_launched = m_server.launchedPid();
    }
    m_checking = false;
    if (!m_timer.isActive())
        return; // the program began to end meanwhile
    if (started) {
        const qint64 elapsed = m_down.elapsed();
        m_down.invalidate();
        m_launched = 0;
        m_failed = false;
        emit restarted(elapsed);
        return;
    }
    // Said once; the looks go on.
    if (!m_failed && m_down.elapsed() > kRestartTimeoutMs) {
        m_failed = true;
        emit restartFailed(error);
    }
}

} // namespace lumora
