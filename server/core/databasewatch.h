// Our own database server is looked after while the program runs: when its process has died
// (killed, crashed) it is started again, and InnoDB recovers what was committed. Connections
// that were open find the new server by themselves (SqlQuery reconnects once).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace lumora {

class DatabaseServer;

class DatabaseWatch : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWatch(DatabaseServer &server, QObject *parent = nullptr);

    void start(int intervalMs = 1000);
    // Before the program stops the server itself.
    void stop();

    // One look: our server gone, it is started again; each look waits a moment for it.
    void check();

    // What the window and the session log say.
    static QString RestartedText(qint64 milliseconds);
    static QString RestartFailedText(const QString &error);

signals:
    void restarted(qint64 milliseconds); // from the moment the loss was seen
    void restartFailed(const QString &error);

private:
    DatabaseServer &m_server;
    QTimer m_timer;
    QElapsedTimer m_down;  // running while the server is gone
    qint64 m_launched = 0; // the server this watch launched, while it recovers
    bool m_checking = false;
    bool m_failed = false;
};

} // namespace lumora
