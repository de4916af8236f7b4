// One copy per user: a second copy is refused and asks the first to show itself.
#include "singleinstance.h"

#include <QSignalSpy>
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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
