// Our own MariaDB: first start (initialise, accounts, database from schema and seed), upgrades,
// a second start, and the stop that waits for our pid only.
#include "databaseserver.h"
#include "databasesetup.h"
#include "db.h"
#include "lumoraconfig.h"
#include "mariadbtools.h"
#include "serverstate.h"
#include "testdatabase.h"

#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace lumora;

namespace {

// Asks the system for a free loopback port by listening on port 0 and reading back the number it
// was given. The probe closes when it leaves scope, so the port is only known to be free at that
// moment and nothing holds it for the server. If listening fails, serverPort() reports 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Every file below folder that holds text.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    // Collects the path of every file under folder whose contents hold text, as decided by
    // DatabaseSetup::FileContains.
    QStringList found;
    // Hidden and system files are included and subfolders are walked, so log and index files
    // anywhere below folder are searched, not only those at the top.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (DatabaseSetup::FileContains(file, text))
            found << file;
    }
    return found;
}

} // namespace

// The slots share one DatabaseServer and run in the order they are declared, which QtTest keeps,
// so each builds on the state the earlier ones left. The first start initialises and starts the
// server, the middle slots use it while it runs, stopWaitsForOurPid stops it, and
// portTakenBySomethingElse then expects a start on the same port to fail. Moving a slot changes
// what it sees.
class TestDatabaseServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Socket paths are short; keep the folder short too.
        m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lhsrv-XXXXXX"));
        // A failure here ends the whole test case, since every later slot needs the folder.
        QVERIFY(m_folder->isValid());
        // Chosen once, so every slot of the shared server uses the same port, including the check
        // that another listener on it blocks a start.
        m_port = freePort();
        m_server = std::make_unique<DatabaseServer>(m_folder->path() + QStringLiteral("/mysql/"), m_port);
        m_server->setLoopbackOnly(true);
        // 64 * 1024 * 1024 = 67108864 bytes, which rootReachesNoFilesOutsideOurFolder reads back
        // from the running server as @@innodb_buffer_pool_size.
        m_server->setBufferPoolBytes(64 * 1024 * 1024);
        m_sql = m_folder->path() + QStringLiteral("/db/");
        // mkpath also makes m_sql itself. The upgrades folder starts empty, so the first start
        // reaches only the version given by schema.sql and seed.sql; upgradesApplyOnceInOrder
        // writes its files here later.
        QVERIFY(QDir().mkpath(m_sql + QStringLiteral("upgrades")));
        const QString source = test::TestDatabase::sourceDir() + QStringLiteral("/db/");
        // QFile::copy refuses to overwrite an existing file, but the folder is fresh, so a failure
        // here means the source file could not be copied.
        QVERIFY(QFile::copy(source + QStringLiteral("schema.sql"), m_sql + QStringLiteral("schema.sql")));
        QVERIFY(QFile::copy(source + QStringLiteral("seed.sql"), m_sql + QStringLiteral("seed.sql")));
    }

    void cleanupTestCase()
    {
        // Connections that a failed slot may have left open under these names are closed before
        // the server goes away.
        Db::close(QStringLiteral("remote"));
        Db::close(QStringLiteral("probe"));
        // A null error pointer drops any message. After stopWaitsForOurPid the server is already
        // stopped, and a further stop succeeds with nothing to do.
        if (m_server)
            m_server->stop(60000, nullptr);
    }

    // Follows the order a first start takes: the option file is written, then initialise, then
    // start. runningPid() stays 0 until start succeeds.
    void firstStartPreparesEverything()
    {
        QString error;
        // The folder is fresh, so it is neither initialised nor running; a leftover server would
        // fail here rather than be reused.
        QVERIFY(!m_server->isInitialised());
        QCOMPARE(m_server->runningPid(), 0);
        QVERIFY2(m_server->writeOptionFile(&error), qPrintable(error));
        QVERIFY2(m_server->initialise(&error), qPrintable(error));
        QVERIFY(m_server->isInitialised());
        QVERIFY2(m_server->start(60000, &error), qPrintable(error));
        QVERIFY(m_server->runningPid() > 0);

        // DatabaseSetup works as the administrator through the private socket (admin()) and reads
        // its SQL from the copied files under m_sql.
        const DatabaseSetup setup(admin(m_port), m_sql);
        // created starts false, so only prepareDatabase can make it true; this proves the database
        // was made from the schema rather than found.
        bool created = false;
        QVERIFY2(setup.prepareDatabase(&error, &created), qPrintable(error));
        QVERIFY(created);
        QVERIFY2(setup.prepareAccounts(&error), qPrintable(error));
        // While the upgrades folder is still empty, the version reached is the one TestDatabase
        // reports as newest.
        QCOMPARE(setup.schemaVersion(&error), test::TestDatabase::newestSchemaVersion());

        // The remote account reaches the database with its password, over TCP.
        DbParams remote;
        // These parameters are built field by field here, while the backup below uses
        // DbParams::Remote. Both must reach the same account over TCP on the loopback address.
        remote.host = QStringLiteral("127.0.0.1");
        remote.port = m_port;
        remote.user = LumoraConfig::instance().remoteAccount;
        remote.password = LumoraConfig::instance().remotePassword;
        remote.database = QStringLiteral("lumora30");
        QVERIFY2(Db::open(remote, &error, QStringLiteral("remote")), qPrintable(error));
        // A server whose database is on another machine backs up and restores as the remote account.
        DbParams remoteTarget = DbParams::Remote(QStringLiteral("127.0.0.1"));
        remoteTarget.port = m_port;
        remoteTarget.database = QStringLiteral("lumora30");
        const QString dump = m_folder->path() + QStringLiteral("/Lumoradesk_remote.bak");
        // Dump and then Load run as the remote account. The file sits inside the temporary folder,
        // so it is removed with it.
        const ToolResult dumped = MariaDbTools::Dump(remoteTarget, dump);
        QVERIFY2(dumped.ok, qPrintable(dumped.error));
        const ToolResult loaded = MariaDbTools::Load(remoteTarget, dump);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        // After the dump is loaded back, the operator table filled by the seed still has rows.
        // This is read over the remote connection opened above.
        QVERIFY(QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator"), {},
                           Db::database(QStringLiteral("remote")))
                    .toInt() > 0);
        Db::close(QStringLiteral("remote"));

        // The administrator is left on the socket only.
        const ToolResult users = MariaDbTools::RunSql(
            admin(m_port), QString(), "SELECT CONCAT(User,'@',Host) FROM mysql.user ORDER BY 1", true);
        // The output holds one account per line as user@host, sorted by that first column.
        QVERIFY(users.ok);
        for (const QByteArray &line : users.output.trimmed().split('\n')) {
            const QString account = QString::fromUtf8(line);
            QVERIFY2(account == u"root@localhost" || account.startsWith(QStringLiteral("mariadb.sys@")) ||
                         account == LumoraConfig::instance().remoteAccount + QStringLiteral("@%"),
                     qPrintable(account));
        }
    }

    // Any local user could read the binary log (root had no password over TCP): the remote
    // account's password never lands there, and logs of earlier starts holding it are purged.
    void passwordNeverLogged()
    {
        // The password is searched for as raw bytes in every file, so any plain-text copy counts.
        const QByteArray secret = LumoraConfig::instance().remotePassword.toUtf8();
        const QString logs = m_server->binaryLogFolder();
        const DatabaseSetup setup(admin(m_port), m_sql);
        QString error;
        // A start of an earlier issue wrote the statement into the log.
        const ToolResult logged = MariaDbTools::RunSql(
            admin(m_port), QString(),
            "ALTER USER '" + LumoraConfig::instance().remoteAccount.toUtf8() + "'@'%' IDENTIFIED BY '" + secret +
                "'");
        // ALTER USER with the password in plain text puts it into the binary log. The next check
        // makes sure the file search actually finds it; otherwise the purge checks below would
        // pass without testing anything.
        QVERIFY2(logged.ok, qPrintable(logged.error));
        QVERIFY(!filesHolding(logs, secret).isEmpty());

        // prepareAccounts runs first, then forgetLoggedSecret over the log folder. The search
        // afterwards covers the whole server folder, so a copy anywhere else under it also fails
        // the test.
        QVERIFY2(setup.prepareAccounts(&error), qPrintable(error));
        QVERIFY2(setup.forgetLoggedSecret(logs, &error), qPrintable(error));
        QVERIFY2(filesHolding(m_server->folder(), secret).isEmpty(),
                 qPrintable(filesHolding(m_server->folder(), secret).join(u' ')));
        // Every later start keeps it out of the log in the first place.
        QVERIFY2(setup.prepareAccounts(&error), qPrintable(error));
        const QStringList holding = filesHolding(m_server->folder(), secret);
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u' ')));
        QVERIFY2(setup.forgetLoggedSecret(logs, &error), qPrintable(error));
        // The binary log itself goes on.
        const ToolResult binlogs = MariaDbTools::RunSql(admin(m_port), QString(), "SHOW BINARY LOGS", true);
        // A non-empty result from SHOW BINARY LOGS shows that binary logging still runs after the
        // purge.
        QVERIFY2(binlogs.ok && !binlogs.output.trimmed().isEmpty(), qPrintable(binlogs.error));

        // The workstation account still logs in over TCP; the administrator does not.
        DbParams remote = DbParams::Remote(QStringLiteral("127.0.0.1"));
        remote.port = m_port;
        remote.database = QStringLiteral("lumora30");
        // Opens the connection named "probe" as the remote account over TCP.
        QVERIFY2(Db::open(remote, &error, QStringLiteral("probe")), qPrintable(error));
        // The administrator is built without the socket path but given the port. Opening it must
        // fail with the server's access-denied text rather than with a connection error.
        DbParams rootOverTcp = ServerState::Administrator(QString());
        rootOverTcp.port = m_port;
        QVERIFY(!Db::open(rootOverTcp, &error, QStringLiteral("probe")));
        QVERIFY2(error.contains(QStringLiteral("Access denied")), qPrintable(error));
        // The same administrator through the socket still gets in, under the same connection name.
        QVERIFY2(Db::open(admin(m_port), &error, QStringLiteral("probe")), qPrintable(error));
        Db::close(QStringLiteral("probe"));

        // The tools reach the database through the socket: a dump loads back.
        const QString dump = m_folder->path() + QStringLiteral("/Lumoradesk_socket.bak");
        // Dump and Load are given the socket administrator; a failed run reports its error text.
        const ToolResult dumped = MariaDbTools::Dump(admin(m_port), dump);
        QVERIFY2(dumped.ok, qPrintable(dumped.error));
        const ToolResult loaded = MariaDbTools::Load(admin(m_port), dump);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
    }

    // Checks that the server limits file writes to its own folder, refuses LOAD DATA LOCAL, shuts
    // out other users from its files and uses the configured buffer pool.
    void rootReachesNoFilesOutsideOurFolder()
    {
        const DbParams root = admin(m_port);
        // The process id keeps the name apart from other runs. Removing the file first means the
        // later absence check cannot see a file left by an earlier run.
        const QString outside = QStringLiteral("/tmp/lumora-outfile-%1.txt").arg(QCoreApplication::applicationPid());
        QFile::remove(outside);
        ToolResult result = MariaDbTools::RunSql(
            root, QString(), "SELECT 'x' INTO OUTFILE '" + outside.toUtf8() + "'");
        // The refusal must name secure-file-priv, so it comes from the server's file limit and not
        // from some other error.
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("secure-file-priv")), qPrintable(result.error));
        QVERIFY(!QFile::exists(outside));
        // Our own folder is the one place it may write.
        const QString inside = m_server->fileFolder() + QStringLiteral("probe.txt");
        result = MariaDbTools::RunSql(root, QString(), "SELECT 'x' INTO OUTFILE '" + inside.toUtf8() + "'");
        QVERIFY2(result.ok, qPrintable(result.error));

        // LOAD DATA LOCAL: refused by the server even when the client offers it.
        PrivateOptionFile options(root);
        // The client is started directly so that --local-infile=1 can be offered; the login comes
        // from options.argument().
        QProcess client;
        client.start(MariaDbTools::program(QStringLiteral("mariadb")),
                     {options.argument(), QStringLiteral("--local-infile=1"), QStringLiteral("lumora30"), QStringLiteral("-e"),
                      QStringLiteral("CREATE TABLE IF NOT EXISTS infile_probe (a TEXT); "
                                     "LOAD DATA LOCAL INFILE '/etc/hostname' INTO TABLE infile_probe")});
        // Waits up to 30 s for the client to end; a hang fails the test.
        QVERIFY(client.waitForFinished(30000));
        // The CREATE TABLE runs before the LOAD DATA in the same -e text, so the table exists for
        // the count even though the client exits with an error.
        QVERIFY(client.exitCode() != 0);
        const ToolResult rows =
            MariaDbTools::RunSql(root, QStringLiteral("lumora30"), "SELECT COUNT(*) FROM infile_probe", true);
        // Zero rows shows that no line of the file reached the table.
        QCOMPARE(rows.output.trimmed(), QByteArray("0"));
        // The probe table is dropped without checking the result.
        MariaDbTools::RunSql(root, QStringLiteral("lumora30"), "DROP TABLE infile_probe");

        // No other user reaches the socket, nor the folders of the server.
        const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
        // The socket, the server folder, the file folder and the folder holding the socket may
        // carry no group or other bit at all. The failing path is named in the message.
        for (const QString &path : {m_server->socketPath(), m_server->folder(), m_server->fileFolder(),
                                    QFileInfo(m_server->socketPath()).absolutePath()})
            QVERIFY2((QFile::permissions(path) & others) == QFile::Permissions(), qPrintable(path));

        const ToolResult pool =
            MariaDbTools::RunSql(root, QString(), "SELECT @@innodb_buffer_pool_size", true);
        // This must match the 67108864 bytes set in initTestCase, which shows the setter reaches
        // the running server.
        QCOMPARE(pool.output.trimmed(), QByteArray::number(64 * 1024 * 1024));
    }

    // Each row gives the configured text, the machine's memory in bytes and the expected pool
    // size. With nothing configured, the expected size is a quarter of memory kept between 128 MB
    // and 4 GB: 8192 MB gives 2048 MB, 64 GB would give 16 GB and is cut to 4096 MB, 256 MB would
    // give 64 MB and is raised to 128 MB, and unknown memory (0) gives 128 MB. Configured sizes
    // take G, M or plain bytes, in either case, with spaces around them.
    void bufferPoolSize_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<qint64>("expected");
        const qint64 mb = 1024 * 1024;
        QTest::newRow("a quarter") << "" << 8192 * mb << 2048 * mb;
        QTest::newRow("at most 4 GB") << "" << 64 * 1024 * mb << 4096 * mb;
        QTest::newRow("at least 128 MB") << "" << 256 * mb << 128 * mb;
        QTest::newRow("memory unknown") << "" << qint64(0) << 128 * mb;
        QTest::newRow("configured in G") << "6G" << 8192 * mb << 6144 * mb;
        QTest::newRow("configured in M") << " 512m " << 8192 * mb << 512 * mb;
        QTest::newRow("configured in bytes") << "268435456" << 8192 * mb << 256 * mb;
        // Text that is not a size falls back to the memory default, here a quarter of 8192 MB.
        QTest::newRow("not a size") << "viel" << 8192 * mb << 2048 * mb;
    }
    void bufferPoolSize()
    {
        QFETCH(QString, configured);
        QFETCH(qint64, memory);
        QFETCH(qint64, expected);
        const qint64 parsed = DatabaseServer::ParseSize(configured);
        // A positive parse wins; otherwise the default for the given memory applies. The rows'
        // expectations cover both paths.
        QCOMPARE(parsed > 0 ? parsed : DatabaseServer::DefaultBufferPoolBytes(memory), expected);
    }

    // A failing install into a data folder that already holds files must remove only what the
    // install itself wrote.
    void failedInstallRemovesOnlyWhatItMade()
    {
        // A stand-in for mariadb-install-db that writes like a first run and then fails.
        QTemporaryDir tools;
        const QString fake = tools.filePath(QStringLiteral("mariadb-install-db"));
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script finds --defaults-file among its arguments and reads datadir from that file.
        // It then makes two folders and three files there as a first run would, prints an error
        // and exits with 1.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do case $a in --defaults-file=*) f=${a#--defaults-file=};; esac; done\n"
                     "d=$(sed -n 's/^datadir=//p' \"$f\")\n"
                     "mkdir -p \"$d/mysql\" \"$d/lumora30\"\n"
                     "echo x >\"$d/mysql/user.MAI\"; echo x >\"$d/aria_log_control\"; echo x >\"$d/lumora30/new.frm\"\n"
                     "echo 'Installation of system tables failed!' >&2\n"
                     "exit 1\n");
        script.close();
        // Only the owner may read, write and run the script; without the execute bit it could not
        // be started.
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The tools folder goes first in PATH, so a lookup of mariadb-install-db by name finds
        // this script before any installed one.
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);

        QTemporaryDir folder(QStringLiteral("/tmp/lhins-XXXXXX"));
        DatabaseServer server(folder.path() + QStringLiteral("/mysql/"), freePort());
        QString error;
        QVERIFY2(server.writeOptionFile(&error), qPrintable(error));
        // Data of an earlier installation whose system tables were lost.
        const QString data = server.dataDir() + u'/';
        QVERIFY(QDir().mkpath(data + QStringLiteral("lumora30")));
        // These two files are never written by the script, so they must come through the failed
        // install unchanged.
        const QList<QString> planted{data + QStringLiteral("ibdata1"), data + QStringLiteral("lumora30/zcinfo.ibd")};
        for (const QString &file : planted) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the organisation's data");
        }
        const bool initialised = server.initialise(&error);
        // PATH is restored before any check. A failing QVERIFY returns from the slot and would
        // otherwise leave the script first on PATH for the later slots.
        qputenv("PATH", path);
        QVERIFY(!initialised);
        // The script's stderr line must reach the error text.
        QVERIFY2(error.contains(QStringLiteral("Installation of system tables failed")), qPrintable(error));
        for (const QString &file : planted) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the organisation's data"));
        }
        // Everything the script made is gone: the mysql folder, aria_log_control, and the new file
        // under the folder that also held planted data. That folder itself stays.
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("mysql")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("aria_log_control")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("lumora30/new.frm")));

        // Without anything before it, the whole data folder it made goes again.
        QVERIFY(QDir(data).removeRecursively());
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
        QVERIFY(!server.initialise(&error));
        qputenv("PATH", path);
        QVERIFY(!QFileInfo::exists(server.dataDir()));
    }

    void socketFolderOfSomeoneElseIsRefused()
    {
        // A folder deep enough that the socket moves to a folder of its own under /tmp.
        QTemporaryDir folder(QStringLiteral("/tmp/lhsock-XXXXXX"));
        // A folder name of 100 characters makes the server path long enough that the socket moves
        // to a folder of its own under /tmp, with the prefix checked below.
        const QString deep = folder.path() + u'/' + QString(100, u'd') + QStringLiteral("/mysql/");
        DatabaseServer server(deep, freePort());
        const QString socketFolder = QFileInfo(server.socketPath()).absolutePath();
        QVERIFY(socketFolder.startsWith(QStringLiteral("/tmp/lumorahub-")));
        QString error;
        QVERIFY2(server.writeOptionFile(&error), qPrintable(error));
        // writeOptionFile made the socket folder, so it belongs to the effective user.
        QCOMPARE(QFileInfo(socketFolder).ownerId(), ::geteuid());
        // Handing the folder to another user needs root. Without root the folder is removed so it
        // does not stay behind, and the test is skipped.
        if (::geteuid() != 0) {
            QDir(socketFolder).removeRecursively();
            QSKIP("handing the folder to another user needs root");
        }
        // Made first by another user: never used for our socket.
        QVERIFY(::chown(QFile::encodeName(socketFolder).constData(), 65534, 65534) == 0);
        // Once the folder belongs to another uid, writeOptionFile must refuse it and name the
        // folder in its error.
        QVERIFY(!server.writeOptionFile(&error));
        QVERIFY(error.contains(socketFolder));
        // The folder is removed after the check.
        QDir(socketFolder).removeRecursively();
    }

    void upgradesApplyOnceInOrder()
    {
        QString error;
        // QVERIFY inside the lambda returns from the lambda only; the failure is still recorded,
        // but the slot goes on.
        auto write = [this](const QString &name, const QByteArray &sql) {
            QFile file(m_sql + QStringLiteral("upgrades/") + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sql);
        };
        // Two upgrades beyond the version the database was made with.
        const int first = test::TestDatabase::newestSchemaVersion() + 1;
        // Each name is the number padded to four digits plus a label. If the newest version were
        // 12, the files would be 0013_first.sql and 0014_second.sql. The second file is written
        // first, so only the names can decide the order.
        const auto fileName = [](int number, const char *name) {
            return QStringLiteral("%1_%2.sql").arg(number, 4, 10, QLatin1Char('0')).arg(QLatin1String(name));
        };
        write(fileName(first + 1, "second"), "ALTER TABLE upgrade_probe ADD COLUMN IF NOT EXISTS b INT;\n"
                                             "UPDATE schema_version SET version=" + QByteArray::number(first + 1) + ";\n");
        write(fileName(first, "first"), "CREATE TABLE IF NOT EXISTS upgrade_probe (a INT);\n"
                                        "INSERT INTO upgrade_probe VALUES (1);\n"
                                        "UPDATE schema_version SET version=" + QByteArray::number(first) + ";\n");
        const DatabaseSetup setup(admin(m_port), m_sql);
        // created starts true, so the check that prepareDatabase set it false shows the existing
        // database was found rather than made again.
        bool created = true;
        QVERIFY2(setup.prepareDatabase(&error, &created), qPrintable(error));
        QVERIFY(!created);
        // Both upgrades ran, so the version is the one the second file sets.
        QCOMPARE(setup.schemaVersion(&error), first + 1);
        // A further prepareDatabase, called without the created flag, must not run either file
        // again.
        QVERIFY2(setup.prepareDatabase(&error), qPrintable(error));
        const ToolResult rows = MariaDbTools::RunSql(admin(m_port), QStringLiteral("lumora30"),
                                                     "SELECT COUNT(*), COUNT(b) FROM upgrade_probe", true);
        // A count of 1 shows the first file's INSERT ran once. 0 for COUNT(b) shows column b
        // exists but holds only nulls. The two output columns are separated by a tab.
        QCOMPARE(rows.output.trimmed(), QByteArray("1\t0"));
    }

    void startWhileRunningKeepsTheInstance()
    {
        QString error;
        // This is the pid of the server started by firstStartPreparesEverything.
        const qint64 pid = m_server->runningPid();
        QVERIFY(pid > 0);
        QVERIFY2(m_server->writeOptionFile(&error), qPrintable(error));
        // Writing the option file and starting again while the server runs must keep the same pid
        // rather than start a second server.
        QVERIFY2(m_server->start(60000, &error), qPrintable(error));
        QCOMPARE(m_server->runningPid(), pid);
    }

    void stopWaitsForOurPid()
    {
        QString error;
        // Read before the stop, since runningPid() is 0 afterwards.
        const qint64 pid = m_server->runningPid();
        QVERIFY2(m_server->stop(60000, &error), qPrintable(error));
        QCOMPARE(m_server->runningPid(), 0);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Gone, or a zombie that no one in this container reaps.
        QVERIFY(!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "));
        // Nothing answers on the port after the stop.
        QVERIFY(!m_server->portAnswers());
        QVERIFY(m_server->stop(1000, &error)); // nothing of ours runs: nothing to do
    }

    void portTakenBySomethingElse()
    {
        // Another listener takes the server's port on the loopback address for the rest of the
        // slot.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, quint16(m_port)));
        QString error;
        // With the port taken, the start must fail within 5 s, name the port in its error and
        // leave no pid recorded.
        QVERIFY(!m_server->start(5000, &error));
        QVERIFY(error.contains(QString::number(m_port)));
        QCOMPARE(m_server->runningPid(), 0);
    }

private:
    // The administrator through the private socket.
    DbParams admin(int port) const
    {
        // Each call builds fresh parameters from the socket path, sets the port as well and
        // selects the application database.
        DbParams target = ServerState::Administrator(m_server->socketPath());
        target.port = port;
        target.database = QStringLiteral("lumora30");
        return target;
    }

    // Owns the temporary folder, which QTemporaryDir removes with its contents when the test
    // object goes away.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The single server that all slots share, in the order described on the class.
    std::unique_ptr<DatabaseServer> m_server;
    // The folder holding schema.sql, seed.sql and upgrades/. It ends in a separator, so file names
    // are appended directly.
    QString m_sql;
    // Picked once, in initTestCase.
    int m_port = 0;
};

// Builds an application object without a GUI and runs the slots in their declared order.
QTEST_GUILESS_MAIN(TestDatabaseServer)
#include "tst_databaseserver.moc"
