// The server program as a whole, in a program folder of its own: one copy per folder, and an
// end by SIGTERM while a message box is open that still tells the workstations and stops the
// database server. LUMORA_HUB_WRAPPER runs the program under a tool, for example
// "valgrind --error-exitcode=9" (the waits then grow tenfold).
#include "connectionsettings.h"
#include "databaseserver.h"
#include "db.h"
#include "sessionprotocol.h"
#include "testdatabase.h"
#include "testpeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace lumora;
using lumora::test::TestPeer;


class TestServerProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + u'/';
        const QString db = test::TestDatabase::sourceDir() + QStringLiteral("/db/");
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("db/upgrades")));
        for (const QString &file : {QStringLiteral("schema.sql"), QStringLiteral("seed.sql")})
            QVERIFY(QFile::copy(db + file, m_folder + QStringLiteral("db/") + file));
        for (const QString &file : QDir(db + QStringLiteral("upgrades")).entryList({QStringLiteral("*.sql")}))
            QVERIFY(QFile::copy(db + QStringLiteral("upgrades/") + file, m_folder + QStringLiteral("db/upgrades/") + file));
        const QString hub = qEnvironmentVariable("LUMORAHUB_PATH");
        QVERIFY2(!hub.isEmpty(), "LUMORAHUB_PATH names the built lumorahub (ctest sets it)");
        QVERIFY(QFile::copy(hub, m_folder + QStringLiteral("lumorahub")));
        m_dbPort = TestPeer::freePort();
        m_sessionPort = TestPeer::freePort();
        QFile conf(m_folder + QStringLiteral("lumora.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("databaseport=%1\n").arg(m_dbPort).toUtf8());
        conf.close();
        QVERIFY(SaveConnectionSettings(m_folder, QString(), QStringLiteral("127.0.0.1"),
                                       QString::number(m_sessionPort), true));
    }

    void cleanupTestCase()
    {
        Db::close();
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(5000);
        }
        DatabaseServer(m_folder + QStringLiteral("mysql/"), m_dbPort).stop(60000, nullptr);
    }

    void oneServerPerFolderAndAnEndThatTellsTheWorkstations()
    {
        start(m_first, QStringLiteral("run-a"));
        QVERIFY2(TestPeer::waitUntil([&] { return TestPeer::portAnswers(m_sessionPort) || m_first.state() == QProcess::NotRunning; },
                                     180000),
                 "lumorahub did not start");
        QVERIFY2(m_first.state() == QProcess::Running, m_first.readAllStandardError().constData());

        TestPeer workstation;
        workstation.setEchoConnect(false);
        QVERIFY(workstation.connectTo(QStringLiteral("127.0.0.1"), m_sessionPort));
        const QString connect =
            SessionProtocol::ConnectText(QStringLiteral("WS-P"), QStringLiteral("s"), QStringLiteral("0"));
        workstation.send(connect);
        QVERIFY(workstation.waitForReceived(connect, 5000 * m_slow));
        DbParams params = DbParams::Remote(QStringLiteral("127.0.0.1"));
        params.port = m_dbPort;
        QString error;
        QVERIFY2(Db::open(params, &error), qPrintable(error));
        QVERIFY(TestPeer::waitUntil([] { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate")).toInt() == 1; }));

        // A second copy on the same folder, from another login's runtime folder, ends at once
        // and says why; the list and the database of the first stay as they were.
        QProcess second;
        start(second, QStringLiteral("run-b"));
        QVERIFY(second.waitForFinished(20000 * m_slow));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("此程序文件夹已有服务器程序在运行")),
                 "no reason on standard error");
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM cstate")).toInt(), 1);
        QCOMPARE(m_first.state(), QProcess::Running);
        QVERIFY(TestPeer::portAnswers(m_dbPort));
        Db::close();

        // A message opens a box; SIGTERM while it is open ends through the normal end.
        workstation.send(SessionProtocol::MessageToServer(QStringLiteral("WS-P"), QStringLiteral("在吗")));
        QTest::qWait(1000 * m_slow);
        QCOMPARE(m_first.state(), QProcess::Running);
        ::kill(pid_t(m_first.processId()), SIGTERM);
        QVERIFY(TestPeer::waitUntil([&] { return m_first.state() == QProcess::NotRunning; }, 60000 * m_slow));
        QCOMPARE(m_first.exitStatus(), QProcess::NormalExit);
        checkExitCode(m_first);
        QVERIFY2(workstation.received().contains(SessionProtocol::DisconnectText()),
                 qPrintable(workstation.received().join(u'|') + m_first.readAllStandardError()));
        QVERIFY(TestPeer::waitUntil([&] { return workstation.connectionCount() == 0; }));
        const DatabaseServer database(m_folder + QStringLiteral("mysql/"), m_dbPort);
        QCOMPARE(database.runningPid(), 0);
        QVERIFY(!database.portAnswers());
    }

    // The listening port is taken: the start shows its error box; SIGTERM while that box is
    // open (before the event loop runs) still ends the program and stops the database server.
    void endWhileTheStartBoxIsOpen()
    {
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::Any, m_sessionPort));
        QProcess hub;
        start(hub, QStringLiteral("run-c"));
        const DatabaseServer database(m_folder + QStringLiteral("mysql/"), m_dbPort);
        QVERIFY(TestPeer::waitUntil([&] { return database.portAnswers() || hub.state() == QProcess::NotRunning; },
                                    180000));
        QTest::qWait(1500 * m_slow); // the database is up; the box follows at once
        QCOMPARE(hub.state(), QProcess::Running);
        ::kill(pid_t(hub.processId()), SIGTERM);
        QVERIFY(TestPeer::waitUntil([&] { return hub.state() == QProcess::NotRunning; }, 60000 * m_slow));
        QCOMPARE(hub.exitStatus(), QProcess::NormalExit);
        checkExitCode(hub);
        QCOMPARE(database.runningPid(), 0);
    }

    // The hub's database server killed: started again, a workstation's next read succeeds,
    // the session log says so. Killed again and SIGTERM to the hub: it ends at once.
    void killedDatabaseIsStartedAgain()
    {
        QProcess hub;
        start(hub, QStringLiteral("run-d"));
        QVERIFY2(TestPeer::waitUntil([&] { return TestPeer::portAnswers(m_sessionPort) || hub.state() == QProcess::NotRunning; },
                                     180000),
                 "lumorahub did not start");
        DbParams params = DbParams::Remote(QStringLiteral("127.0.0.1"));
        params.port = m_dbPort;
        QString error;
        QVERIFY2(Db::open(params, &error), qPrintable(error));
        const int operators = QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator")).toInt();
        QVERIFY(operators > 0);

        const DatabaseServer database(m_folder + QStringLiteral("mysql/"), m_dbPort);
        const qint64 killed = database.runningPid();
        QVERIFY(killed > 0);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(killed), SIGKILL);
        // A read while it is down fails; the connection is not given up for that.
        QVERIFY(TestPeer::waitUntil([&] { return !database.portAnswers(); }));
        bool failed = false;
        try {
            QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator"));
        } catch (const DbError &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY2(TestPeer::waitUntil(
                     [&] {
                         const qint64 pid = database.runningPid();
                         return pid != 0 && pid != killed && database.portAnswers();
                     },
                     120000 * m_slow),
                 "the database server was not started again");
        qInfo("database server back %.1f s after kill -9", double(clock.elapsed()) / 1000.0);
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator")).toInt(), operators);
        QVERIFY(TestPeer::waitUntil([&] {
            QFile log(m_folder + QStringLiteral("sessions.log"));
            return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(QStringLiteral("数据库服务意外中止，已重新启动"));
        }));
        Db::close();

        ::kill(pid_t(database.runningPid()), SIGKILL);
        QTest::qWait(200);
        clock.restart();
        ::kill(pid_t(hub.processId()), SIGTERM);
        QVERIFY(TestPeer::waitUntil([&] { return hub.state() == QProcess::NotRunning; }, 30000 * m_slow));
        QVERIFY2(clock.elapsed() < 5000 * m_slow, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(hub.exitStatus(), QProcess::NormalExit);
        checkExitCode(hub);
        QCOMPARE(database.runningPid(), 0);
    }

private:
    // Under a tool the exit code is the tool's verdict (read its log); otherwise it is 0.
    void checkExitCode(const QProcess &process)
    {
        if (m_slow > 1)
            qInfo("exit code under the wrapper: %d", process.exitCode());
        else
            QCOMPARE(process.exitCode(), 0);
    }

    void start(QProcess &process, const QString &runtime)
    {
        const QString runtimeDir = m_folder + runtime;
        QDir().mkpath(runtimeDir);
        QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_folder);
        QStringList command = QProcess::splitCommand(qEnvironmentVariable("LUMORA_HUB_WRAPPER"));
        command << m_folder + QStringLiteral("lumorahub");
        process.start(command.takeFirst(), command);
        QVERIFY(process.waitForStarted(10000));
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/lhprog-XXXXXX")};
    QString m_folder;
    quint16 m_dbPort = 0;
    quint16 m_sessionPort = 0;
    const int m_slow = qEnvironmentVariableIsSet("LUMORA_HUB_WRAPPER") ? 10 : 1;
    QProcess m_first;
};

QTEST_GUILESS_MAIN(TestServerProgram)
#include "tst_serverprogram.moc"
