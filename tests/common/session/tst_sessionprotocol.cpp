// The protocol's texts and parsing, shared by both programs.
#include "lumoraconfig.h"
#include "sessionprotocol.h"

#include <QtTest>

using namespace lumora;

// Registers both message kinds so that they can serve as typed columns in the classification data
// tables.
Q_DECLARE_METATYPE(lumora::ClientMessageKind)
Q_DECLARE_METATYPE(lumora::ServerMessageKind)

class TestSessionProtocol : public QObject {
    Q_OBJECT
private slots:
    void getStr_data();
    void getStr();
    void connectText_data();
    void connectText();
    void paramsFromEcho_data();
    void paramsFromEcho();
    void stageOneIgnoresServerName();
    void echoCheck_data();
    void echoCheck();
    void clientClassification_data();
    void clientClassification();
    void serverClassification_data();
    void serverClassification();
    void gbkOnTheWire();
    void messages();
};

// GetStr returns the text between the first begin marker and the end marker that follows it. For
// "a[1]b[2]" with "[" and "]" it gives "1". It returns an empty string when either marker is
// absent or when the end marker appears only before the begin marker. "Client_Name=" is also found
// inside "ConnectClient_Name=", which the client name row relies on.
void TestSessionProtocol::getStr_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("server name") << "Client_Name=PC01;Server_Name=SRV-9;Stage=0"
                                 << "Server_Name="
                                 << ";Stage"
                                 << "SRV-9";
    QTest::newRow("client name") << "ConnectClient_Name=财务01;Server_Name=S;Stage=1"
                                 << "Client_Name="
                                 << ";Server_Name"
                                 << "财务01";
    QTest::newRow("empty between") << "Server_Name=;Stage=0"
                                   << "Server_Name="
                                   << ";Stage"
                                   << "";
    QTest::newRow("no begin marker") << "Client_Name=PC;Stage=0"
                                     << "Server_Name="
                                     << ";Stage"
                                     << "";
    QTest::newRow("no end marker") << "Server_Name=SRV"
                                   << "Server_Name="
                                   << ";Stage"
                                   << "";
    QTest::newRow("end before begin") << ";Stage Server_Name=SRV"
                                      << "Server_Name="
                                      << ";Stage"
                                      << "";
    QTest::newRow("first occurrences") << "a[1]b[2]"
                                       << "["
                                       << "]"
                                       << "1";
}

void TestSessionProtocol::getStr()
{
    QFETCH(QString, source);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    QCOMPARE(GetStr(source, begin, end), expected);
}

// The announcement is "Connect" followed by "Client_Name=<name>;Server_Name=<host>;Stage=<stage>",
// with the stage copied as given. ClientNameOf must read the same name back from that text.
void TestSessionProtocol::connectText_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("workstation") << "0"
                                 << "ConnectClient_Name=PC01;Server_Name=服务器;Stage=0";
    QTest::newRow("server machine") << "1"
                                    << "ConnectClient_Name=PC01;Server_Name=服务器;Stage=1";
}

void TestSessionProtocol::connectText()
{
    QFETCH(QString, stage);
    QFETCH(QString, expected);
    const QString text =
        SessionProtocol::ConnectText(QStringLiteral("PC01"), QStringLiteral("服务器"), stage);
    QCOMPARE(text, expected);
    QCOMPARE(SessionProtocol::ClientNameOf(text), QStringLiteral("PC01"));
}

void TestSessionProtocol::paramsFromEcho_data()
{
    const LumoraConfig &config = LumoraConfig::instance();
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("1: this machine") << "1" << true << "127.0.0.1" << config.remoteAccount
                                      << config.remotePassword;
    QTest::newRow("0: server host") << "0" << true << "db-host" << config.remoteAccount
                                    << config.remotePassword;
    QTest::newRow("blanks around 1") << " 1 " << true << "127.0.0.1" << config.remoteAccount
                                      << config.remotePassword;
    QTest::newRow("not a number") << "a" << false << ""
                                  << ""
                                  << "";
}

// The echo passes through ReplyText before parsing, as the client does. For an invalid stage, the
// error text must quote the stage it failed on. Every valid result uses the configured remote
// account and password, the database lumora30 and port 3309.
void TestSessionProtocol::paramsFromEcho()
{
    QFETCH(QString, stage);
    QFETCH(bool, valid);
    const QString echo = "ConnectClient_Name=PC01;Server_Name=db-host;Stage=" + stage;
    const QString reply = SessionProtocol::ReplyText(echo);
    const EchoResult result = SessionProtocol::ParamsFromReply(reply);
    QCOMPARE(result.params.has_value(), valid);
    if (!valid) {
        QVERIFY(result.error.contains(stage));
        return;
    }
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QCOMPARE(result.params->host, host);
    QCOMPARE(result.params->user, user);
    QCOMPARE(result.params->password, password);
    QCOMPARE(result.params->database, QStringLiteral("lumora30"));
    QCOMPARE(result.params->port, 3309);
}

void TestSessionProtocol::stageOneIgnoresServerName()
{
    const EchoResult result = SessionProtocol::ParamsFromReply(
        QStringLiteral("Client_Name=PC;Server_Name=elsewhere.example;Stage=1"));
    QVERIFY(result.params);
    QCOMPARE(result.params->host, QStringLiteral("127.0.0.1"));
    QCOMPARE(result.params->user, LumoraConfig::instance().remoteAccount);
}

// IsEchoOf ignores surrounding blanks and a trailing line end, but any change to host or stage
// rejects the echo. An empty sent text matches nothing, so replies that come before the
// announcement are refused.
void TestSessionProtocol::echoCheck_data()
{
    const QString sent = QStringLiteral("ConnectClient_Name=PC01;Server_Name=srv;Stage=0");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("own text") << sent << sent << true;
    QTest::newRow("own text, blanks and line end") << " " + sent + "\r\n" << sent << true;
    QTest::newRow("other host") << "ConnectClient_Name=PC01;Server_Name=evil;Stage=0" << sent << false;
    QTest::newRow("stage raised") << "ConnectClient_Name=PC01;Server_Name=srv;Stage=1" << sent << false;
    QTest::newRow("nothing sent yet") << sent << "" << false;
}

void TestSessionProtocol::echoCheck()
{
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(bool, accepted);
    QCOMPARE(SessionProtocol::IsEchoOf(received, sent), accepted);
}

// Client-side classification is strict. "Disconnect" counts only as the whole text, so a trailing
// line end or a MSG joined onto it in one read gives Ignored. An echo must start with "Connect",
// so a leading blank makes it Ignored. Empty or unknown text is also Ignored.
void TestSessionProtocol::clientClassification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ClientMessageKind>("kind");
    QTest::newRow("echo") << "ConnectClient_Name=a" << ClientMessageKind::Echo;
    QTest::newRow("disconnect") << "Disconnect" << ClientMessageKind::Disconnect;
    QTest::newRow("disconnect with line end") << "Disconnect\r\n" << ClientMessageKind::Ignored;
    QTest::newRow("disconnect merged") << "DisconnectMSG\r\nx" << ClientMessageKind::Ignored;
    QTest::newRow("message") << "MSG\r\nhello" << ClientMessageKind::Message;
    QTest::newRow("blank before echo") << " Connect" << ClientMessageKind::Ignored;
    QTest::newRow("other") << "xyz" << ClientMessageKind::Ignored;
    QTest::newRow("empty") << "" << ClientMessageKind::Ignored;
}

void TestSessionProtocol::clientClassification()
{
    QFETCH(QString, text);
    QFETCH(ClientMessageKind, kind);
    QCOMPARE(SessionProtocol::ClassifyForClient(text), kind);
}

// Server-side classification is looser. A Connect is recognised with blanks and a line end around
// it, and "CloseClose" from one read still counts as a Close. A client's "MSG" text is a Message,
// while "Disconnect" is meant for clients only and is Ignored here.
void TestSessionProtocol::serverClassification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ServerMessageKind>("kind");
    QTest::newRow("connect") << " ConnectClient_Name=a\r\n" << ServerMessageKind::Connect;
    QTest::newRow("close") << "Close" << ServerMessageKind::Close;
    QTest::newRow("close twice in one read") << "CloseClose" << ServerMessageKind::Close;
    QTest::newRow("message") << "MSG来自：PC\r\n内容：\r\nhi" << ServerMessageKind::Message;
    QTest::newRow("other") << "Disconnect" << ServerMessageKind::Ignored;
}

void TestSessionProtocol::serverClassification()
{
    QFETCH(QString, text);
    QFETCH(ServerMessageKind, kind);
    QCOMPARE(SessionProtocol::ClassifyForServer(text), kind);
}

// Encode must give exactly the expected bytes for a fixed name. Decode(Encode(x)) must return x
// unchanged for message text with full-width punctuation and CRLF line ends.
void TestSessionProtocol::gbkOnTheWire()
{
    QCOMPARE(SessionProtocol::Encode(QStringLiteral("服务器")), QByteArray("\xB7\xFE\xCE\xF1\xC6\xF7"));
    const QString text = QStringLiteral("MSG来自：财务室\r\n内容：\r\n请在五点前退出");
    QCOMPARE(SessionProtocol::Decode(SessionProtocol::Encode(text)), text);
    // A rare character of a name that GBK lacks still survives the trip.
    const QString rare = QStringLiteral("张𠀀");
    QCOMPARE(SessionProtocol::Decode(SessionProtocol::Encode(rare)), rare);
}

// MessageToServer adds the sender and content labels after "MSG", and MessageToClient joins lines
// with CRLF after "MSG\r\n". ServerMessageShown puts the time in brackets as yyyy-MM-dd hh:mm:ss.
// MessageBody drops only the leading "MSG".
void TestSessionProtocol::messages()
{
    QCOMPARE(SessionProtocol::MessageToServer(QStringLiteral("PC01"), QStringLiteral("你好")),
             QStringLiteral("MSG来自：PC01\r\n内容：\r\n你好"));
    const QString toClient =
        SessionProtocol::MessageToClient({QStringLiteral("第一行"), QStringLiteral("第二行")});
    QCOMPARE(toClient, QStringLiteral("MSG\r\n第一行\r\n第二行"));
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    // The server's text begins with a line end, so an empty line follows the header.
    QCOMPARE(SessionProtocol::ServerMessageShown(toClient, at),
             QStringLiteral("服务器消息 [2026-01-02 03:04:05]:\r\n\r\n第一行\r\n第二行"));
    QCOMPARE(SessionProtocol::MessageBody(QStringLiteral("MSG来自：PC")), QStringLiteral("来自：PC"));
}

QTEST_GUILESS_MAIN(TestSessionProtocol)
#include "tst_sessionprotocol.moc"
