// The real program end, run in a child process: a "Close" written just before it still
// leaves, and the process ends with the code given even from inside a nested event loop.
#include "endprogram.h"
#include "tdm.h"
#include "testpeer.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using namespace lumora;
using lumora::test::TestPeer;

namespace {

// The child: connect, announce, send "Close" and end from inside a nested loop.
int runChild(int port)
{
    TDM dm;
    dm.CSKClient->open(QStringLiteral("127.0.0.1"), port);
    if (!TestPeer::waitUntil([&] { return dm.CSKClient->isConnected(); }))
        return 90;
    QTimer::singleShot(0, [&dm] {
        dm.SendClose();
        EndProgram(7);
    });
    QEventLoop nested;
    nested.exec();
    return 91;
}

} // namespace

class TestEndProgram : public QObject {
    Q_OBJECT
private slots:
    void closeLeavesBeforeTheEnd();
};

void TestEndProgram::closeLeavesBeforeTheEnd()
{
    TestPeer peer;
    QVERIFY(peer.listen());
    peer.setEchoConnect(false);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QString::number(peer.port())});
    QVERIFY(child.waitForStarted(5000));
    QVERIFY(TestPeer::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 7);
    QVERIFY(TestPeer::waitUntil(
        [&] { return peer.received().join(QString()).endsWith(QStringLiteral("Close")); }));
    QVERIFY(peer.received().join(QString()).startsWith(QStringLiteral("Connect")));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QByteArray(argv[2]).toInt());
    TestEndProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endprogram.moc"
