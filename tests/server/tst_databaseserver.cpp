// Our own MariaDB: first start (initialise, accounts, database from schema and seed), upgrades,
// a second start, and the stop that waits for our pid only.
#include "databaseserver.h"
#include "databasesetup.h"
#include "db.h"
#include "lumoraconfig.h"
#include "mariadbtools.h"
#include "testdatabase.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace lumora;

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

DbParams admin(int port)
{
    DbParams target = DbParams::Local();
    target.port = port;
    target.database = QStringLiteral("lumora30");
    return target;
}

} // namespace

class TestDatabaseServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Socket paths are short; keep the folder short too.
        m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lhsrv-XXXXXX"));
        QVERIFY(m_folder->isValid());
        m_port = freePort();
        m_server = std::make_unique<DatabaseServer>(m_folder->path() + QStringLiteral("/mysql/"), m_port);
        m_server->setLoopbackOnly(true);
        m_sql = m_folder->path() + QStringLiteral("/db/");
        QVERIFY(QDir().mkpath(m_sql + QStringLiteral("upgrades")));
        const QString source = test::TestDatabase::sourceDir() + QStringLiteral("/db/");
        QVERIFY(QFile::copy(source + QStringLiteral("schema.sql"), m_sql + QStringLiteral("schema.sql")));
        QVERIFY(QFile::copy(source + QStringLiteral("seed.sql"), m_sql + QStringLiteral("seed.sql")));
    }

    void cleanupTestCase()
    {
        Db::close(QStringLiteral("remote"));
        if (m_server)
            m_server->stop(60000, nullptr);
    }

    void firstStartPreparesEverything()
    {
        QString error;
        QVERIFY(!m_server->isInitialised());
        QCOMPARE(m_server->runningPid(), 0);
        QVERIFY2(m_server->writeOptionFile(&error), qPrintable(error));
        QVERIFY2(m_server->initialise(&error), qPrintable(error));
        QVERIFY(m_server->isInitialised());
        QVERIFY2(m_server->start(60000, &error), qPrintable(error));
        QVERIFY(m_server->runningPid() > 0);

        const DatabaseSetup setup(admin(m_port), m_sql);
        bool created = false;
        QVERIFY2(setup.prepareDatabase(&error, &created), qPrintable(error));
        QVERIFY(created);
        QVERIFY2(setup.prepareAccounts(&error), qPrintable(error));
        QCOMPARE(setup.schemaVersion(&error), 1);

        // The remote account reaches the database with its password, over TCP.
        DbParams remote;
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
        const ToolResult dumped = MariaDbTools::Dump(remoteTarget, dump);
        QVERIFY2(dumped.ok, qPrintable(dumped.error));
        const ToolResult loaded = MariaDbTools::Load(remoteTarget, dump);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        QVERIFY(QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator"), {},
                           Db::database(QStringLiteral("remote")))
                    .toInt() > 0);
        Db::close(QStringLiteral("remote"));

        // Only loopback administrators are left.
        const ToolResult users = MariaDbTools::RunSql(
            admin(m_port), QString(), "SELECT CONCAT(User,'@',Host) FROM mysql.user ORDER BY 1", true);
        QVERIFY(users.ok);
        for (const QByteArray &line : users.output.trimmed().split('\n')) {
            const QString account = QString::fromUtf8(line);
            QVERIFY2(account.startsWith(QStringLiteral("root@localhost")) || account == u"root@127.0.0.1" ||
                         account == u"root@::1" || account.startsWith(QStringLiteral("mariadb.sys@")) ||
                         account == LumoraConfig::instance().remoteAccount + QStringLiteral("@%"),
                     qPrintable(account));
        }
    }

    void upgradesApplyOnceInOrder()
    {
        QString error;
        auto write = [this](const QString &name, const QByteArray &sql) {
            QFile file(m_sql + QStringLiteral("upgrades/") + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sql);
        };
        write(QStringLiteral("0003_second.sql"), "ALTER TABLE upgrade_probe ADD COLUMN IF NOT EXISTS b INT;\n"
                                                 "UPDATE schema_version SET version=3;\n");
        write(QStringLiteral("0002_first.sql"), "CREATE TABLE IF NOT EXISTS upgrade_probe (a INT);\n"
                                                "INSERT INTO upgrade_probe VALUES (1);\n"
                                                "UPDATE schema_version SET version=2;\n");
        const DatabaseSetup setup(admin(m_port), m_sql);
        bool created = true;
        QVERIFY2(setup.prepareDatabase(&error, &created), qPrintable(error));
        QVERIFY(!created);
        QCOMPARE(setup.schemaVersion(&error), 3);
        QVERIFY2(setup.prepareDatabase(&error), qPrintable(error));
        const ToolResult rows = MariaDbTools::RunSql(admin(m_port), QStringLiteral("lumora30"),
                                                     "SELECT COUNT(*), COUNT(b) FROM upgrade_probe", true);
        QCOMPARE(rows.output.trimmed(), QByteArray("1\t0"));
    }

    void startWhileRunningKeepsTheInstance()
    {
        QString error;
        const qint64 pid = m_server->runningPid();
        QVERIFY(pid > 0);
        QVERIFY2(m_server->writeOptionFile(&error), qPrintable(error));
        QVERIFY2(m_server->start(60000, &error), qPrintable(error));
        QCOMPARE(m_server->runningPid(), pid);
    }

    void stopWaitsForOurPid()
    {
        QString error;
        const qint64 pid = m_server->runningPid();
        QVERIFY2(m_server->stop(60000, &error), qPrintable(error));
        QCOMPARE(m_server->runningPid(), 0);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Gone, or a zombie that no one in this container reaps.
        QVERIFY(!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "));
        QVERIFY(!m_server->portAnswers());
        QVERIFY(m_server->stop(1000, &error)); // nothing of ours runs: nothing to do
    }

    void portTakenBySomethingElse()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, quint16(m_port)));
        QString error;
        QVERIFY(!m_server->start(5000, &error));
        QVERIFY(error.contains(QString::number(m_port)));
        QCOMPARE(m_server->runningPid(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DatabaseServer> m_server;
    QString m_sql;
    int m_port = 0;
};

QTEST_GUILESS_MAIN(TestDatabaseServer)
#include "tst_databaseserver.moc"
