// The session list: handshake echo, cstate rows, "Close", messages and disconnection, and
// what a hostile or broken peer can and cannot do to it.
#include "conflictsweep.h"
#include "db.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "sessionprotocol.h"
#include "sessionserver.h"
#include "testdatabase.h"
#include "testpeer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

using namespace lumora;
using namespace Qt::StringLiterals;
using lumora::test::TestPeer;

namespace {

// A workstation as the server sees it: one connection that sends protocol texts.
class Workstation {
public:
    // from: the local address, any of 127.0.0.0/8, so that tests can stand for many machines.
    explicit Workstation(quint16 port, const QString &from = QStringLiteral("127.0.0.1"))
    {
        socket.bind(QHostAddress(from), 0);
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        socket.waitForConnected(5000);
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received << SessionProtocol::Decode(socket.readAll()); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] {
            if (socket.bytesAvailable() > 0)
                received << SessionProtocol::Decode(socket.readAll());
            receivedBeforeClose = received;
            closedByServer = true;
        });
    }
    // The lambdas above use members that go before the socket does.
    ~Workstation() { socket.disconnect(); }
    void send(const QString &text) { sendRaw(SessionProtocol::Encode(text)); }
    void sendRaw(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    QString port() const { return QString::number(socket.localPort()); }
    bool waitFor(const QString &text)
    {
        return TestPeer::waitUntil([&] { return received.contains(text); });
    }

    QTcpSocket socket;
    QStringList received;
    QStringList receivedBeforeClose;
    bool closedByServer = false;
};

// Holds back the queued calls to an object (the flush a text schedules) until released.
class HeldCalls : public QObject {
public:
    explicit HeldCalls(QObject *target) : m_target(target) { target->installEventFilter(this); }
    ~HeldCalls() override { release(); }
    void release()
    {
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = nullptr;
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++count;
        return true;
    }
    int count = 0;

private:
    QObject *m_target;
};

QList<SessionRow> rows()
{
    return SessionServer::Sessions();
}

// Ports change from run to run: a port is shown as the name of the workstation on it when known.
using PortNames = QHash<QString, QString>;

QString changeText(const SessionChange &change, const PortNames &names = {})
{
    return QStringLiteral("%1 %2:%3 %4 from %5")
        .arg(int(change.kind))
        .arg(change.row.ip, names.value(change.row.port, change.row.port), change.row.user,
             names.value(change.previousPort, change.previousPort));
}

// The list as stored, rows sorted.
QString listedRows(const PortNames &names)
{
    QStringList lines;
    for (const SessionRow &row : rows())
        lines << QStringLiteral("%1/%2/%3/%4").arg(row.ip, row.user, names.value(row.port, row.port), row.inTime);
    lines.sort();
    return lines.join(u'\n');
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return 0;
}

// A normal workstation from an address of its own gets its echo within a second.
bool answersWithinASecond(quint16 port, const QString &from)
{
    Workstation ws(port, from);
    const QString text = SessionProtocol::ConnectText(QStringLiteral("NORMAL"), QStringLiteral("s"),
                                                      QStringLiteral("0"));
    ws.send(text);
    return TestPeer::waitUntil([&] { return ws.received.contains(text); }, 1000);
}

} // namespace

class TestSessionServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RaiseOpenFileLimit(); // thousands of sockets on both ends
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

    void connectIsEchoedAndRepeatMovesTheRow()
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

        // The same computer again (a restart after a crash): echoed, not listed twice, and
        // the row now names the live connection, which the operator's commands reach.
        Workstation second(m_port);
        second.send(text);
        QVERIFY(second.waitFor(text));
        QVERIFY(TestPeer::waitUntil([&] { return rows().constFirst().port == second.port(); }));
        QCOMPARE(rows().size(), 1);
        QVERIFY(m_server.sendTo(QStringLiteral("127.0.0.1"), second.port(), QStringLiteral("MSG\r\nhi")));
        QVERIFY(second.waitFor(QStringLiteral("MSG\r\nhi")));

        // The dead session's "Close" finds no row; the live one's removes it.
        first.send(SessionProtocol::CloseText());
        QTest::qWait(200);
        QCOMPARE(rows().size(), 1);
        second.send(SessionProtocol::CloseText());
        QVERIFY(TestPeer::waitUntil([] { return rows().isEmpty(); }));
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

    // Many workstations logging off at once: their rows go in a few commits, not one each; a
    // connection that ends without "Close" takes its row along as well.
    void closesAreBatched()
    {
        constexpr int kCount = 200;
        std::vector<std::unique_ptr<Workstation>> stations;
        for (int i = 0; i < kCount; ++i) {
            stations.push_back(std::make_unique<Workstation>(m_port, QStringLiteral("127.0.6.%1").arg(i / 8 + 1)));
            stations.back()->send(SessionProtocol::ConnectText(QStringLiteral("WS-%1").arg(i), QStringLiteral("s"),
                                                               QStringLiteral("0")));
        }
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == kCount; }, 20000));
        const auto commits = [] {
            return QueryValue(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                             "WHERE VARIABLE_NAME='COM_COMMIT'"))
                .toInt();
        };
        const int before = commits();
        for (int i = 0; i < kCount - 10; ++i)
            stations[i]->send(SessionProtocol::CloseText());
        for (int i = kCount - 10; i < kCount; ++i)
            stations[i]->socket.abort(); // gone without a word
        QVERIFY(TestPeer::waitUntil([] { return rows().isEmpty(); }, 20000));
        const int used = commits() - before;
        QVERIFY2(used <= kCount / 10, qPrintable(QStringLiteral("%1 commits").arg(used)));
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
        QCOMPARE(SessionServer::RegisterConnect(QStringLiteral("10.0.0.1"), name, QStringLiteral("5000"))
                     .constLast()
                     .kind,
                 SessionChange::Added);
        const SessionChange again =
            SessionServer::RegisterConnect(QStringLiteral("10.0.0.1"), name, QStringLiteral("5001")).constLast();
        QCOMPARE(again.kind, SessionChange::Moved);
        QCOMPARE(again.previousPort, QStringLiteral("5000"));
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().constFirst().user, name);
        QCOMPARE(rows().constFirst().port, QStringLiteral("5001"));

        // The same name over the wire arrives intact.
        Workstation ws(m_port);
        const QString wired = QStringLiteral("李𪚥'\\\"");
        ws.send(SessionProtocol::ConnectText(wired, QStringLiteral("srv"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 2; }));
        QCOMPARE(rows().constLast().user, wired);
    }

    // Texts handled together, in their order: the same workstation twice in one batch moves its
    // own new row; a second "Connect" on a connection replaces that connection's row; a
    // connection taking over a listed name gives up its own row.
    void connectsRegisteredTogether()
    {
        SessionServer::RegisterConnect(QStringLiteral("10.0.0.3"), QStringLiteral("OLD"), QStringLiteral("100"));
        QList<SessionChange> done;
        const TransactionResult result = RunInTransaction([&] {
            done = SessionServer::RegisterConnects({{QStringLiteral("10.0.0.1"), QStringLiteral("A"), QStringLiteral("1")},
                                                    {QStringLiteral("10.0.0.2"), QStringLiteral("B"), QStringLiteral("2")},
                                                    {QStringLiteral("10.0.0.3"), QStringLiteral("OLD"), QStringLiteral("3")},
                                                    {QStringLiteral("10.0.0.1"), QStringLiteral("A"), QStringLiteral("4")},
                                                    {QStringLiteral("10.0.0.2"), QStringLiteral("B2"), QStringLiteral("2")},
                                                    {QStringLiteral("10.0.0.3"), QStringLiteral("NEW"), QStringLiteral("7")},
                                                    {QStringLiteral("10.0.0.3"), QStringLiteral("old"), QStringLiteral("7")}});
        });
        QVERIFY(result.ok());
        QStringList changes;
        for (const SessionChange &change : std::as_const(done))
            changes << changeText(change);
        QCOMPARE(changes, (QStringList{QStringLiteral("0 10.0.0.1:1 A from "), QStringLiteral("0 10.0.0.2:2 B from "),
                                       QStringLiteral("1 10.0.0.3:3 OLD from 100"),
                                       QStringLiteral("1 10.0.0.1:4 A from 1"), QStringLiteral("1 10.0.0.2:2 B2 from 2"),
                                       QStringLiteral("0 10.0.0.3:7 NEW from "), QStringLiteral("2 10.0.0.3:7  from "),
                                       QStringLiteral("1 10.0.0.3:7 old from 3")}));
        QStringList listed;
        for (const SessionRow &row : rows())
            listed << row.user + u'=' + row.port;
        listed.sort();
        QCOMPARE(listed, (QStringList{QStringLiteral("A=4"), QStringLiteral("B2=2"), QStringLiteral("old=7")}));
    }

    void messageFromWorkstationIsReported()
    {
        QSignalSpy spy(&m_server, &SessionServer::messageReceived);
        Workstation ws(m_port);
        ws.send(SessionProtocol::MessageToServer(QStringLiteral("WS-7"), QStringLiteral("打印机没纸了")));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.constFirst().constFirst().toString(),
                 QStringLiteral("来自：WS-7\r\n内容：\r\n打印机没纸了"));
        QCOMPARE(spy.constFirst().constLast().toString(), QStringLiteral("127.0.0.1:") + ws.port());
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

    // A disconnect the database refuses tells nobody: the workstation stays connected and listed.
    void refusedDisconnectTellsNobody_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("all") << true;
        QTest::newRow("current") << false;
    }
    void refusedDisconnectTellsNobody()
    {
        QFETCH(bool, all);
        Workstation ws(m_port);
        ws.send(SessionProtocol::ConnectText(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("0")));
        QVERIFY(TestPeer::waitUntil([&] { return rows().size() == 1 && ws.received.size() == 1; }));
        {
            test::FailingTrigger refuse(QStringLiteral("cstate"), test::RefusedWrite::Delete);
            if (all)
                QVERIFY(!m_server.DisConnectAll().isEmpty());
            else
                QVERIFY_THROWS_EXCEPTION(DbError, m_server.DisConnectCurrent(QStringLiteral("127.0.0.1"), ws.port()));
        }
        // Time for a "Disconnect" to arrive, were one sent.
        TestPeer::waitUntil([&] { return ws.closedByServer || ws.received.size() > 1; }, 500);
        QVERIFY(!ws.received.contains(SessionProtocol::DisconnectText()));
        QVERIFY(!ws.closedByServer);
        QVERIFY(m_server.findConnection(QStringLiteral("127.0.0.1"), ws.port()));
        QCOMPARE(rows().size(), 1);
    }

    // The list's rows written by a flush that joined a running work and failed with it are not
    // lost, and nothing is thrown back into the event loop that ran the flush.
    void flushInsideAFailingWorkKeepsItsRows()
    {
        // The flush the "Connect" schedules is held back, so that its row is still pending.
        HeldCalls held(&m_server);
        Workstation ws(m_port);
        const QString text = SessionProtocol::ConnectText(QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("0"));
        ws.send(text);
        QVERIFY(ws.waitFor(text));
        QVERIFY(held.count > 0);
        held.release();
        QVERIFY(rows().isEmpty());

        QSignalSpy changed(&m_server, &SessionServer::sessionsChanged);
        bool returned = false;
        {
            test::FailingTrigger refuse(QStringLiteral("cstate"), test::RefusedWrite::Insert);
            const TransactionResult outer = RunInTransaction([&] {
                m_server.flushPending();
                returned = true;
            });
            QVERIFY(!outer.ok());
        }
        QVERIFY(returned);
        QCOMPARE(changed.count(), 0);
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 1; }));
        QCOMPARE(rows().constFirst().user, QStringLiteral("A"));
        QCOMPARE(changed.count(), 1);
    }

    // Disconnecting everyone run again after a conflict: the list is emptied once, and exactly the
    // workstations it listed are told, once the emptying is committed; one whose "Connect" was
    // still to be written is listed first and told as well.
    void disconnectAllRunAgain()
    {
        std::vector<std::unique_ptr<Workstation>> stations;
        PortNames names;
        QStringList signalled;
        QObject context;
        connect(&m_server, &SessionServer::sessionsReset, &context, [&] { signalled << QStringLiteral("reset"); });
        connect(&m_server, &SessionServer::sessionsChanged, &context, [&](const QList<SessionChange> &changes) {
            for (const SessionChange &change : changes)
                signalled << changeText(change, names);
        });
        const test::SaveUnderConflicts disconnecting{
            [&] {
                dropStations(stations);
                Execute(QStringLiteral("DELETE FROM cstate")); // the only table the save writes
                names.clear();
                const auto logOn = [&](const QString &name) {
                    auto &ws = *stations.emplace_back(std::make_unique<Workstation>(m_port));
                    names.insert(ws.port(), name);
                    const QString text = SessionProtocol::ConnectText(name, QStringLiteral("s"), QStringLiteral("0"));
                    ws.send(text);
                    return ws.waitFor(text);
                };
                for (const QString &name : {u"A"_s, u"B"_s, u"C"_s})
                    QVERIFY(logOn(name));
                QVERIFY(TestPeer::waitUntil([] { return rows().size() == 3; }));
                // C is no longer listed, and a listed row has no connection.
                Execute(QStringLiteral("DELETE FROM cstate WHERE Client_User='C'"));
                Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES "
                                       "('10.1.1.1', 'gone', '40000')"));
                // The row of the last to log on is still to be written; one more never says a word.
                {
                    const HeldCalls held(&m_server);
                    QVERIFY(logOn(u"late"_s));
                }
                stations.emplace_back(std::make_unique<Workstation>(m_port));
                signalled.clear();
            },
            [&] {
                QStringList told{m_server.DisConnectAll()};
                TestPeer::waitUntil([&] {
                    return stations[0]->closedByServer && stations[1]->closedByServer && stations[3]->closedByServer;
                }, 2000);
                QTest::qWait(50); // for a text to the others, were one sent
                for (const auto &ws : stations) // in the order of their names
                    told << QStringLiteral("%1%2").arg(ws->received.join(u'|'),
                                                       ws->closedByServer ? QStringLiteral(", closed") : QString());
                return (told + signalled).join(u'\n');
            },
            [&] { return listedRows(names); }};
        QElapsedTimer clock;
        clock.start();
        LUMORA_SWEEP_CONFLICTS(disconnecting);
        qInfo("disconnect-all swept in %lld ms", clock.elapsed());
        dropStations(stations);
    }

    // The list's changes written together, run again after a conflict: the rows, the changes
    // signalled and a refused workstation's error are those of one clean run.
    void flushRunAgain_data()
    {
        QTest::addColumn<QString>("refused"); // a name whose row the database refuses
        QTest::newRow("all written") << QString();
        QTest::newRow("one refused") << QStringLiteral("E");
    }
    void flushRunAgain()
    {
        QFETCH(QString, refused);
        const test::FixedClock now(QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
        std::vector<std::unique_ptr<Workstation>> stations;
        PortNames names;
        std::optional<HeldCalls> held;
        std::optional<test::FailingTrigger> refusal;
        QStringList signalled;
        QObject context;
        connect(&m_server, &SessionServer::sessionsChanged, &context, [&](const QList<SessionChange> &changes) {
            for (const SessionChange &change : changes)
                signalled << changeText(change, names);
        });
        connect(&m_server, &SessionServer::peerError, &context, [&](const QString &peer, const QString &text) {
            signalled << QStringLiteral("error %1: %2").arg(names.value(peer.section(u':', -1), peer), text);
        });
        const auto station = [&](const QString &name) -> Workstation & {
            auto &ws = *stations.emplace_back(std::make_unique<Workstation>(m_port));
            names.insert(ws.port(), name);
            return ws;
        };
        const auto logOn = [](Workstation &ws, const QString &name) {
            const QString text = SessionProtocol::ConnectText(name, QStringLiteral("s"), QStringLiteral("0"));
            ws.send(text);
            return ws.waitFor(text);
        };
        // "Close" has no answer: time for the server to read it.
        const auto logOff = [](Workstation &ws) {
            ws.send(SessionProtocol::CloseText());
            QTest::qWait(50);
        };
        const test::SaveUnderConflicts flushing{
            [&] {
                held.reset();
                refusal.reset();
                dropStations(stations);
                Execute(QStringLiteral("DELETE FROM cstate")); // the only table the save writes
                names.clear();
                Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port, Client_InTime) "
                                       "VALUES ('127.0.0.1', 'OLD', '1', '2024-02-01 08:00:00')"));
                Workstation &a = station(QStringLiteral("A"));
                Workstation &b = station(QStringLiteral("B"));
                Workstation &c = station(QStringLiteral("C"));
                for (auto [ws, name] : {std::pair{&a, "A"}, {&b, "B"}, {&c, "C"}})
                    QVERIFY(logOn(*ws, QString::fromLatin1(name)));
                QVERIFY(TestPeer::waitUntil([] { return rows().size() == 4; }));
                if (!refused.isEmpty())
                    refusal.emplace(QStringLiteral("cstate"), test::RefusedWrite::Insert,
                                    QStringLiteral("NEW.Client_User = '%1'").arg(refused));

                // Then the texts of one moment, their flush held back.
                held.emplace(&m_server);
                logOff(a);
                b.socket.abort(); // gone without a word
                QVERIFY(TestPeer::waitUntil([&] { return m_server.connectionCount() == 2; }));
                QVERIFY(logOn(c, QStringLiteral("C2")));
                QVERIFY(logOn(station(QStringLiteral("D")), QStringLiteral("OLD")));
                QVERIFY(logOn(station(QStringLiteral("E")), QStringLiteral("E")));
                Workstation &f = station(QStringLiteral("F"));
                QVERIFY(logOn(f, QStringLiteral("F")));
                logOff(f);
                QVERIFY(held->count > 0);
                QCOMPARE(rows().size(), 4);
                signalled.clear();
            },
            [&] {
                held.reset();
                m_server.flushPending();
                return signalled.join(u'\n');
            },
            [&] { return listedRows(names); }};
        QElapsedTimer clock;
        clock.start();
        LUMORA_SWEEP_CONFLICTS(flushing);
        qInfo("flush swept in %lld ms", clock.elapsed());
        refusal.reset();
        dropStations(stations);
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

    // A "Connect" cut by the network is joined; one without names lists an empty name; a name
    // longer than the column is cut to it. Each gets exactly one echo of what was sent.
    void awkwardConnectTexts_data()
    {
        QTest::addColumn<QByteArrayList>("chunks"); // sent 100 ms apart
        QTest::addColumn<QString>("echo");
        QTest::addColumn<QString>("user");
        const auto connectOf = [](const QString &name) {
            return SessionProtocol::ConnectText(name, QStringLiteral("srv"), QStringLiteral("0"));
        };
        const QByteArray split = SessionProtocol::Encode(connectOf(QStringLiteral("WS-SPLIT")));
        QTest::newRow("split after the name") << QByteArrayList{split.left(24), split.mid(24)}
                                              << connectOf(QStringLiteral("WS-SPLIT")) << QStringLiteral("WS-SPLIT");
        QTest::newRow("split inside the word") << QByteArrayList{split.left(4), split.mid(4)}
                                               << connectOf(QStringLiteral("WS-SPLIT")) << QStringLiteral("WS-SPLIT");
        QTest::newRow("split before the stage") << QByteArrayList{split.left(split.size() - 1), split.right(1)}
                                                << connectOf(QStringLiteral("WS-SPLIT")) << QStringLiteral("WS-SPLIT");
        const QByteArray chinese = SessionProtocol::Encode(connectOf(QStringLiteral("财务室")));
        const qsizetype inChar = chinese.indexOf('=') + 2; // inside the first two-byte character
        QTest::newRow("split inside a character") << QByteArrayList{chinese.left(inChar), chinese.mid(inChar)}
                                                  << connectOf(QStringLiteral("财务室")) << QStringLiteral("财务室");
        QTest::newRow("no name markers") << QByteArrayList{"ConnectStage=0"} << QStringLiteral("ConnectStage=0")
                                         << QString();
        QTest::newRow("bare") << QByteArrayList{"Connect"} << QStringLiteral("Connect") << QString();
        QTest::newRow("empty name") << QByteArrayList{SessionProtocol::Encode(connectOf(QString()))}
                                    << connectOf(QString()) << QString();
        const QString longName(300, u'N');
        QTest::newRow("300 characters") << QByteArrayList{SessionProtocol::Encode(connectOf(longName))}
                                        << connectOf(longName) << QString(255, u'N');
        QString rare;
        for (int i = 0; i < 300; ++i)
            rare += QStringLiteral("𠀀");
        QTest::newRow("300 rare characters") << QByteArrayList{SessionProtocol::Encode(connectOf(rare))}
                                             << connectOf(rare) << rare.left(510);
    }
    void awkwardConnectTexts()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, echo);
        QFETCH(QString, user);
        QSignalSpy errors(&m_server, &SessionServer::peerError);
        Workstation ws(m_port);
        for (const QByteArray &chunk : chunks) {
            ws.sendRaw(chunk);
            QTest::qWait(100);
        }
        QVERIFY(ws.waitFor(echo));
        QVERIFY(TestPeer::waitUntil([] { return rows().size() == 1; }));
        QCOMPARE(rows().constFirst().user, user);
        QCOMPARE(rows().constFirst().port, ws.port());
        QTest::qWait(600);
        QCOMPARE(ws.received, QStringList{echo});
        QCOMPARE(errors.count(), 0);
    }

    // A peer sending one endless line is cut off; memory stays bounded and the others are served.
    void floodIsCutOff()
    {
        QSignalSpy refused(&m_server, &SessionServer::peerRefused);
        const qint64 before = residentBytes();
        Workstation flood(m_port, QStringLiteral("127.0.3.1"));
        const QByteArray chunk(1 << 20, 'x');
        qint64 sent = 0;
        QDeadlineTimer deadline(30000);
        while (sent < 100LL * 1024 * 1024 && !flood.closedByServer && !deadline.hasExpired()) {
            if (flood.socket.bytesToWrite() < 2 * chunk.size()) {
                flood.socket.write(chunk);
                sent += chunk.size();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QVERIFY(TestPeer::waitUntil([&] { return flood.closedByServer; }));
        QCOMPARE(refused.count(), 1);
        QVERIFY2(residentBytes() - before < 200LL * 1024 * 1024, qPrintable(QString::number(residentBytes() - before)));
        QCOMPARE(m_server.connectionCount(), 0);
        QVERIFY(answersWithinASecond(m_port, QStringLiteral("127.0.3.2")));
    }

    // Connections beyond the limits are closed at once; those that never announce themselves
    // are closed after the time-out; then a normal workstation is served at once.
    void idleAndSurplusConnectionsAreClosed()
    {
        SessionServer server;
        SessionLimits limits;
        limits.connectTimeoutMs = 3000;
        server.setLimits(limits);
        QString error;
        QVERIFY2(server.listen(QStringLiteral("0"), &error), qPrintable(error));
        const qint64 before = residentBytes();

        // Ten from one address: eight stay.
        std::vector<std::unique_ptr<Workstation>> same;
        for (int i = 0; i < 10; ++i)
            same.push_back(std::make_unique<Workstation>(server.serverPort(), QStringLiteral("127.0.4.1")));
        QVERIFY(TestPeer::waitUntil([&] {
            int closed = 0;
            for (const auto &ws : same)
                closed += ws->closedByServer ? 1 : 0;
            return closed == 2;
        }));
        QCOMPARE(server.connectionCount(), 8);
        same.clear();
        QVERIFY(TestPeer::waitUntil([&] { return server.connectionCount() == 0; }));

        // Two thousand idle ones from 250 addresses: at most the overall limit is held.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 2000; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->bind(QHostAddress(QStringLiteral("127.1.%1.%2").arg(i / 8 / 200).arg(i / 8 % 200 + 1)), 0);
            socket->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
            idle.push_back(std::move(socket));
        }
        QVERIFY(TestPeer::waitUntil([&] { return server.connectionCount() == limits.overall; }, 20000));
        QTest::qWait(200);
        QCOMPARE(server.connectionCount(), limits.overall);
        QVERIFY(TestPeer::waitUntil([&] { return server.connectionCount() == 0; }, 10000));
        QVERIFY(answersWithinASecond(server.serverPort(), QStringLiteral("127.0.4.2")));
        QVERIFY2(residentBytes() - before < 200LL * 1024 * 1024, qPrintable(QString::number(residentBytes() - before)));
    }

    // Garbage from many sockets is ignored without a database error (so without a box).
    void malformedTextsAreIgnoredQuietly()
    {
        QSignalSpy errors(&m_server, &SessionServer::peerError);
        const QByteArrayList texts{"\xff\xfe\x00garbage", "Clos", "Close", "ConnectClient_Name=",
                                   "Connect;Server_Name=x;Stage=", "ConnectClient_Name=" + QByteArray(300, 'z'),
                                   QByteArray(1000, '\0'), "ConnectClient_Name=A;Server_Name=B;Stage=zz",
                                   "\r\n\r\n", "Disconnect"};
        std::vector<std::unique_ptr<Workstation>> peers;
        for (int i = 0; i < 20; ++i)
            peers.push_back(std::make_unique<Workstation>(m_port, QStringLiteral("127.0.5.%1").arg(i / 4 + 1)));
        for (int round = 0; round < 50; ++round) {
            for (int i = 0; i < 20; ++i)
                peers[i]->sendRaw(texts.at((round + i) % texts.size()));
            QCoreApplication::processEvents();
        }
        QTest::qWait(700); // cut "Connect" texts are answered as they stand
        QVERIFY(answersWithinASecond(m_port, QStringLiteral("127.0.5.200")));
        QCOMPARE(errors.count(), 0);
    }

    // The end of the server: every workstation, listed or not, is told before its connection
    // closes; a connection that never announced itself is only closed.
    void endTellsEveryWorkstation()
    {
        SessionServer server;
        QString error;
        QVERIFY(server.listen(QStringLiteral("0"), &error));
        Workstation listed(server.serverPort()), unlisted(server.serverPort()), silent(server.serverPort());
        for (auto [ws, name] : {std::pair{&listed, "L"}, {&unlisted, "U"}}) {
            const QString text = SessionProtocol::ConnectText(QString::fromLatin1(name), QStringLiteral("s"),
                                                              QStringLiteral("0"));
            ws->send(text);
            QVERIFY(ws->waitFor(text));
        }
        Execute(QStringLiteral("DELETE FROM cstate WHERE Client_User='U'"));
        server.endSessions(2000);
        QVERIFY(!server.isListening());
        for (Workstation *ws : {&listed, &unlisted}) {
            QVERIFY(TestPeer::waitUntil([ws] { return ws->closedByServer; }));
            QVERIFY(ws->receivedBeforeClose.contains(SessionProtocol::DisconnectText()));
        }
        QVERIFY(TestPeer::waitUntil([&] { return silent.closedByServer; }));
        QVERIFY(silent.received.isEmpty());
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
    // Closes the workstations and writes the removal of their rows, so that nothing of theirs is
    // left for a later flush.
    void dropStations(std::vector<std::unique_ptr<Workstation>> &stations)
    {
        stations.clear();
        QVERIFY(TestPeer::waitUntil([this] { return m_server.connectionCount() == 0; }));
        m_server.flushPending();
    }

    test::TestDatabase m_db;
    SessionServer m_server;
    quint16 m_port = 0;
};

QTEST_GUILESS_MAIN(TestSessionServer)
#include "tst_sessionserver.moc"
