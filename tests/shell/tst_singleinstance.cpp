// One running copy: a second one asks the first to come to the front and ends without a word.
#include "singleinstance.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

// Checks single-instance behaviour twice: within this process through the check function, and
// across two launched copies of the desktop program.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCheckRaisesFirst();
    void secondProgramEndsAtOnce();
};

void TestSingleInstance::secondCheckRaisesFirst()
{
    // The process id keeps this name apart from any other test run on the machine.
    const QString name = QStringLiteral("lumora-test-%1").arg(QCoreApplication::applicationPid());
    int raised = 0;
    SingleInstance::setRaiseHandler([&raised] { ++raised; });
    QVERIFY(SingleInstance::CheckSingleInstance(name));
    // A second check on a held name fails and asks the holder to raise; QTRY_COMPARE keeps
    // processing events, so the raise may arrive after this call returns.
    QVERIFY(!SingleInstance::CheckSingleInstance(name));
    QTRY_COMPARE(raised, 1);
    // After release the name is free, so the next check succeeds again.
    SingleInstance::release();
    QVERIFY(SingleInstance::CheckSingleInstance(name));
    SingleInstance::release();
    // The handler holds `raised` by reference; clearing it keeps later raises off this ended
    // local.
    SingleInstance::setRaiseHandler({});
}

void TestSingleInstance::secondProgramEndsAtOnce()
{
    const QString program = QStringLiteral(LUMORADESK_PATH);
    QVERIFY(QFileInfo::exists(program));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Owner-only access is the mode a runtime folder is expected to have; both copies get this
    // folder, so they meet each other rather than any instance the user runs.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // The first copy stays on its first window (a message or the settings dialog).
    QProcess first;
    // Kills the first copy however the test ends, a failed check included.
    auto stopFirst = qScopeGuard([&first] {
        first.kill();
        first.waitForFinished(5000);
    });
    first.setProcessEnvironment(environment);
    first.start(program, {});
    QVERIFY(first.waitForStarted(5000));
    // Gives the first copy time to claim the instance before the second starts.
    QTest::qWait(1500);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    second.start(program, {});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The second must end by itself well inside the five-second wait, with code 0, and leave the
    // first running.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(first.state(), QProcess::Running);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
