// The session list: handshake echo, cstate rows, "Close", messages and disconnection.
#include "db.h"
#include "sessionprotocol.h"
#include "sessionserver.h"
#include "testdatabase.h"
#include "testpeer.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using namespace lumora;
using lumora::test::TestPeer;

namespace {

// A workstation as the server sees it: one connection that sends protocol texts.
class Workstation {
public:
    explicit Workstation(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        socket.waitForConnected(5000);
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received << SessionProtocol::Decode(socket.readAll()); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closedByServer = true; });
    }
    void send(const QString &text)
    {
        socket.write(SessionProtocol::Encode(text));
        socket.flush();
    }
    QString port() const { return QString::number(socket.localPort()); }
    bool waitFor(const QString &text)
    {
        return TestPeer::waitUntil([&] { return received.contains(text); });
    }

    QTcpSocket socket;
    QStringList received;
    bool closedByServer = false;
};

QList<SessionRow> rows()
{
    return SessionServer::Sessions();
}

} // namespace

class TestSessionServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        QString error;
        QVERIFY2(m_server.listen(QStringLiteral("0"), &error), qPrintable(error));
        m_port = m_server.serverPort();
    }
    void init() { LUMORA_RESET_TEST_DATABASE(m_db); }
    void cleanupTestCase()
    {
        m_server.stopListening();
        m_db.drop();
    }

    void connectIsEchoedAndListedOnce()
    {
        Workstation first(m_port);
        const QString text =
            SessionProtocol::ConnectText(QStringLiteral("WS-01"), QStringLiteral("srv"), QStringLiteral("0"));
        first.send(QStringLiteral("  ") + text + QStringLiteral("\r\n"));
        QVERIFY(first.waitFor(text)); // trimmed, otherwise unchanged
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 1; }));
        const SessionRow row = rows().constFirst();
        QCOMPARE(row.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(row.user, QStringLiteral("WS-01"));
        QCOMPARE(row.port, first.port());
        QVERIFY(!row.inTime.isEmpty());

        // The same computer again (a restart after a crash): echoed, not listed twice.
        Workstation second(m_port);
        second.send(text);
        QVERIFY(second.waitFor(text));
        QTest::qWait(200);
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().constFirst().port, first.port());

        // The second session's "Close" finds no row of its own.
        second.send(SessionProtocol::CloseText());
        QTest::qWait(200);
        QCOMPARE(rows().size(), 1);
    }

    void closeRemovesExactlyTheSendersRow()
    {
        Workstation a(m_port), b(m_port), c(m_port);
        for (auto [ws, name] : {std::pair{&a, "A"}, {&b, "B"}, {&c, "C"}}) {
            ws->send(SessionProtocol::ConnectText(QString::fromLatin1(name), QStringLiteral("srv"),
                                                  QStringLiteral("0")));
            QVERIFY(TestPeer::waitUntil([ws] { return !ws->received.isEmpty(); }));
        }
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 3; }));
        b.send(SessionProtocol::CloseText() + SessionProtocol::CloseText()); // two in one read
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        QStringList names;
        for (const SessionRow &row : rows())
            names << row.user;
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }

    void receivedNameIsStoredVerbatim_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << QStringLiteral("O'Brien-PC");
        QTest::newRow("injection") << QStringLiteral("x' OR '1'='1'; DELETE FROM cstate; -- ");
        QTest::newRow("backslash") << QStringLiteral("PC\\\\name\\'");
        QTest::newRow("chinese") << QStringLiteral("财务室电脑");
    }
    void receivedNameIsStoredVerbatim()
    {
        QFETCH(QString, name);
        Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('10.0.0.9', "
                               "'other', '1')"));
        Workstation ws(m_port);
        ws.send(SessionProtocol::ConnectText(name, QStringLiteral("srv"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        QStringList names;
        for (const SessionRow &row : rows())
            names << row.user;
        QVERIFY2(names.contains(name), qPrintable(names.join(u'|')));
    }

    // Characters outside the BMP (rare characters of names) need utf8mb4 and binding.
    void fourByteNameIsStoredVerbatim()
    {
        const QString name = QStringLiteral("张𠀀'\\\"");
        QVERIFY(SessionServer::RegisterConnect(QStringLiteral("10.0.0.1"), name, QStringLiteral("5000")));
        QVERIFY(!SessionServer::RegisterConnect(QStringLiteral("10.0.0.1"), name, QStringLiteral("5001")));
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().constFirst().user, name);
        QCOMPARE(rows().constFirst().port, QStringLiteral("5000"));

        // The same name over the wire arrives intact.
        Workstation ws(m_port);
        const QString wired = QStringLiteral("李𪚥'\\\"");
        ws.send(SessionProtocol::ConnectText(wired, QStringLiteral("srv"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        QCOMPARE(rows().constLast().user, wired);
    }

    void messageFromWorkstationIsReported()
    {
        QSignalSpy spy(&m_server, &SessionServer::messageReceived);
        Workstation ws(m_port);
        ws.send(SessionProtocol::MessageToServer(QStringLiteral("WS-7"), QStringLiteral("打印机没纸了")));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.constFirst().constFirst().toString(),
                 QStringLiteral("来自：WS-7\r\n内容：\r\n打印机没纸了"));
    }

    void messagesReachOneOrAllListedWorkstations()
    {
        Workstation a(m_port), b(m_port);
        a.send(SessionProtocol::ConnectText(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("0")));
        b.send(SessionProtocol::ConnectText(QStringLiteral("B"), QStringLiteral("s"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        // A listed row without a connection is skipped without a word.
        Execute(
            QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('127.0.0.1', "
                           "'gone', '1')"));
        const QString text = SessionProtocol::MessageToClient({QStringLiteral("第一行"), QStringLiteral("")});
        QVERIFY(m_server.sendTo(QStringLiteral("127.0.0.1"), a.port(), text));
        QVERIFY(a.waitFor(text));
        QVERIFY(!m_server.sendTo(QStringLiteral("127.0.0.1"), QStringLiteral("1"), text));
        QCOMPARE(m_server.broadcast(QStringLiteral("MSG\r\nall")), 2);
        QVERIFY(a.waitFor(QStringLiteral("MSG\r\nall")));
        QVERIFY(b.waitFor(QStringLiteral("MSG\r\nall")));
    }

    void disconnectOneLeavesTheOthers()
    {
        Workstation a(m_port), b(m_port);
        a.send(SessionProtocol::ConnectText(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("0")));
        b.send(SessionProtocol::ConnectText(QStringLiteral("B"), QStringLiteral("s"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));

        m_server.DisConnectCurrent(QStringLiteral("127.0.0.1"), a.port());
        QVERIFY(a.waitFor(SessionProtocol::DisconnectText()));
        QVERIFY(TestPeer::waitUntil([&] { return a.closedByServer; }));
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().constFirst().user, QStringLiteral("B"));
        QTest::qWait(100);
        QVERIFY(!b.closedByServer);
        QVERIFY(!b.received.contains(SessionProtocol::DisconnectText()));
        QVERIFY(m_server.findConnection(QStringLiteral("127.0.0.1"), b.port()));

        // A row whose workstation is gone is only removed.
        Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('10.1.1.1', "
                               "'gone', '40000')"));
        m_server.DisConnectCurrent(QStringLiteral("10.1.1.1"), QStringLiteral("40000"));
        QCOMPARE(rows().size(), 1);
    }

    void disconnectAllEmptiesTheList()
    {
        Workstation a(m_port), b(m_port);
        a.send(SessionProtocol::ConnectText(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("0")));
        b.send(SessionProtocol::ConnectText(QStringLiteral("B"), QStringLiteral("s"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('10.1.1.1', "
                               "'gone', '40000')"));
        QCOMPARE(m_server.DisConnectAll(), QString());
        QVERIFY(a.waitFor(SessionProtocol::DisconnectText()));
        QVERIFY(b.waitFor(SessionProtocol::DisconnectText()));
        QVERIFY(TestPeer::waitUntil([&] { return a.closedByServer && b.closedByServer; }));
        QCOMPARE(SessionServer::SessionCount(), 0);
    }

    void otherTextsAreIgnoredAndClearEmpties()
    {
        Workstation ws(m_port);
        ws.send(QStringLiteral("Hello Connect"));
        QTest::qWait(200);
        QVERIFY(ws.received.isEmpty());
        QCOMPARE(SessionServer::SessionCount(), 0);
        SessionServer::RegisterConnect(QStringLiteral("1.2.3.4"), QStringLiteral("x"), QStringLiteral("1"));
        SessionServer::ClearSessions();
        QCOMPARE(SessionServer::SessionCount(), 0);
    }

    void listenRefusesABadPort()
    {
        SessionServer other;
        QString error;
        QVERIFY(!other.listen(QStringLiteral("21x"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!other.listen(QString::number(m_port), &error)); // in use
    }

private:
    test::TestDatabase m_db;
    SessionServer m_server;
    quint16 m_port = 0;
};

QTEST_GUILESS_MAIN(TestSessionServer)
#include "tst_sessionserver.moc"
