// The data module's road from start to a connected database, and what the server's orders do.
#include "db.h"
#include "messages.h"
#include "operatorlogin.h"
#include "shellfixture.h"
#include "tfrmmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

class TestClientSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startUpConnectsFromEcho_data();
    void startUpConnectsFromEcho();
    void foreignEchoChoosesNothing();
    void unreadableStageEndsProgram();
    void databaseFailureEndsProgram();
    void scratchDatabaseMissing();
    void noSettingsFileAsksForThem();
    void damagedSettingsAskForThem_data();
    void damagedSettingsAskForThem();
    void silentServerOpensSettings();
    void connectFailureOpensSettingsOnce_data();
    void connectFailureOpensSettingsOnce();
    void serverMessageShown();
    void disconnectEndsSession();
    void disconnectHeardWhileAMessageShows();

private:
    // Made once for the class and reset before each test.
    TestDatabase m_db;
    // Wraps the data module under test. It records database connects, program endings and settings
    // dialogs, and drives a local peer that stands in for the server.
    ShellFixture m_fx;
};

void TestClientSession::initTestCase()
{
    LUMORA_CREATE_TEST_DATABASE(m_db);
    // The fixture opens this test database by its name.
    m_fx.databaseName = m_db.name();
}

void TestClientSession::init()
{
    LUMORA_RESET_TEST_DATABASE(m_db);
    // The reset comes before the start, so each test's data module begins on a fresh database.
    m_fx.start();
}

void TestClientSession::cleanup()
{
    m_fx.stop();
    // The end-program hook is set to empty after each test, so a hook from one test cannot reach
    // the next.
    SetEndProgramHook({});
}

void TestClientSession::cleanupTestCase()
{
    m_db.drop();
}

void TestClientSession::startUpConnectsFromEcho_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::newRow("server machine") << "1"
                                    << "127.0.0.1" << LumoraConfig::instance().remoteAccount;
    QTest::newRow("workstation") << "0"
                                 << "127.0.0.1" << LumoraConfig::instance().remoteAccount;
}

void TestClientSession::startUpConnectsFromEcho()
{
    QFETCH(QString, stage);
    QFETCH(QString, host);
    QFETCH(QString, user);
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // The settings name the local peer's port and the stage under test; the peer echoes the
    // connect message back unless told not to.
    m_fx.writeSettings(QStringLiteral("127.0.0.1"), m_fx.peer->port(), stage);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_fx.dm->DataModuleCreate());
    // The wait ends at the echo, not after its longest time.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    QVERIFY(messages.isEmpty());
    // The first text the peer receives is the connect message built from the client's name, the
    // host and the stage.
    QCOMPARE(
        m_fx.peer->received().value(0),
        SessionProtocol::ConnectText(m_fx.dm->CSKClient->clientName(), QStringLiteral("127.0.0.1"), stage));
    QCOMPARE(m_fx.connects.size(), 1);
    QCOMPARE(m_fx.connects.at(0).host, host);
    QCOMPARE(m_fx.connects.at(0).user, user);
    // The database connect uses port 3309, whatever port the peer listens on.
    QCOMPARE(m_fx.connects.at(0).port, 3309);
    QVERIFY(Db::isOpen());
    QVERIFY(Session::instance().ServerConnected);
    QVERIFY(m_fx.endings.isEmpty());
}

void TestClientSession::foreignEchoChoosesNothing()
{
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // The peer gives no echo. To a connect message it replies with a connect text naming another
    // server, and a 600 ms wait must bring no database connect, no ending and no message.
    m_fx.peer->setEchoConnect(false);
    m_fx.peer->setOnReceived([](TestPeer &peer, const QString &text) {
        if (text.startsWith(QStringLiteral("Connect")))
            peer.send(QStringLiteral("ConnectClient_Name=x;Server_Name=attacker.example;Stage=1"));
    });
    m_fx.writeSettings(QStringLiteral("127.0.0.1"), m_fx.peer->port(), QStringLiteral("0"));
    m_fx.dm->CSKClient->open(QStringLiteral("127.0.0.1"), m_fx.peer->port());
    m_fx.dm->WaitForServer(600);
    QVERIFY(m_fx.connects.isEmpty());
    QVERIFY(m_fx.endings.isEmpty());
    QVERIFY(messages.isEmpty());
}

void TestClientSession::unreadableStageEndsProgram()
{
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // An unreadable stage gives a single error naming the value in quotes. The client then sends
    // Close as its last text, and one ending with value 1 is recorded.
    m_fx.writeSettings(QStringLiteral("127.0.0.1"), m_fx.peer->port(), QStringLiteral("a"));
    QVERIFY(m_fx.dm->DataModuleCreate());
    QVERIFY(m_fx.connects.isEmpty());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    QVERIFY(messages.last().message.text.contains(QStringLiteral("“a”")));
    QVERIFY(TestPeer::waitUntil(
        [&] { return m_fx.peer->received().join(QString()).endsWith(QStringLiteral("Close")); }));
    QCOMPARE(m_fx.endings, QList<int>{1});
}

void TestClientSession::databaseFailureEndsProgram()
{
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // The database connector is replaced by one that fails with "Access denied". That text is
    // shown as it is, and then Close and one ending follow, as with a bad stage.
    m_fx.dm->setDatabaseConnector([](const DbParams &, QString *error) {
        *error = QStringLiteral("Access denied");
        return false;
    });
    m_fx.writeSettings(QStringLiteral("127.0.0.1"), m_fx.peer->port(), QStringLiteral("0"));
    QVERIFY(m_fx.dm->DataModuleCreate());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.text, QStringLiteral("Access denied"));
    QVERIFY(TestPeer::waitUntil(
        [&] { return m_fx.peer->received().join(QString()).endsWith(QStringLiteral("Close")); }));
    QCOMPARE(m_fx.endings, QList<int>{1});
}

void TestClientSession::scratchDatabaseMissing()
{
    MessagesRecorder messages;
    // Without the scratch file, start-up returns false after one critical error box.
    QFile::remove(m_fx.folder.filePath(kScratchFileName));
    QVERIFY(!m_fx.dm->DataModuleCreate());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    QCOMPARE(messages.last().message.text, ScratchFileMissingText());
    QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
}

void TestClientSession::noSettingsFileAsksForThem()
{
    MessagesRecorder messages;
    // No settings were written, so start-up opens the settings dialog once without any message,
    // and the connection test is not marked as passed.
    QVERIFY(m_fx.dm->DataModuleCreate());
    QCOMPARE(m_fx.settingsDialogs, 1);
    QVERIFY(!Session::instance().ConnectTestPassed);
    QVERIFY(messages.isEmpty());
}

void TestClientSession::damagedSettingsAskForThem_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : ShellFixture::damagedSettingsKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestClientSession::damagedSettingsAskForThem()
{
    QFETCH(QString, kind);
    MessagesRecorder messages;
    m_fx.writeDamagedSettings(kind);
    int messagesBeforeDialog = -1;
    // The runner stands in for the dialog and records how many messages came before it, which
    // proves the error is shown first.
    m_fx.dm->setSettingsDialogRunner([&] {
        ++m_fx.settingsDialogs;
        messagesBeforeDialog = messages.count();
    });
    QVERIFY(m_fx.dm->DataModuleCreate());

    // One conversion message naming the file, then the settings dialog; nothing waits.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messagesBeforeDialog, 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    const QString text = messages.last().message.text;
    QVERIFY2(text.contains(QStringLiteral("不是有效的整数值。")), qPrintable(text));
    // The message names the settings file by its native path.
    QVERIFY2(text.contains(QDir::toNativeSeparators(m_fx.folder.filePath(QString(kClientSettingsFile)))),
             qPrintable(text));
    // In the port case, the message begins with the bad value in quotes.
    if (kind == QStringLiteral("port not a number"))
        QVERIFY(text.startsWith(QStringLiteral("“21x88”不是有效的整数值。")));
    QVERIFY(!text.contains(QStringLiteral("数据库没有连接。")));
    QCOMPARE(m_fx.settingsDialogs, 1);
    QVERIFY(!Session::instance().ConnectTestPassed);
    // After a damaged file no connection is tried: the client is neither connecting nor connected,
    // and the program does not end.
    QVERIFY(!m_fx.dm->CSKClient->isConnecting());
    QVERIFY(!m_fx.dm->CSKClient->isConnected());
    QVERIFY(m_fx.endings.isEmpty());
}

void TestClientSession::silentServerOpensSettings()
{
    // A server that takes the connection and never echoes is as good as a host that never answers.
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    m_fx.peer->setEchoConnect(false);
    m_fx.writeSettings(QStringLiteral("127.0.0.1"), m_fx.peer->port(), QStringLiteral("0"));
    // The wait for the echo is cut to 300 ms. The timed-out text is built from the same number,
    // and start-up must return well within 5 seconds.
    m_fx.dm->setConnectWaitMs(300);
    int messagesBeforeDialog = -1;
    m_fx.dm->setSettingsDialogRunner([&] {
        ++m_fx.settingsDialogs;
        messagesBeforeDialog = messages.count();
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_fx.dm->DataModuleCreate());
    QVERIFY(clock.elapsed() < 5000);

    QCOMPARE(messages.texts(), QStringList{TDM::ConnectTimedOutText(300)});
    QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
    QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
    QVERIFY(messages.last().message.text.contains(QStringLiteral("无法连接到服务器")));
    QCOMPARE(m_fx.settingsDialogs, 1);
    QCOMPARE(messagesBeforeDialog, 1);
    QVERIFY(!Session::instance().ServerConnected);
    QVERIFY(!Session::instance().ConnectTestPassed);
    QVERIFY(!m_fx.dm->CSKClient->isConnected());
    QVERIFY(m_fx.connects.isEmpty());
    QVERIFY(m_fx.endings.isEmpty());
}

void TestClientSession::connectFailureOpensSettingsOnce_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused") << "127.0.0.1"
                             << "连接服务器电脑失败！请确定服务器端程序是否启动\n\n或网络是否畅通？";
    // A failed look-up keeps the saved settings and lets the operator correct them.
    QTest::newRow("name lookup") << "no-such-host.invalid"
                                 << "查找失败！";
}

void TestClientSession::connectFailureOpensSettingsOnce()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // The port was taken by listening and then freed, so nothing listens on it and the connect is
    // refused.
    const int closedPort = m_fx.peer->port();
    m_fx.peer->stopListening();
    m_fx.writeSettings(host, closedPort, QStringLiteral("0"));
    // The settings file's bytes before start-up, compared afterwards to show that a failed connect
    // rewrites nothing.
    const QByteArray before = [&] {
        QFile file(m_fx.folder.filePath(QString(kClientSettingsFile)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QVERIFY(m_fx.dm->DataModuleCreate());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
    QCOMPARE(messages.last().message.text, text);
    QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
    QCOMPARE(m_fx.settingsDialogs, 1);
    QFile file(m_fx.folder.filePath(QString(kClientSettingsFile)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    // While the dialog is open its own failed test does not open another one.
    m_fx.dm->setSettingsDialogOpen(true);
    // The same failing connect, waited on directly, adds exactly one more message.
    m_fx.dm->CSKClient->open(host, closedPort);
    m_fx.dm->WaitForServer();
    QCOMPARE(messages.count(), 2);
    QCOMPARE(m_fx.settingsDialogs, 1);
}

void TestClientSession::serverMessageShown()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    // Two lines are sent to the client in one message.
    m_fx.peer->send(
        SessionProtocol::MessageToClient({QStringLiteral("今天下午五点停电"), QStringLiteral("请保存")}));
    QVERIFY(TestPeer::waitUntil([&] { return !messages.isEmpty(); }));
    const MessageText &shown = messages.last().message;
    QCOMPARE(shown.caption, QStringLiteral("提示"));
    QCOMPARE(shown.icon, MessageIcon::Information);
    // The shown text is a header holding the local time to the second, then a blank line, then the
    // sent lines joined by CR LF. The pattern is anchored at both ends, so nothing extra may
    // appear.
    static const QRegularExpression header(QStringLiteral(
        "^服务器消息 \\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\]:\r\n\r\n今天下午五点停电\r\n请保存$"));
    QVERIFY2(header.match(shown.text).hasMatch(), qPrintable(shown.text));
}

void TestClientSession::disconnectEndsSession()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    TfrmMain main;
    Session::instance().LoggedIn = true; // creation resets it; the login sets it again
    main.show();
    // After show, one log row has an empty out_time.
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time=''")).toInt(), 1);

    // On the disconnect order the program ends: the main window hides, the forced-exit flag is
    // set, and the text the peer has received must begin with Close.
    m_fx.peer->send(SessionProtocol::DisconnectText());
    QVERIFY(TestPeer::waitUntil([&] { return !m_fx.endings.isEmpty(); }));
    QVERIFY(!main.isVisible());
    QVERIFY(Session::instance().ServerForcedExit);
    // No exit question: only the notice.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("服务器端已经中止您的使用！程序将退出！")});
    QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
    QVERIFY(TestPeer::waitUntil(
        [&] { return m_fx.peer->received().join(QString()).startsWith(QStringLiteral("Close")); }));
    // Ending closes the database; once it is reopened, the session's log row has an out_time
    // filled in.
    QVERIFY(!Db::isOpen());
    m_fx.reopenDatabase();
    QCOMPARE(QueryValue(QStringLiteral("select count(*) from rizhi where out_time<>''")).toInt(), 1);
}

// A box the hub's message opened is open while the hub orders the end: the order is acted on
// then, not only after the operator closed the box.
void TestClientSession::disconnectHeardWhileAMessageShows()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    bool endedWhileShowing = false;
    // Runs while the recorder shows each message. The guard acts only on the server's text
    // containing 停电, so the disconnect notice does not set it off again.
    messages.setOnMessage([&](const RecordedMessage &shown) {
        if (!shown.message.text.contains(QStringLiteral("停电")))
            return;
        m_fx.peer->send(SessionProtocol::DisconnectText());
        // Waiting inside the callback means the ending has to arrive before the first box returns.
        endedWhileShowing = TestPeer::waitUntil([&] { return !m_fx.endings.isEmpty(); });
    });
    m_fx.peer->send(SessionProtocol::MessageToClient({QStringLiteral("今天下午五点停电")}));
    // Two messages: the server's text first, then the disconnect notice.
    QVERIFY(TestPeer::waitUntil([&] { return messages.count() >= 2; }));
    QVERIFY(endedWhileShowing);
    QVERIFY(Session::instance().ServerForcedExit);
    QCOMPARE(messages.last().message.text, QStringLiteral("服务器端已经中止您的使用！程序将退出！"));
}

QTEST_MAIN(TestClientSession)
#include "tst_clientsession.moc"
