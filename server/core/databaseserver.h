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
    // The InnoDB buffer pool in bytes (lumora.conf "innodbbufferpool", else from the memory).
    void setBufferPoolBytes(qint64 bytes) { m_bufferPoolBytes = bytes; }
    qint64 bufferPoolBytes() const { return m_bufferPoolBytes; }

    QString folder() const { return m_folder; }
    int port() const { return m_port; }
    QString optionFile() const;
    QString dataDir() const;
    QString pidFile() const;
    QString errorLog() const;
    QString socketPath() const;
    // The binary logs and their index.
    QString binaryLogFolder() const;
    // The only folder the server may write files to or read them from (SELECT ... INTO OUTFILE).
    QString fileFolder() const;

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
    // The process a start of this object launched last (0: none).
    qint64 launchedPid() const { return m_launchedPid; }
    static bool ProcessAlive(qint64 pid);
    // SIGTERM to our pid, then waits until that process has gone. True when none runs afterwards.
    bool stop(int timeoutMs, QString *error);

    // The server should run as this user: mariadbd refuses root unless told so.
    static bool runningAsRoot();

    // A quarter of the memory, at least 128 MB and at most 4 GB.
    static qint64 DefaultBufferPoolBytes(qint64 physicalMemory);
    // "512M", "2G", "1073741824": bytes; 0 when the text is no size.
    static qint64 ParseSize(const QString &text);
    static qint64 PhysicalMemory();

private:
    // A live mariadbd started with our option file.
    bool isOurs(qint64 pid) const;

    QString m_folder;
    int m_port;
    bool m_loopbackOnly = false;
    qint64 m_bufferPoolBytes = 0;
    qint64 m_launchedPid = 0;
};

} // namespace lumora
