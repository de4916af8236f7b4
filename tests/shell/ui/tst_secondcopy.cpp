// One running client: a second start asks the first to come to the front and ends without a word.
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

class TestSecondCopy : public QObject {
    Q_OBJECT
private slots:
    void secondProgramEndsAtOnce();
};

void TestSecondCopy::secondProgramEndsAtOnce()
{
    const QString program = qEnvironmentVariable("LUMORADESK_PATH");
    QVERIFY(QFileInfo::exists(program));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // The first copy stays on its first window (a message or the settings dialog).
    QProcess first;
    auto stopFirst = qScopeGuard([&first] {
        first.kill();
        first.waitForFinished(5000);
    });
    first.setProcessEnvironment(environment);
    first.start(program, {});
    QVERIFY(first.waitForStarted(5000));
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
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(first.state(), QProcess::Running);
}

QTEST_MAIN(TestSecondCopy)
#include "tst_secondcopy.moc"
