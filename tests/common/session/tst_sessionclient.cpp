// The client's socket against a scripted server peer: announcement, echo check, orders, errors.
#include "encipheredsettings.h"
#include "session.h"
#include "sessionclient.h"
#include "testpeer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;
using lumora::test::TestPeer;

// Registers SessionSocketError with Qt's metatype system. QFETCH can then carry it in the
// errors_data rows, and QSignalSpy arguments can be turned back into it with
// value<SessionSocketError>().
Q_DECLARE_METATYPE(lumora::SessionSocketError)

class TestSessionClient : public QObject {
    Q_OBJECT
private slots:
    void init();
    void announcesFromSettingsFile_data();
    void announcesFromSettingsFile();
    void announcesTypedValuesDuringTest();
    void ownEchoGivesParams();
    void foreignEchoIgnored();
    void unreadableStage();
    void disconnectAndMessage();
    void closeOnlyWhileConnected();
    void errors_data();
    void errors();

private:
    void writeSettings(const QString &server, const QString &stage);
    QTemporaryDir m_folder;
};

// Runs before every test function. It clears the shared Session singleton and deletes the settings
// file from the shared temporary folder, so ServerConnected, ServerReplyText and files written by
// writeSettings do not carry over from one test into the next.
void TestSessionClient::init()
{
    Session::reset();
    QFile::remove(m_folder.filePath(kClientSettingsFile));
}

// Writes an enciphered client settings file into the shared folder with the given server name and
// stage and a fixed port. A failed save fails the calling test, although QVERIFY only returns from
// this helper.
void TestSessionClient::writeSettings(const QString &server, const QString &stage)
{
    EncipheredSettings settings = EncipheredSettings::client(m_folder.path() + u'/');
    settings.setValue(kSettingServer, server);
    settings.setValue(kSettingPort, QStringLiteral("21888"));
    settings.setValue(kSettingStage, stage);
    QVERIFY(settings.save());
}

void TestSessionClient::announcesFromSettingsFile_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("workstation") << "0";
    QTest::newRow("server machine") << "1";
}

void TestSessionClient::announcesFromSettingsFile()
{
    QFETCH(QString, stage);
    writeSettings(QStringLiteral("资产服务器"), stage);
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    client.setClientName(QStringLiteral("PC01"));
    QSignalSpy connected(&client, &SessionClient::connected);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(connected.wait(5000));
    const QString expected = "ConnectClient_Name=PC01;Server_Name=资产服务器;Stage=" + stage;
    QVERIFY(peer.waitForReceived(expected));
    QVERIFY(Session::instance().ServerConnected);
    QVERIFY(Session::instance().ConnectTestPassed);
    QCOMPARE(Session::instance().ServerHost, QStringLiteral("资产服务器"));
    QCOMPARE(Session::instance().StageValue, stage);
}

// With setAnnounceTypedValues(true), host and stage come from the Session singleton instead of the
// file. The file says old-host and 0, so receiving new-host and 1 proves which source the
// announcement used.
void TestSessionClient::announcesTypedValuesDuringTest()
{
    writeSettings(QStringLiteral("old-host"), QStringLiteral("0"));
    Session::instance().ServerHost = QStringLiteral("new-host");
    Session::instance().StageValue = QStringLiteral("1");
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    client.setClientName(QStringLiteral("PC01"));
    client.setAnnounceTypedValues(true);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(peer.waitForReceived(QStringLiteral("ConnectClient_Name=PC01;Server_Name=new-host;Stage=1")));
}

// The peer echoes the announcement by default; foreignEchoIgnored turns that off. The client
// therefore receives its own text and emits echoAccepted with DbParams for stage 0, whose host is
// the Session's ServerHost. mid(7) drops the leading "Connect" (7 characters), so ServerReplyText
// is the sent text without that prefix.
void TestSessionClient::ownEchoGivesParams()
{
    Session::instance().ServerHost = QStringLiteral("db-host");
    Session::instance().StageValue = QStringLiteral("0");
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy accepted(&client, &SessionClient::echoAccepted);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(accepted.wait(5000));
    const auto params = accepted.at(0).at(0).value<DbParams>();
    QCOMPARE(params.host, QStringLiteral("db-host"));
    QCOMPARE(Session::instance().ServerReplyText, client.connectTextSent().mid(7));
}

// Three replies that differ from the sent announcement are each dropped without echoAccepted,
// echoInvalid or any stored reply text: another server name, the stage raised from 0 to 1, and an
// unreadable stage. Only the exact sent text is accepted after that. Each 150 ms wait gives the
// client time to read one reply before the next arrives.
void TestSessionClient::foreignEchoIgnored()
{
    Session::instance().ServerHost = QStringLiteral("db-host");
    Session::instance().StageValue = QStringLiteral("0");
    TestPeer peer;
    QVERIFY(peer.listen());
    peer.setEchoConnect(false);
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy accepted(&client, &SessionClient::echoAccepted);
    QSignalSpy invalid(&client, &SessionClient::echoInvalid);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(peer.waitForReceived(QStringLiteral("Connect"), 5000, true));
    const QString sent = peer.received().constFirst();

    peer.send(QStringLiteral("ConnectClient_Name=x;Server_Name=attacker.example;Stage=0"));
    QTest::qWait(150);
    peer.send(QString(sent).replace(QStringLiteral("Stage=0"), QStringLiteral("Stage=1")));
    QTest::qWait(150);
    peer.send(QStringLiteral("ConnectClient_Name=x;Server_Name=y;Stage=a"));
    QTest::qWait(150);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(invalid.count(), 0);
    QVERIFY(Session::instance().ServerReplyText.isEmpty());

    peer.send(sent);
    QVERIFY(accepted.wait(5000));
    QCOMPARE(accepted.at(0).at(0).value<DbParams>().host, QStringLiteral("db-host"));
}

// The echo is the client's own announcement, so it passes the echo check. Stage "a" cannot be read
// as a number, so the client emits echoInvalid rather than echoAccepted.
void TestSessionClient::unreadableStage()
{
    Session::instance().ServerHost = QStringLiteral("db-host");
    Session::instance().StageValue = QStringLiteral("a");
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy invalid(&client, &SessionClient::echoInvalid);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(invalid.wait(5000));
}

// The client wraps a "MSG" text in a header holding the time before emitting messageReceived. The
// server text begins with a line end, so the header's own line end plus that one leave an empty
// line before the body. "Disconnect" sent on its own is taken as a disconnect order.
void TestSessionClient::disconnectAndMessage()
{
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy connected(&client, &SessionClient::connected);
    QSignalSpy ordered(&client, &SessionClient::disconnectOrdered);
    QSignalSpy message(&client, &SessionClient::messageReceived);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(connected.wait(5000));

    peer.send(QStringLiteral("MSG\r\n下午停电"));
    QVERIFY(message.wait(5000));
    const QString shown = message.at(0).at(0).toString();
    QVERIFY(shown.startsWith(QStringLiteral("服务器消息 [")));
    QVERIFY(shown.endsWith(QStringLiteral("]:\r\n\r\n下午停电")));

    peer.send(QStringLiteral("Disconnect"));
    QVERIFY(ordered.wait(5000));
}

// Calling sendClose before open emits no error. After connecting, the test first waits for the
// announcement so that "Close" arrives after it, and flush pushes the buffered write out. When the
// peer drops the connection, the client stops being connected without emitting errorOccurred, and
// ServerConnected in the Session stays set.
void TestSessionClient::closeOnlyWhileConnected()
{
    TestPeer peer;
    QVERIFY(peer.listen());
    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy errors(&client, &SessionClient::errorOccurred);
    client.sendClose(); // not connected: nothing, and no send error
    QCOMPARE(errors.count(), 0);
    QSignalSpy connected(&client, &SessionClient::connected);
    client.open(QStringLiteral("127.0.0.1"), peer.port());
    QVERIFY(connected.wait(5000));
    QVERIFY(peer.waitForReceived(QStringLiteral("Connect"), 5000, true)); // reads are not framed
    client.sendClose();
    client.flush();
    QVERIFY(peer.waitForReceived(QStringLiteral("Close")));

    // The server going away is no error by itself.
    peer.closeConnections();
    QVERIFY(TestPeer::waitUntil([&] { return !client.isConnected(); }));
    QCOMPARE(errors.count(), 0);
    QVERIFY(Session::instance().ServerConnected);
}

void TestSessionClient::errors_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<SessionSocketError>("error");
    QTest::newRow("refused") << "127.0.0.1" << SessionSocketError::Connect;
    QTest::newRow("name lookup") << "no-such-host.invalid" << SessionSocketError::Lookup;
}

void TestSessionClient::errors()
{
    QFETCH(QString, host);
    QFETCH(SessionSocketError, error);
    // A port that was free a moment ago refuses connections.
    TestPeer closed;
    QVERIFY(closed.listen());
    const quint16 port = closed.port();
    closed.stopListening();

    SessionClient client;
    client.setSettingsFolder(m_folder.path());
    QSignalSpy errors(&client, &SessionClient::errorOccurred);
    // The 10-second wait leaves time for a slow name lookup. Whichever error comes first must
    // match the row, and ServerConnected must stay cleared.
    client.open(host, port);
    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.at(0).at(0).value<SessionSocketError>(), error);
    QVERIFY(!Session::instance().ServerConnected);
}

QTEST_GUILESS_MAIN(TestSessionClient)
#include "tst_sessionclient.moc"
