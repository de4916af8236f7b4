// The MariaDB server that belongs to this server program: its option file, its data
// directory, and its start and stop. Only the instance of our own folder is ever touched.
#pragma once

#include <QString>

namespace lumora {

class DatabaseServer {
public:
    // folder: where the option file, data, logs and pid file live (ends with "/").
    DatabaseServer(const QString &folder, int port);

    // The test server listens on loopback only; ours serves the workstations of the LAN.
    void setLoopbackOnly(bool loopback) { m_loopbackOnly = loopback; }

    QString folder() const { return m_folder; }
    int port() const { return m_port; }
    QString optionFile() const;
    QString dataDir() const;
    QString pidFile() const;
    QString errorLog() const;
    QString socketPath() const;

    // Rewritten at every start; the folders it names are created.
    bool writeOptionFile(QString *error) const;
    // The data directory holds the system tables.
    bool isInitialised() const;
    // Creates the data directory with mariadb-install-db.
    bool initialise(QString *error) const;

    // The pid of our server when it runs: the pid file names a live mariadbd started with
    // our option file. 0 otherwise.
    qint64 runningPid() const;
    // Something answers on our port.
    bool portAnswers() const;

    // Starts mariadbd detached unless ours already runs, then waits until the port answers.
    bool start(int timeoutMs, QString *error);
    // SIGTERM to our pid, then waits until that process has gone. True when none runs afterwards.
    bool stop(int timeoutMs, QString *error);

    // The server should run as this user: mariadbd refuses root unless told so.
    static bool runningAsRoot();

private:
    QString m_folder;
    int m_port;
    bool m_loopbackOnly = false;
};

} // namespace lumora
