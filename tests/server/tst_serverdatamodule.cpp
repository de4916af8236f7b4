// The start steps in their order: our database prepared, then the connection from the
// settings file (or none without one); the end stops our database server.
#include "connectionsettings.h"
#include "db.h"
#include "serverdatamodule.h"
#include "testdatabase.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

// One slot runs the start twice on a single module. Without a settings file it reports NoSettings
// after its four status texts and opens no connection; with one it connects to its own server.
class TestServerDataModule : public QObject {
    Q_OBJECT

private slots:
    void startStepsAndEnd()
    {
        QTemporaryDir dir(QStringLiteral("/tmp/lhdm-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + u'/';
        QVERIFY(QDir().mkpath(folder + QStringLiteral("db")));
        const QString source = test::TestDatabase::sourceDir() + QStringLiteral("/db/");
        for (const QString &file : {QStringLiteral("schema.sql"), QStringLiteral("seed.sql")})
            QVERIFY(QFile::copy(source + file, folder + QStringLiteral("db/") + file));
        // Listening on port 0 yields a free port. The probe is closed so the database server can
        // bind that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();

        ServerDataModule module(folder, port);
        module.databaseServer().setLoopbackOnly(true);
        QStringList steps;
        const auto status = [&](const QString &text) { steps << text; };
        QString error;
        QCOMPARE(module.DataModuleCreate(status, &error), ServerDataModule::Outcome::NoSettings);
        QCOMPARE(steps, (QStringList{QStringLiteral("开始加载数据库..."), QStringLiteral("数据库加载完成"),
                                     QStringLiteral("开始启动MySql服务..."),
                                     QStringLiteral("MySql服务启动完成，准备启动软件...")}));
        QVERIFY(!Db::isOpen());

        QVERIFY(SaveConnectionSettings(folder, QString(), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("21888"), true));
        QVERIFY(SavePortSetting(folder, QStringLiteral("21888")));
        QCOMPARE(module.DataModuleCreate(status, &error), ServerDataModule::Outcome::Connected);
        QVERIFY(Db::isOpen());
        QVERIFY(ServerState::instance().DbIsLocal);
        QCOMPARE(ServerState::instance().target().port, port);
        QVERIFY(QueryValue(QStringLiteral("SELECT COUNT(*) FROM operator")).toInt() > 0);

        // Destroy closes the connection and stops the server, so no pid remains and nothing
        // answers on the port.
        module.DataModuleDestroy();
        QVERIFY(!Db::isOpen());
        QCOMPARE(module.databaseServer().runningPid(), 0);
        QVERIFY(!module.databaseServer().portAnswers());
    }
};

QTEST_GUILESS_MAIN(TestServerDataModule)
#include "tst_serverdatamodule.moc"
