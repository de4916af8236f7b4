/*
 * Runs a throwaway MariaDB server for one test. start writes an option file into a short temporary
 * folder, initialises the data folder with mariadb-install-db, and launches mariadbd, polling
 * mariadb-admin ping until it answers. It then feeds db/schema.sql and db/seed.sql through the
 * mariadb client. Every step reports failure by returning false with a message in *error. The
 * folder and port are set by start, so start must come before restart or connectionParams; restart
 * and the destructor both go through stop.
 */
#include "privatemariadb.h"

#include "testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <unistd.h>

namespace lumora::test {

namespace {

// Listening on port 0 makes the system pick an unused loopback port. The probe closes on return,
// leaving that port for mariadbd to bind.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A tool counts as succeeded only if it finishes within timeoutMs (two minutes unless given),
// exits normally and returns code 0. Otherwise error gets the program name, Qt's error string, and
// what the tool printed on stderr then stdout.
bool runTool(const QString &program, const QStringList &arguments, QString *error, int timeoutMs = 120000)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + tool.errorString() + u' ' +
                 QString::fromUtf8(tool.readAllStandardError() + tool.readAllStandardOutput());
        return false;
    }
    return true;
}

} // namespace

PrivateMariaDb::PrivateMariaDb() = default;

PrivateMariaDb::~PrivateMariaDb()
{
    stop();
}

QString PrivateMariaDb::optionFile() const
{
    return m_folder->path() + QStringLiteral("/my.cnf");
}

DbParams PrivateMariaDb::connectionParams(const QString &database) const
{
    DbParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = m_port;
    params.user = QStringLiteral("root");
    params.database = database;
    return params;
}

bool PrivateMariaDb::start(const QString &database, QString *error)
{
    // Unix socket paths are short: keep the folder short.
    m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lpm-XXXXXX"));
    if (!m_folder->isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The port is picked before the option file is written, because the file records it.
    m_port = freePort();
    const QString base = m_folder->path();
    QDir().mkpath(base + QStringLiteral("/data"));
    QDir().mkpath(base + QStringLiteral("/tmp"));
    // Under root, both the option file and the installer are told to run the server as root.
    const bool root = ::getuid() == 0;
    QFile options(optionFile());
    if (!options.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + optionFile();
        return false;
    }
    // The option file keeps the data, socket, pid file, temporary files and error log inside the
    // folder, and binds only to loopback. It also relaxes log flushing and skips the binary log.
    // The third argument is the root line or nothing.
    options.write(QStringLiteral("[mysqld]\ndatadir=%1/data\nport=%2\nbind-address=127.0.0.1\nsocket=%1/s.sock\n"
                                 "pid-file=%1/mariadbd.pid\ntmpdir=%1/tmp\nlog-error=%1/error.log\n%3"
                                 "innodb_flush_log_at_trx_commit=0\ninnodb_buffer_pool_size=32M\n"
                                 "character-set-server=utf8mb4\ncollation-server=utf8mb4_uca1400_nopad_as_ci\n"
                                 "skip-log-bin\n")
                      .arg(base)
                      .arg(m_port)
                      .arg(root ? QStringLiteral("user=root\n") : QString())
                      .toUtf8());
    options.close();
    // With normal root authentication, root can log in over TCP the way runClient and
    // connectionParams do.
    QStringList install = {QStringLiteral("--defaults-file=") + optionFile(),
                           QStringLiteral("--auth-root-authentication-method=normal"),
                           QStringLiteral("--skip-test-db")};
    if (root)
        install << QStringLiteral("--user=root");
    // launch runs only after the data folder was initialised.
    if (!runTool(QStringLiteral("mariadb-install-db"), install, error) || !launch(error))
        return false;
    // The database gets the same character set and collation as the server. It is created just
    // before schema.sql runs, and seed.sql follows in list order.
    const QByteArray ddl = "CREATE DATABASE `" + database.toUtf8() +
                           "` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci;";
    for (const QString &file : {QStringLiteral("schema.sql"), QStringLiteral("seed.sql")}) {
        QFile sql(TestDatabase::sourceDir() + QStringLiteral("/db/") + file);
        if (!sql.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + sql.fileName();
            return false;
        }
        // An empty database name makes runClient connect without selecting one, which CREATE
        // DATABASE needs.
        if (file == u"schema.sql" && !runClient(QString(), ddl, error))
            return false;
        if (!runClient(database, sql.readAll(), error))
            return false;
    }
    return true;
}

// The server's stderr goes to the test's own stderr. Startup gets 10 s. After that, the server is
// pinged about every 100 ms for up to 60 s, each ping allowed 5 s.
bool PrivateMariaDb::launch(QString *error)
{
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->start(QStringLiteral("mariadbd"), {QStringLiteral("--defaults-file=") + optionFile()});
    if (!m_server->waitForStarted(10000)) {
        *error = QStringLiteral("mariadbd did not start: ") + m_server->errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QString ignored;
        if (runTool(QStringLiteral("mariadb-admin"),
                    {QStringLiteral("--defaults-file=") + optionFile(), QStringLiteral("--host=127.0.0.1"),
                     QStringLiteral("--port=") + QString::number(m_port), QStringLiteral("--user=root"),
                     QStringLiteral("ping")},
                    &ignored, 5000))
            return true;
        // If the server process has ended, waiting longer cannot help, so its error.log becomes
        // the message.
        if (m_server->state() == QProcess::NotRunning) {
            QFile log(m_folder->path() + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            *error = QStringLiteral("mariadbd ended: ") + QString::fromUtf8(log.readAll());
            return false;
        }
        QThread::msleep(100);
    }
    *error = QStringLiteral("mariadbd did not answer");
    return false;
}

// launch reads the same option file, so the server comes back on the same port with the same data.
bool PrivateMariaDb::restart(QString *error)
{
    stop();
    return launch(error);
}

// stop does nothing if the server was never launched or has already ended. Otherwise it sends a
// terminate request and waits up to 60 s, then kills the process and waits up to 10 s more.
void PrivateMariaDb::stop()
{
    if (!m_server || m_server->state() == QProcess::NotRunning)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(60000)) {
        m_server->kill();
        m_server->waitForFinished(10000);
    }
}

// --no-defaults keeps the client from reading any option file, so it connects by TCP with the port
// given here.
bool PrivateMariaDb::runClient(const QString &database, const QByteArray &sql, QString *error) const
{
    QProcess client;
    QStringList arguments = {QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                             QStringLiteral("--port=") + QString::number(m_port), QStringLiteral("--user=root"),
                             QStringLiteral("--default-character-set=utf8mb4")};
    if (!database.isEmpty())
        arguments << database;
    client.start(QStringLiteral("mariadb"), arguments);
    if (!client.waitForStarted(10000)) {
        *error = QStringLiteral("mariadb client did not start: ") + client.errorString();
        return false;
    }
    client.write(sql);
    // Closing stdin tells the client the script has ended, so it can finish and exit.
    client.closeWriteChannel();
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        *error = QString::fromUtf8(client.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace lumora::test
