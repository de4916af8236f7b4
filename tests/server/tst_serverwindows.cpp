// The server's windows, offscreen: the right refusals, questions and messages, and what each
// command leaves behind. Every box and dialog is answered by the recorders.
#include "autostartentry.h"
#include "conflictsweep.h"
#include "databasebackup.h"
#include "databaserestore.h"
#include "datetext.h"
#include "db.h"
#include "dialogs.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "messagelog.h"
#include "messages.h"
#include "servercontrol.h"
#include "serverstate.h"
#include "servertexts.h"
#include "sessionlimits.h"
#include "sessionprotocol.h"
#include "stringcipher.h"
#include "testdatabase.h"
#include "testpeer.h"
#include "tfrmdatabackup.h"
#include "tfrmdataclearall.h"
#include "tfrmdatarestore.h"
#include "tfrmlocatport_set.h"
#include "tfrmserdata_set.h"
#include "tfrmservermain.h"
#include "tfrmserverrecvmsg.h"
#include "tfrmserversendmsg.h"
#include "tfrmstartbywindows.h"
#include "transactionconflicts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace lumora;
using lumora::test::TestPeer;

namespace {

// init() stores this administrator password, enciphered, before each test, so the password dialogs
// can be answered with it.
const QString kPassword = QStringLiteral("Ab9");

// Records what a dialog asks of the main window.
class FakeControl : public ServerControl {
public:
    void DisConnectAll() override { calls << QStringLiteral("disconnect"); }
    void StopListening() override { calls << QStringLiteral("stop"); }
    void EndProgram() override { calls << QStringLiteral("end"); }
    // The calls are kept in the order the dialog made them. Tests compare the whole list, for
    // example disconnect, stop, end after a successful restore.
    QStringList calls;
};

// Connects as root to the test database server on the named database. A database name that does
// not exist makes the backups and safety dumps fail.
DbParams testTarget(const QString &database)
{
    DbParams target;
    target.host = test::TestDatabase::host();
    target.port = test::TestDatabase::port();
    target.user = QStringLiteral("root");
    target.database = database;
    return target;
}

// Inserts a cstate row directly, with no connection behind it. The window then sees a listed
// workstation that nothing will disconnect, so tests delete the row themselves.
void listRow(const QString &user)
{
    Execute(QStringLiteral(
                "INSERT INTO cstate (Client_IP, Client_User, Client_Port) VALUES ('10.0.0.5', ?, '999')"),
            {user});
}

// Returns this process's resident memory in bytes, or 0 when /proc can't be read. Example: "VmRSS:
// 20480 kB" becomes "20480 kB" after mid(6) and trimming; its first word 20480 times 1024 gives
// 20971520.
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

QString connectText(const QString &name)
{
    return SessionProtocol::ConnectText(name, QStringLiteral("s"), QStringLiteral("0"));
}

// The window's server on a free port, so that a running lumorahub does not stand in the way.
quint16 listenOnFreePort(TfrmServerMain &window)
{
    // The server stops first so that listen() can bind again, and port "0" lets the system choose.
    // A return of 0 on failure lets callers catch it with QVERIFY(port).
    window.SSKServer->stopListening();
    QString error;
    return window.SSKServer->listen(QStringLiteral("0"), &error) ? window.SSKServer->serverPort() : 0;
}

} // namespace

// Widget tests of the main window and its dialogs against a real test database. Each test builds
// its own window and recorders and inspects them through last(), texts() and count(). ServerState
// is a process-wide singleton, set once for all tests.
class TestServerWindows : public QObject {
    Q_OBJECT

private slots:
    // Marks the shared server state as using a local database on the test server's port. Every
    // window built later reads this singleton.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        ServerState &state = ServerState::instance();
        state.DbIsLocal = true;
        state.DbPort = test::TestDatabase::port();
    }
    // Each test starts from a reset database, a known administrator password and an empty folder.
    // Recreating the folder removes the logs and backups that a previous test left there.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        // Only the administrator's row gets kPassword, stored enciphered. Typing kPassword into a
        // password dialog later then passes.
        Execute(QStringLiteral("UPDATE operator SET pass=? WHERE czy='系统管理员'"),
                {StringCipher::EncryptPassword(kPassword)});
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
    }
    void cleanupTestCase() { m_db.drop(); }

    void restoreMenuGuards()
    {
        TfrmServerMain window(folder());
        MessagesRecorder messages;
        DialogsRecorder dialogs;

        listRow(QStringLiteral("WS"));
        // A listed workstation stops the restore before any password dialog, so dialogs.count()
        // stays 0.
        window.RestoreClick();
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("数据恢复将断开所有与服务器连接的客户端，\r\r请先断开才能恢复数据！"));
        QCOMPARE(dialogs.count(), 0);
        Execute(QStringLiteral("DELETE FROM cstate"));

        messages.clear();
        // A blank answer ends the click without any message box. Only the password dialog's
        // caption, label and hidden echo are checked.
        dialogs.answerNext(QStringLiteral("   "));
        window.RestoreClick();
        QVERIFY(messages.isEmpty());
        QCOMPARE(dialogs.last().caption, QStringLiteral("密码验证"));
        QCOMPARE(dialogs.last().label, QStringLiteral("系统管理员密码：      "));
        QCOMPARE(dialogs.last().echoMode, QLineEdit::Password);

        dialogs.answerNext(QStringLiteral("wrong"));
        window.RestoreClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("输入的系统管理员密码错误！无权恢复数据。"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);

        dialogs.answerNext(kPassword);
        QString opened;
        // RestoreClick blocks inside the restore dialog's own event loop. This zero-delay timer
        // runs there, records which modal opened and closes it so that the click returns.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        window.RestoreClick();
        // metaObject reports the class name together with its namespace.
        QCOMPARE(opened, QStringLiteral("lumora::Tfrmdatarestore"));
    }

    void clearingAndPortMenus()
    {
        TfrmServerMain window(folder());
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        listRow(QStringLiteral("WS"));
        // Clearing asks for the password although a workstation is listed.
        dialogs.answerNext(QStringLiteral("wrong"));
        // The wrong password gets the clearing's own refusal even though a workstation is listed.
        window.ClearClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("输入的系统管理员密码错误！无权清除数据。"));
        // The port menu, by contrast, is refused while any row is listed.
        window.PortClick();
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("已经连接了客户端，暂时不能设置服务器电脑的端口！"));
        Execute(QStringLiteral("DELETE FROM cstate"));
        // With cstate empty, disconnect-all and send-message each refuse with a text of their own.
        window.DisConnectAllClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("表格内没有登陆的用户！"));
        window.SendMsgClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("没有连接有客户端，无法发送消息！"));
    }

    void closingAsksBacksUpAndDisconnects()
    {
        TfrmServerMain window(folder());
        QStringList ended;
        // The real program end is replaced by a recorder, so closing the window records the end
        // instead of ending the test process.
        window.setEndProgram([&] { ended << QStringLiteral("end"); });
        // The configured port may be taken on this machine (a running lumorahub): the
        // recorder answers that message instead of a box that nobody closes.
        MessagesRecorder messages;
        window.FormShow();
        window.SSKServer->stopListening();
        QString error;
        // The server rebinds on a free port, because the configured one may be taken on this
        // machine.
        QVERIFY2(window.SSKServer->listen(QStringLiteral("0"), &error), qPrintable(error));
        TestPeer peer;
        peer.setEchoConnect(false); // a workstation, not a server
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), window.SSKServer->serverPort()));
        const QString connect =
            SessionProtocol::ConnectText(QStringLiteral("WS-1"), QStringLiteral("s"), QStringLiteral("0"));
        peer.send(connect);
        // The peer does not echo, so receiving the connect text means the server sent it back.
        QVERIFY(peer.waitForReceived(connect));
        // SessionCount counts cstate rows; it reaches 1 once the server has handled WS-1's
        // connect.
        QVERIFY(TestPeer::waitUntil([] { return SessionServer::SessionCount() == 1; }));
        QCOMPARE(window.sessionList->rowCount(), 1);
        // A workstation whose row has gone is told as well.
        TestPeer unlisted;
        unlisted.setEchoConnect(false);
        QVERIFY(unlisted.connectTo(QStringLiteral("127.0.0.1"), window.SSKServer->serverPort()));
        const QString second =
            SessionProtocol::ConnectText(QStringLiteral("WS-2"), QStringLiteral("s"), QStringLiteral("0"));
        unlisted.send(second);
        QVERIFY(unlisted.waitForReceived(second));
        QVERIFY(TestPeer::waitUntil([&] { return window.sessionList->rowCount() == 2; }));
        // WS-2 stays connected but loses its row. The close must therefore tell open connections,
        // not only listed rows.
        Execute(QStringLiteral("DELETE FROM cstate WHERE Client_User='WS-2'"));
        // exit_back_hint=1 makes closing offer a backup. The question below still names
        // folder()/backup/ as the place, not the stored backpath.
        Execute(QStringLiteral("UPDATE baseset SET exit_back_hint=1, backpath='123'"));

        messages.clear();
        // The first close is answered No. close() returns false and the peer has received nothing
        // beyond its connect echo.
        messages.answerNext(QMessageBox::No);
        QVERIFY(!window.close());
        QCOMPARE(messages.last().message.text, QStringLiteral("确定关闭服务器端吗？客户机将断开连接！"));
        QVERIFY(peer.received() == QStringList{connect});

        messages.clear();
        // The second close takes the recorder's default answer for both questions. A complete dump
        // for today must then exist under folder()/backup/.
        QVERIFY(window.close());
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("确定关闭服务器端吗？客户机将断开连接！"),
                                                QStringLiteral("您确实要备份数据吗？备份数据将存放\r\r在〖") +
                                                    folder() + QStringLiteral("backup/〗中！")}));
        QVERIFY(MariaDbTools_DumpComplete(
            BackupFileName(folder() + QStringLiteral("backup/"), QDate::currentDate())));
        QVERIFY(peer.waitForReceived(SessionProtocol::DisconnectText()));
        QVERIFY(unlisted.waitForReceived(SessionProtocol::DisconnectText()));
        QVERIFY(TestPeer::waitUntil([&] { return unlisted.connectionCount() == 0; }));
        QVERIFY(!window.SSKServer->isListening());
        QCOMPARE(SessionServer::SessionCount(), 0);
        // The end callback ran exactly once, after the peers were told and listening stopped.
        QCOMPARE(ended, QStringList{QStringLiteral("end")});
    }

    // SIGTERM with the database refusing the disconnect: nobody answers a box on the way out, so
    // the failure goes to the session log and the program still ends.
    void endOnSignalLogsAFailedDisconnect()
    {
        TfrmServerMain window(folder());
        QStringList ended;
        window.setEndProgram([&] { ended << QStringLiteral("end"); });
        MessagesRecorder messages;
        listRow(QStringLiteral("WS"));
        // A trigger on cstate refuses deletes with the given text, so the disconnect on the way
        // out fails as if the database were gone.
        test::FailingTrigger gone(QStringLiteral("cstate"), test::RefusedWrite::Delete, {},
                                  QStringLiteral("server has gone away"));
        // No box appears on this path. The failure text is looked for in the session log file
        // instead.
        window.EndOnSignal();
        QVERIFY(messages.isEmpty());
        QCOMPARE(ended, QStringList{QStringLiteral("end")});
        QFile log(SessionLogFileName(folder()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("server has gone away")));
    }

    void dailyBackupRunsFromTheTick()
    {
        // The clock is fixed at 09:59:58, so the due time set below is 09:59:59.
        test::FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 59, 58)));
        TfrmServerMain window(folder());
        // Stopping the timer leaves only the explicit Timer1Timer calls below as ticks.
        window.Timer1->stop();
        MessagesRecorder messages; // a taken port is reported, not left waiting in a box
        window.FormShow();
        window.SSKServer->stopListening();
        const QTime due = Clock::time().addSecs(1);
        // Auto backup is switched on, due at 09:59:59 in HH:mm:ss form.
        Execute(QStringLiteral("UPDATE baseset SET auto_backup=1, auto_backup_time=?, backpath='123'"),
                {due.toString(QStringLiteral("HH:mm:ss"))});
        const QString file = BackupFileName(folder() + QStringLiteral("backup/"), Clock::today());
        // The first tick, at 09:59:58, comes before the due time and writes no file.
        window.Timer1Timer();
        QVERIFY(!QFile::exists(file));
        clock.advanceSeconds(2); // the due second passes without a tick: the next tick still backs up
        window.Timer1Timer();
        QVERIFY(MariaDbTools_DumpComplete(file));
        // The backup records its date, and the status panel shows an uptime of 0 hours 0 minutes
        // because the window was just built.
        QVERIFY(!BackupSettings::read().lastBackDate.isEmpty());
        QVERIFY(window.panel0->text().startsWith(QStringLiteral("已经运行了0小时0分钟")));
    }

    void incomingMessageGoesToTheReceiveWindow()
    {
        TfrmServerMain window(folder());
        QVERIFY(listenOnFreePort(window));
        MessagesRecorder messages;
        TestPeer peer;
        peer.setEchoConnect(false); // a workstation, not a server
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), window.SSKServer->serverPort()));
        // The message is sent without any prior Connect. The box and the memo still name the
        // sender taken from the message text.
        peer.send(SessionProtocol::MessageToServer(QStringLiteral("WS-2"), QStringLiteral("你好")));
        QVERIFY(TestPeer::waitUntil([&] { return !messages.isEmpty(); }));
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("收到客户端发来的消息：\r\n来自：WS-2\r\n内容：\r\n你好"));
        // Each message takes six memo lines: time, sender, a third line not checked here, content,
        // a dashed separator and a single blank line.
        const QStringList lines = window.frmRecvMsg->memoLines();
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("时间：")));
        QCOMPARE(lines.at(1), QStringLiteral("来自：WS-2"));
        QCOMPARE(lines.at(3), QStringLiteral("你好"));
        QCOMPARE(lines.at(4), QStringLiteral("-------------------------"));
        QCOMPARE(lines.at(5), QStringLiteral(" "));
    }

    // A workstation that sends "MSG" and goes away while its box is open: the box is shown
    // from the event loop after the text was handled, one box at a time, and nothing touches
    // the gone connection afterwards.
    void messageBoxOutlivesItsSender()
    {
        TfrmServerMain window(folder());
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        TestPeer leaving, staying;
        for (TestPeer *peer : {&leaving, &staying}) {
            peer->setEchoConnect(false); // workstations, not a server
            QVERIFY(peer->connectTo(QStringLiteral("127.0.0.1"), port));
        }
        QVERIFY(TestPeer::waitUntil([&] { return window.SSKServer->connectionCount() == 2; }));
        // This starts as true so that the check fails if the callback never runs.
        bool shownInsideHandler = true;
        int boxesWhileOpen = 0;
        // The recorder calls this for each box. Only the first box does the work; later ones
        // return at once.
        messages.setOnMessage([&](const RecordedMessage &) {
            if (messages.count() > 1)
                return;
            // Records whether the box was raised inside the server's text handler; the test
            // expects it was not.
            shownInsideHandler = window.SSKServer->isHandlingText();
            leaving.closeConnections();
            TestPeer::waitUntil([&] { return window.SSKServer->connectionCount() == 1; });
            // Deferred deletes are delivered so that the gone connection object is destroyed while
            // the first box is still open.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Another message while this box is open waits for its own box.
            staying.send(SessionProtocol::MessageToServer(QStringLiteral("WS-B"), QStringLiteral("二")));
            // Twelve lines are two messages of six: the second message reached the memo while the
            // first box was open.
            TestPeer::waitUntil([&] { return window.frmRecvMsg->memoLines().size() == 12; });
            // The count is still 1 at this point, because the second box waits until the first
            // returns.
            boxesWhileOpen = messages.count();
        });
        leaving.send(SessionProtocol::MessageToServer(QStringLiteral("WS-A"), QStringLiteral("一")));
        QVERIFY(TestPeer::waitUntil([&] { return messages.count() == 2; }));
        QVERIFY(!shownInsideHandler);
        QCOMPARE(boxesWhileOpen, 1);
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("收到客户端发来的消息：\r\n来自：WS-A\r\n内容：\r\n一"),
                                                QStringLiteral("收到客户端发来的消息：\r\n来自：WS-B\r\n内容：\r\n二")}));
        // Only the staying workstation's connection remains.
        QCOMPARE(window.SSKServer->connectionCount(), 1);
    }

    // A workstation that floods the server with messages gets one box: while it waits or is
    // open the further messages are joined into it with their count, each in its own words,
    // and every one of them is in the receive window. Another workstation has a box of its own.
    void messagesOfOneWorkstationShareABox()
    {
        TfrmServerMain window(folder());
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        TestPeer flooding, other;
        for (TestPeer *peer : {&flooding, &other}) {
            peer->setEchoConnect(false); // workstations, not a server
            QVERIFY(peer->connectTo(QStringLiteral("127.0.0.1"), port));
        }
        constexpr int kMessages = 200;
        const auto message = [](int n) {
            return SessionProtocol::MessageToServer(QStringLiteral("WS-F"), QStringLiteral("第%1条").arg(n));
        };
        // Waits until the memo holds count messages of six lines each; for example, 200 messages
        // fill 1200 lines.
        const auto memoHolds = [&](int count) {
            return TestPeer::waitUntil([&] { return window.frmRecvMsg->memoLines().size() == count * 6; });
        };
        bool flooded = false;
        messages.setOnMessage([&](const RecordedMessage &) {
            // exchange returns the old value, so only the first box runs the flood below; the
            // callbacks for later boxes return at once.
            if (std::exchange(flooded, true))
                return;
            // The rest arrive while the first box is open, one text a read.
            for (int n = 2; n <= kMessages; ++n) {
                flooding.send(message(n));
                // Each send waits until the memo shows it, so the server reads one text at a time.
                memoHolds(n);
            }
            other.send(SessionProtocol::MessageToServer(QStringLiteral("WS-O"), QStringLiteral("另一台")));
            // Once WS-O's message also arrives, the memo holds 201 messages, 1206 lines.
            memoHolds(kMessages + 1);
        });
        flooding.send(message(1));
        // The two expected boxes are WS-F's joined box and WS-O's own.
        QVERIFY(TestPeer::waitUntil([&] { return messages.count() == 2; }, 30000));
        QTest::qWait(100);
        // After a short extra wait there are still two boxes, so no stray box followed.
        QCOMPARE(messages.count(), 2);
        const QString joined = messages.messages.at(0).message.text;
        // The joined box opens with the total, 200, and ends with message 200. It holds message
        // 191 but lacks 190.
        QVERIFY2(joined.startsWith(QStringLiteral("该客户端共发来200条消息")), qPrintable(joined.left(80)));
        QVERIFY(joined.endsWith(QStringLiteral("收到客户端发来的消息：\r\n来自：WS-F\r\n内容：\r\n第200条")));
        QVERIFY(joined.contains(QStringLiteral("收到客户端发来的消息：\r\n来自：WS-F\r\n内容：\r\n第191条")));
        QVERIFY(!joined.contains(QStringLiteral("第190条")));
        QCOMPARE(messages.messages.at(0).message.caption, QStringLiteral("提示"));
        QCOMPARE(messages.messages.at(1).message.text,
                 QStringLiteral("收到客户端发来的消息：\r\n来自：WS-O\r\n内容：\r\n另一台"));
        const QStringList lines = window.frmRecvMsg->memoLines();
        // The memo keeps all 200 messages. The content line of message n sits at (n-1)*6+3, for
        // example 3 for n=1 and 1197 for n=200.
        for (int n = 1; n <= kMessages; ++n)
            QCOMPARE(lines.at((n - 1) * 6 + 3), QStringLiteral("第%1条").arg(n));

        // After the box is closed, the next message opens a new one.
        messages.clear();
        // After clear() the next message gets a fresh box of its own, with no count in front.
        flooding.send(message(kMessages + 1));
        QVERIFY(TestPeer::waitUntil([&] { return messages.count() == 1; }));
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("收到客户端发来的消息：\r\n来自：WS-F\r\n内容：\r\n第201条"));
    }

    // A workstation that sends texts and never reads the answers is closed once its unread
    // output passes the limit, and that is logged; the server's memory stays flat and the
    // workstation's row goes with its connection.
    void neverReadingWorkstationIsClosed()
    {
        TfrmServerMain window(folder());
        SessionLimits limits;
        limits.bytesPerSecond = 1 << 30; // the output alone is measured here, whatever the reads join
        // 4 << 20 is 4 MiB, far above each encoded connect text of about 32000 characters.
        limits.maxMessageBytes = 4 << 20;
        window.SSKServer->setLimits(limits);
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        TestPeer peer;
        peer.setEchoConnect(false);
        // The peer never reads its socket, so the server's echoes pile up as output to a reader
        // that never takes them.
        peer.setNeverReads(true);
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), port));
        // The text is encoded once and sent again and again; each copy is a connect that the
        // server answers.
        const QByteArray text =
            SessionProtocol::Encode(SessionProtocol::ConnectText(QStringLiteral("NEVER-READS"), QString(32000, u's'),
                                                                 QStringLiteral("0")));
        // Waits until no sessions are left from earlier tests before the memory baseline is read.
        QVERIFY(TestPeer::waitUntil([] { return SessionServer::SessionCount() == 0; }));
        const qint64 before = residentBytes();
        qint64 sent = 0;
        qint64 grown = 0;
        bool listed = false;
        QDeadlineTimer deadline(60000);
        // Sends until 256 MiB have gone, the server closes the connection, or 60 s pass. A new
        // copy is sent only once the last one has left the peer, so the peer's own buffer stays
        // small.
        while (sent < 256LL * 1024 * 1024 && peer.connectionCount() > 0 && !deadline.hasExpired()) {
            if (peer.unsentBytes() == 0) {
                peer.sendRaw(text);
                sent += text.size();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Becomes true once the connect text has listed the workstation and stays true
            // afterwards.
            listed = listed || window.sessionList->rowCount() == 1;
            // Keeps the peak growth over the baseline, not the last reading.
            grown = qMax(grown, residentBytes() - before);
        }
        QVERIFY2(peer.connectionCount() == 0, qPrintable(QStringLiteral("still open after %1 bytes").arg(sent)));
        qInfo("never-reading workstation: closed after %lld bytes sent; resident memory grew by at most %lld KiB",
              sent, grown / 1024);
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer holds freed blocks back for a while (scripts/sanitize.sh): there the
        // resident memory says nothing of what the server keeps.
        QVERIFY2(grown < 32LL * 1024 * 1024, qPrintable(QString::number(grown)));
#endif
        QVERIFY(listed);
        QVERIFY(TestPeer::waitUntil([&] { return SessionServer::SessionCount() == 0; }));
        // The workstation's row went with its closed connection.
        QCOMPARE(window.sessionList->rowCount(), 0);
        QFile log(SessionLogFileName(folder()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY2(logged.contains("of output left unread"), logged.constData());
        QCOMPARE(messages.count(), 0); // logged, no box
    }

    // A connection that keeps announcing new names has one row, which replaces the last; the
    // row goes when the connection does, "Close" or not.
    void changingNamesLeaveOneRow()
    {
        TfrmServerMain window(folder());
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        TestPeer peer;
        peer.setEchoConnect(false);
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), port));
        // Each name waits for its echo before the next is sent. clearReceived keeps every check to
        // the latest echo.
        for (int n = 1; n <= 1000; ++n) { // each its own text: the next waits for the echo
            peer.send(connectText(QStringLiteral("NAME-%1").arg(n)));
            QVERIFY(peer.waitForReceived(connectText(QStringLiteral("NAME-%1").arg(n))));
            peer.clearReceived();
        }
        // A thousand connects on one connection leave a single cstate row, holding the last name.
        QVERIFY(TestPeer::waitUntil([] {
            const QList<SessionRow> rows = SessionServer::Sessions();
            return rows.size() == 1 && rows.constFirst().user == QStringLiteral("NAME-1000");
        }));
        qInfo("after 1,000 names on one connection: %d row(s) in cstate, %d in the list",
              SessionServer::SessionCount(), window.sessionList->rowCount());
        QCOMPARE(window.sessionList->rowCount(), 1);
        QCOMPARE(window.sessionList->at(0).user, QStringLiteral("NAME-1000"));
        // The connection closes without any Close text, and its row must still be removed.
        peer.closeConnections(); // no "Close"
        QVERIFY(TestPeer::waitUntil([] { return SessionServer::SessionCount() == 0; }));
        QCOMPARE(window.sessionList->rowCount(), 0);
        QCOMPARE(messages.count(), 0);
    }

    // Disconnecting all of a very long list: every open connection is told, the list is empty,
    // and it takes one statement, not one a row.
    void disconnectAllOfManyRows()
    {
        TfrmServerMain window(folder());
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        TestPeer peer;
        peer.setEchoConnect(false);
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), port));
        peer.send(connectText(QStringLiteral("LIVE")));
        QVERIFY(TestPeer::waitUntil([] { return SessionServer::SessionCount() == 1; }));
        Execute(QStringLiteral("INSERT INTO cstate (Client_IP, Client_User, Client_Port) SELECT "
                               "CONCAT('10.9.', seq DIV 250, '.', seq MOD 250 + 1), CONCAT('WS-', seq), "
                               "CAST(40000 + seq MOD 20000 AS CHAR) FROM seq_1_to_20000"));
        // The rows were inserted outside the window, so the list is refreshed to show them.
        window.RefreshSessions();
        QCOMPARE(window.sessionList->rowCount(), 20001);
        // A row deep in the list is selected, and disconnect-all must still empty the whole list.
        window.DBGServer->selectRow(15000);

        QElapsedTimer clock;
        clock.start();
        window.DisConnectAllClick();
        const qint64 elapsed = clock.elapsed();
        qInfo("disconnecting all of 20,001 listed workstations: %lld ms", elapsed);
        // The whole disconnect must take under 2 s for 20001 rows.
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
        // The only box shown is the confirming question.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("是否要断开所有的客户端？")});
        QCOMPARE(SessionServer::SessionCount(), 0);
        QCOMPARE(window.sessionList->rowCount(), 0);
        QVERIFY(peer.waitForReceived(SessionProtocol::DisconnectText()));
        QVERIFY(TestPeer::waitUntil([&] { return peer.connectionCount() == 0; }));

        // The list works on: a new workstation is listed, and the restore is no longer refused.
        TestPeer next;
        next.setEchoConnect(false);
        QVERIFY(next.connectTo(QStringLiteral("127.0.0.1"), port));
        next.send(connectText(QStringLiteral("NEXT")));
        // A workstation connecting after the mass disconnect is listed again, so the list and the
        // server keep working.
        QVERIFY(TestPeer::waitUntil([&] { return window.sessionList->rowCount() == 1; }));
    }

    // Database errors that workstations' texts cause go to the session log; the operator sees
    // one box for them, not one per packet.
    void peerErrorsAreLoggedWithOneBox()
    {
        TfrmServerMain window(folder());
        QVERIFY(listenOnFreePort(window));
        MessagesRecorder messages;
        TestPeer peer;
        peer.setEchoConnect(false);
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), window.SSKServer->serverPort()));
        // With cstate renamed, the database write for each connect fails.
        Execute(QStringLiteral("RENAME TABLE cstate TO cstate_away"));
        // The scope guard renames the table back even when a QVERIFY below returns early.
        const auto putBack = qScopeGuard([] { Execute(QStringLiteral("RENAME TABLE cstate_away TO cstate")); });
        for (int i = 0; i < 30; ++i) {
            const QString text = SessionProtocol::ConnectText(QStringLiteral("WS-%1").arg(i), QStringLiteral("s"),
                                                              QStringLiteral("0"));
            peer.send(text);
            // The echo still comes back although the database write failed.
            QVERIFY(peer.waitForReceived(text));
        }
        QFile log(SessionLogFileName(folder()));
        QVERIFY(TestPeer::waitUntil([&] {
            // Each failure adds one log line, 30 in all. Until there are 30, the file is closed so
            // that the next try can open it again, because open() fails on a QFile that is already
            // open.
            return log.open(QIODevice::ReadOnly) && log.readAll().count('\n') == 30 ? true : (log.close(), false);
        }));
        // Pending events are processed so that a late second box would be recorded too.
        QCoreApplication::processEvents();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
    }

    void receiveWindowSavesAndOpensLogs()
    {
        TfrmServerRecvMsg window(folder());
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        // An empty memo is refused with a message and nothing is saved.
        window.BtnSaveClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("没有要保存的消息记录！"));
        window.addMessage(QStringLiteral("来自：A\r\n内容：\r\n行一"));
        window.BtnSaveClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("消息保存完毕！"));
        // The save creates exactly one .log file in the folder.
        const QStringList logs = QDir(folder()).entryList({QStringLiteral("*.log")});
        QCOMPARE(logs.size(), 1);
        QFile file(folder() + logs.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // The file ends with CRLF and stores the text in the protocol's encoding.
        QVERIFY(bytes.contains(SessionProtocol::Encode(QStringLiteral("行一\r\n"))));

        window.Memo1->clear();
        messages.answerNext(QMessageBox::No);
        // Answering No to the question the open click asks ends it before any file dialog, so
        // dialogs.count() stays 0.
        window.BtnOpenClick();
        QCOMPARE(dialogs.count(), 0);
        // The second open gets the saved path from the file dialog and loads it back as one
        // six-line message.
        dialogs.answerNext(folder() + logs.first());
        window.BtnOpenClick();
        QCOMPARE(window.memoLines().size(), 6);
        QCOMPARE(window.memoLines().at(3), QStringLiteral("行一"));
    }

    void sendWindowRefusesAnEmptyMemo()
    {
        // A bare SessionServer is used here, with no main window.
        SessionServer server;
        QString error;
        QVERIFY(server.listen(QStringLiteral("0"), &error));
        TestPeer peer;
        peer.setEchoConnect(false); // a workstation, not a server
        QVERIFY(peer.connectTo(QStringLiteral("127.0.0.1"), server.serverPort()));
        const QString connect =
            SessionProtocol::ConnectText(QStringLiteral("WS-3"), QStringLiteral("s"), QStringLiteral("0"));
        peer.send(connect);
        QVERIFY(peer.waitForReceived(connect));
        QVERIFY(TestPeer::waitUntil([] { return SessionServer::SessionCount() == 1; }));
        const SessionRow row = SessionServer::Sessions().constFirst();

        TfrmServerSendMsg window(&server);
        // The addressee comes from the single cstate row.
        window.setAddressee(row.user, row.ip, row.port);
        QCOMPARE(window.Lblhint->text(), QStringLiteral("给(WS-3)发送消息"));
        MessagesRecorder messages;
        // An empty memo is refused before anything is sent.
        window.BtnSendMsgClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("不能发送空消息！"));
        window.Memo1->setPlainText(QStringLiteral("\n")); // blank lines are a message
        window.BtnSendMsgClick();
        // A memo holding a single newline is sent as "MSG" followed by CRLF.
        QVERIFY(peer.waitForReceived(QStringLiteral("MSG\r\n")));
        window.Memo1->setPlainText(QStringLiteral("第一行\n第二行"));
        window.BtnRadioMsgClick();
        // The second send joins the memo's lines with CRLF after "MSG" and leaves the memo as it
        // was.
        QVERIFY(peer.waitForReceived(QStringLiteral("MSG\r\n第一行\r\n第二行")));
        QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("第一行\n第二行")); // kept
    }

    void manualBackupDialog()
    {
        MessagesRecorder messages;
        int refreshed = 0;
        // The callback counts refreshes. It stays at 1 after the failed backup below, so it runs
        // only when a backup succeeds.
        Tfrmdatabackup dialog(testTarget(m_db.name()), folder() + QStringLiteral("backup/"),
                              [&] { ++refreshed; });
        QCOMPARE(dialog.Lbllastback->text(), QStringLiteral("暂时还未备份过数据"));
        QCOMPARE(dialog.BackPathEdt->text(), folder() + QStringLiteral("backup/"));
        // The target folder becomes folder() itself, and the "12" typed here is stored as back1.
        dialog.BackPathEdt->setText(folder());
        dialog.Edttime->setText(QStringLiteral("12"));
        dialog.BackBtnClick();
        // The dump runs beside the window, and QTRY polls until it is finished.
        QVERIFY(dialog.isBackingUp()); // the dump runs beside the window
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isBackingUp(), 60000);
        const QString file = BackupFileName(folder(), QDate::currentDate());
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("确实要开始备份数据吗？"),
                                                QStringLiteral("数据在服务器电脑中已成功备份为\r\r〖") +
                                                    file + QStringLiteral("〗文件！")}));
        QCOMPARE(refreshed, 1);
        QCOMPARE(BackupSettings::read().back1, QStringLiteral("12"));

        messages.clear();
        Tfrmdatabackup failing(testTarget(QStringLiteral("no_such_database")), folder(),
                               [&] { ++refreshed; });
        failing.BackPathEdt->setText(folder());
        failing.BackBtnClick();
        QTRY_VERIFY_WITH_TIMEOUT(!failing.isBackingUp(), 60000);
        // The two boxes are the confirming question and the critical failure. The dialog ends
        // rejected.
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.last().message.text.startsWith(QStringLiteral("数据备份失败！")));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QCOMPARE(refreshed, 1);
        QCOMPARE(failing.result(), int(QDialog::Rejected));

        messages.clear();
        failing.BackPathEdt->setText(folder() + QStringLiteral("with blank/"));
        QDir().mkpath(folder() + QStringLiteral("with blank"));
        // A path containing a blank is refused before any dump starts.
        failing.BackBtnClick();
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("所选的备份路径中存在空格，可能会无法备份，请另选备份路径！"));
    }

    void restoreDialogOutcomes()
    {
        MessagesRecorder messages;
        FakeControl control;
        const QString sql = test::TestDatabase::sourceDir() + QStringLiteral("/db/");
        Tfrmdatarestore dialog(testTarget(m_db.name()), folder(), &control, nullptr, sql);
        QCOMPARE(dialog.Edttime->text(), QStringLiteral("30"));
        // With no file chosen, the dialog asks for one.
        dialog.BackBtnClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("选择要恢复的备份数据文件！"));
        dialog.RestorePathEdt->setText(QStringLiteral("/tmp/backup.bak"));
        // This path is refused as possibly invalid, before the control is asked to do anything.
        dialog.BackBtnClick();
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("准备恢复的备份数据文件可能不合法，为了数据安全不能恢复！"));
        QVERIFY(control.calls.isEmpty());

        // A load that fails: the tool's text and the safety copy are named, the data stays as it
        // was, and so does the dialog (the workstations stay away until the next start).
        const QString bad = folder() + QStringLiteral("Lumoradesk_bad.bak");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds text that is not valid SQL, so loading it must fail.
        file.write("NOT SQL;\n");
        file.close();
        dialog.RestorePathEdt->setText(bad);
        messages.clear();
        dialog.BackBtnClick();
        QVERIFY(dialog.isRestoring());
        QVERIFY(!dialog.BackBtn->isEnabled());
        dialog.reject(); // Esc while the safety dump runs: stopped at most, never left behind
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRestoring(), 60000);
        // The safety dump's name ends the first box. The workstations were disconnected and
        // listening stopped, but the program did not end, and the button is enabled again.
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.messages.first().message.text.endsWith(
            SafetyDumpFileName(folder(), QDate::currentDate())));
        QCOMPARE(control.calls, (QStringList{"disconnect", "stop"}));
        QVERIFY(dialog.BackBtn->isEnabled());

        messages.clear();
        // A second try gets a new safety dump named with today's month and day and _bak2. The
        // failure box names that file, and the first dump still exists.
        dialog.BackBtnClick();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRestoring(), 60000);
        QCOMPARE(messages.count(), 2);
        // The first safety dump is kept; this one has a name of its own.
        const QString second = folder() + QStringLiteral("Lumoradesk") +
                               QDate::currentDate().toString(QStringLiteral("MMdd")) + QStringLiteral("_bak2.bak");
        QVERIFY(messages.messages.first().message.text.endsWith(second));
        QVERIFY(messages.last().message.text.startsWith(QStringLiteral("数据恢复失败！")));
        QVERIFY(messages.last().message.text.contains(second));
        QVERIFY(QFile::exists(SafetyDumpFileName(folder(), QDate::currentDate())));

        // A good file restores and the program ends.
        const QString good = folder() + QStringLiteral("Lumoradesk_good.bak");
        // The good file comes from a real manual backup and is renamed to the chosen path.
        QVERIFY(DatabaseBackup(testTarget(m_db.name()), folder()).ManualBackup(folder(), "6").ok);
        QVERIFY(QFile::rename(BackupFileName(folder(), QDate::currentDate()), good));
        dialog.RestorePathEdt->setText(good);
        messages.clear();
        control.calls.clear();
        dialog.BackBtnClick();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRestoring(), 60000);
        QCOMPARE(messages.last().message.text, QStringLiteral("数据恢复成功，请重新登陆软件！"));
        // A successful restore also ends the program.
        QCOMPARE(control.calls, (QStringList{"disconnect", "stop", "end"}));

        // A safety dump that fails loads nothing and the dialog stays.
        FakeControl blockedControl;
        // With no such database the safety dump fails. Nothing is loaded and the program does not
        // end.
        Tfrmdatarestore blocked(testTarget(QStringLiteral("no_such_database")), folder(), &blockedControl, nullptr,
                                sql);
        blocked.RestorePathEdt->setText(bad);
        messages.clear();
        blocked.BackBtnClick();
        QTRY_VERIFY_WITH_TIMEOUT(!blocked.isRestoring(), 60000);
        QVERIFY(messages.last().message.text.startsWith(
            QStringLiteral("恢复前备份当前数据失败，数据没有恢复！")));
        QCOMPARE(blockedControl.calls, (QStringList{"disconnect", "stop"}));
    }

    void clearingDialog()
    {
        MessagesRecorder messages;
        FakeControl control;
        Tfrmdataclearall dialog(&control);
        // The start date defaults to 30 days before today.
        QCOMPARE(dialog.DTStart->date(), QDate::currentDate().addDays(-30));
        // With nothing ticked, the clearing refuses.
        dialog.BtnSureClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("没有选择按时间段清除数据的项目！"));

        dialog.PageControl1->setCurrentIndex(1);
        for (int i : {0, 4, 9})
            dialog.baseBoxes[i]->setChecked(true);
        dialog.BtnSelectClick();
        int ticked = 0;
        for (QCheckBox *box : dialog.baseBoxes)
            ticked += box->isChecked() ? 1 : 0;
        // Ticking three boxes and then using select-all leaves all 19 base boxes ticked and no
        // date box ticked.
        QCOMPARE(ticked, 19);
        for (QCheckBox *box : dialog.dateBoxes)
            QVERIFY(!box->isChecked());

        dialog.PageControl1->setCurrentIndex(0);
        // One row dated today and one old row.
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES (?), ('2001-01-01')"), {TodayText()});
        dialog.findChild<QCheckBox *>(QStringLiteral("Chk_zcjcinfo"))->setChecked(true);
        messages.clear();
        // Answering No keeps both rows and calls nothing on the control.
        messages.answerNext(QMessageBox::No);
        dialog.BtnSureClick();
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt(), 2);
        QVERIFY(control.calls.isEmpty());
        // The default answer lets the clearing run. One row remains, and the program is told to
        // disconnect, stop and end.
        dialog.BtnSureClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("指定时间段内的数据清除成功！"));
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt(), 1);
        QCOMPARE(control.calls, (QStringList{"disconnect", "stop", "end"}));
    }

    // A workstation that holds rows the clearing deletes, longer than every try waits: nothing is
    // cleared, the program goes on, and the operator reads why in the system's own words.
    void clearingStoppedEveryTimeSaysWhy()
    {
        MessagesRecorder messages;
        // Every question gets Yes, so every try of the clearing goes ahead.
        messages.setDefaultAnswer(QMessageBox::Yes);
        FakeControl control;
        Tfrmdataclearall dialog(&control);
        Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES (?), ('2001-01-01')"), {TodayText()});
        dialog.findChild<QCheckBox *>(QStringLiteral("Chk_zcjcinfo"))->setChecked(true);
        // A second connection, cloned from the program's own, that holds the lock.
        QSqlDatabase holder = QSqlDatabase::cloneDatabase(Db::database(), QStringLiteral("holder"));
        QVERIFY(holder.open());
        QVERIFY(holder.transaction());
        // FOR UPDATE inside the open transaction locks the zc_jc rows for the holder until its
        // rollback.
        Execute(QStringLiteral("SELECT COUNT(*) FROM zc_jc FOR UPDATE"), {}, holder);
        // The program's session waits at most 1 s for each lock, so each try fails quickly.
        Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        dialog.BtnSureClick();
        Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
        holder.rollback();
        holder.close();
        // The handle is dropped before removeDatabase, which Qt warns about while a connection is
        // still in use.
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QCOMPARE(messages.last().message.text, TransactionConflictMessage().text);
        // Both rows remain and the control was never called.
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_jc")).toInt(), 2);
        QVERIFY(control.calls.isEmpty());
        // Removes the two rows, since no later clearing will take them.
        Execute(QStringLiteral("DELETE FROM zc_jc"));
    }

    // A clearing that another workstation's transaction stops is run again: it clears the same
    // rows and tells the same. A workstation that logs on while it runs is listed once the
    // clearing has ended, in cstate and in the window alike: its row never joins the clearing's
    // transaction, so no rollback takes it from the table and leaves it in the list.
    void clearingUnderConflicts()
    {
        TfrmServerMain window(folder());
        const quint16 port = listenOnFreePort(window);
        QVERIFY(port);
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        FakeControl control;
        std::unique_ptr<Tfrmdataclearall> dialog;
        std::unique_ptr<TestPeer> peer;
        const QString logon = connectText(QStringLiteral("WS-1"));
        // The three lambdas prepare a run, carry out the clearing and return its box texts and
        // control calls, and describe the stored database together with the window's list.
        const test::SaveUnderConflicts clearing{
            [&] {
                // The workstation of the run before goes, and its row with it.
                peer.reset();
                // Waits until the previous run's workstation has left both the connections and the
                // list.
                TestPeer::waitUntil([&] {
                    return window.SSKServer->connectionCount() == 0 && window.sessionList->rowCount() == 0;
                });
                QString error;
                // The database is fully reset before each run.
                QVERIFY2(m_db.reset(&error), qPrintable(error));
                for (const QString &day : {TodayText(), QStringLiteral("2001-01-01")}) {
                    Execute(QStringLiteral("INSERT INTO zc_jc (jcrq) VALUES (?)"), {day});
                    Execute(QStringLiteral("INSERT INTO ckd (ckdh, ckrq) VALUES (?, ?)"), {u'C' + day, day});
                    // For each day the data is one zc_jc row, one ckd row with two ckinfo lines
                    // under the order number C plus the day, and one rizhi row at 08:00.
                    Execute(QStringLiteral("INSERT INTO ckinfo (ckdh) VALUES (?), (?)"), {u'C' + day, u'C' + day});
                    Execute(QStringLiteral("INSERT INTO rizhi (in_time) VALUES (?)"), {day + QStringLiteral(" 08:00:00")});
                }
                dialog = std::make_unique<Tfrmdataclearall>(&control);
                // The three boxes that the clearing in each run covers.
                for (const char *box : {"Chk_dzyhpck", "Chk_zcjcinfo", "Chk_rzinfo"})
                    dialog->findChild<QCheckBox *>(QString::fromLatin1(box))->setChecked(true);
                messages.clear();
                control.calls.clear();
                // Its "Connect" is on its way as the clearing starts.
                peer = std::make_unique<TestPeer>();
                peer->setEchoConnect(false);
                QVERIFY(peer->connectTo(QStringLiteral("127.0.0.1"), port));
                QVERIFY(TestPeer::waitUntil([&] { return window.SSKServer->connectionCount() == 1; }));
                // The connection exists before this point; its Connect is sent now, so it is still
                // in flight when the clearing starts.
                peer->send(logon);
            },
            [&] {
                dialog->BtnSureClick();
                // Then the event loop answers the workstation and lists it.
                peer->waitForReceived(logon);
                TestPeer::waitUntil([&] {
                    return SessionServer::SessionCount() == 1 && window.sessionList->rowCount() == 1;
                });
                // The run's outcome is its boxes followed by the control's calls, one per line.
                return (messages.texts() + control.calls).join(u'\n');
            },
            [&] {
                QString listed = QStringLiteral("listed:\n");
                for (int row = 0; row < window.sessionList->rowCount(); ++row)
                    listed += window.sessionList->at(row).ip + u'/' + window.sessionList->at(row).user + u'\n';
                // Two cstate columns are passed to StoredDatabase, and the listed rows follow as
                // ip/user lines.
                return test::StoredDatabase({QStringLiteral("cstate.Client_Port"), QStringLiteral("cstate.Client_InTime")}) +
                       listed;
            }};
        QElapsedTimer clock;
        clock.start();
        LUMORA_SWEEP_CONFLICTS(clearing);
        qInfo("data clearing swept in %lld ms", clock.elapsed());
    }

    void connectionSettingsRefusals()
    {
        TfrmSerData_Set dialog(folder());
        MessagesRecorder messages;
        // Saving stays disabled until a connection test has succeeded.
        QVERIFY(!dialog.BtnSaveInI->isEnabled());
        dialog.BtnConnectClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("请填写服务器电脑名称或IP地址！"));
        dialog.CheckBox1->click();
        QCOMPARE(dialog.EdtServerName->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!dialog.EdtServerName->isEnabled());
        dialog.EdtPort->setText(QStringLiteral(" "));
        dialog.BtnConnectClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("请填写端口！"));
        dialog.CheckBox1->click();
        QVERIFY(dialog.EdtServerName->isEnabled());
        QVERIFY(dialog.EdtServerName->text().isEmpty());
        dialog.BtnExitClick();
        // Exiting asks for the program to end and writes no settings file.
        QVERIFY(dialog.endProgram());
        QVERIFY(!QFile::exists(folder() + QStringLiteral("Ser_GdzcIni.ini")));
    }

    void portDialogWritesOnlyThePort()
    {
        QString panel;
        // The callback receives the status panel text after a save.
        TfrmLocatPort_Set dialog(folder(), [&](const QString &text) { panel = text; });
        // With no settings file, the field shows the default port, 21888.
        QCOMPARE(dialog.Edtport->text(), QStringLiteral("21888"));
        MessagesRecorder messages;
        dialog.Edtport->setText(QStringLiteral(" "));
        dialog.BtnSureClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("请输入端口信息！"));
        dialog.Edtport->setText(QStringLiteral("22000"));
        dialog.BtnSureClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("默认端口设置成功！"));
        QVERIFY(panel.endsWith(QStringLiteral(" 端口：22000")));
        QCOMPARE(ListeningPortText(folder()), QStringLiteral("22000"));
        // An empty callback is enough, since this dialog only reads the stored port.
        TfrmLocatPort_Set again(folder(), {});
        QCOMPARE(again.Edtport->text(), QStringLiteral("22000"));
    }

    void startWithTheDesktop()
    {
        const AutostartEntry entry(folder() + QStringLiteral("autostart/lumorahub.desktop"));
        TfrmStartByWindows dialog(entry);
        MessagesRecorder messages;
        dialog.BitBtn1Click();
        // The entry file gets a Name line and a quoted Exec line naming this test binary.
        QCOMPARE(messages.last().message.text, QStringLiteral("已设置成随Windows系统一同启动！"));
        QFile file(entry.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("Name=") + kServerTitle + u'\n'));
        QVERIFY(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() + u'"'));
        dialog.BitBtn2Click();
        QVERIFY(!entry.exists());
        // Removing when no entry exists gives the same message.
        dialog.BitBtn2Click(); // nothing to remove: the same message
        QCOMPARE(messages.last().message.text, QStringLiteral("已取消开机自动运行！"));
        // The path is wrapped in double quotes. The inner quote and dollar each get a backslash,
        // and that backslash is then doubled, so each ends up after two backslashes; the blank
        // needs nothing beyond the quotes.
        QCOMPARE(AutostartEntry::ExecValue(QStringLiteral("/opt/my apps/a\"b$c")),
                 QStringLiteral("\"/opt/my apps/a\\\\\"b\\\\$c\""));
    }

private:
    // A finished dump ends with a "-- Dump completed" line, so a dump cut short fails this check.
    static bool MariaDbTools_DumpComplete(const QString &file)
    {
        QFile dump(file);
        return dump.open(QIODevice::ReadOnly) && dump.readAll().contains("-- Dump completed");
    }
    // Returns the folder with a trailing slash, so file names can be appended directly.
    QString folder() const { return m_folder.path() + QStringLiteral("/"); }

    // The test database is created in initTestCase, reset before each test and dropped at the end.
    test::TestDatabase m_db;
    // One temporary folder serves all tests, and init() empties it.
    QTemporaryDir m_folder;
};

// QTEST_MAIN creates a QApplication, which the windows and dialogs need.
QTEST_MAIN(TestServerWindows)
#include "tst_serverwindows.moc"
