// One copy per user: a second copy is refused and asks the first to show itself.
#include "singleinstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lumora;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondCopyIsRefusedAndRaisesTheFirst()
    {
        const QString name = QStringLiteral("lumora-test-%1").arg(QCoreApplication::applicationPid());
        auto first = std::make_unique<SingleInstance>(name);
        QVERIFY(first->acquire());
        QSignalSpy raised(first.get(), &SingleInstance::activationRequested);
        SingleInstance second(name);
        QVERIFY(!second.acquire());
        QTRY_COMPARE(raised.count(), 1);

        // Once the first copy has gone, the next one runs.
        first.reset();
        SingleInstance third(name);
        QVERIFY(third.acquire());
    }

    void releaseLetsTheNextCopyRun()
    {
        const QString name = QStringLiteral("lumora-test-release-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        SingleInstance second(name);
        QVERIFY(!second.acquire());
        QTRY_COMPARE(raised.count(), 1);

        // The first copy, still alive, gives up the lock as it ends.
        first.release();
        QVERIFY(second.acquire());
        second.release();
        QVERIFY(first.acquire());
    }

    // Folder mode: one copy per folder whatever the runtime folder; other folders are free.
    void folderModeLocksTheFolder()
    {
        QTemporaryDir a, b;
        const QString name = QStringLiteral("lumorahub");
        const auto first = SingleInstance::forFolder(name, a.path());
        QVERIFY(first->acquire());
        QVERIFY(QFile::exists(a.path() + QStringLiteral("/lumorahub.lock")));
        QSignalSpy raised(first.get(), &SingleInstance::activationRequested);

        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir otherRuntime;
        qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
        const auto second = SingleInstance::forFolder(name, a.path() + QStringLiteral("/."));
        const bool secondRuns = second->acquire();
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(!secondRuns);
        QVERIFY(second->refusal().contains(a.path() + QStringLiteral("/lumorahub.lock")));
        QTRY_COMPARE(raised.count(), 1);

        const auto elsewhere = SingleInstance::forFolder(name, b.path());
        QVERIFY(elsewhere->acquire());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
