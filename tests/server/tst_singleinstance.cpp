// One copy per user: a second copy is refused and asks the first to show itself.
#include "singleinstance.h"
#include "testpeer.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lumora;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondCopyIsRefusedAndRaisesTheFirst()
    {
        const QString name = QStringLiteral("lumorahub-test-%1").arg(QCoreApplication::applicationPid());
        auto first = std::make_unique<SingleInstance>(name);
        QVERIFY(first->acquire());
        QSignalSpy raised(first.get(), &SingleInstance::activationRequested);
        SingleInstance second(name);
        QVERIFY(!second.acquire());
        QVERIFY(raised.wait(5000));

        // Once the first copy has gone, the next one runs.
        first.reset();
        SingleInstance third(name);
        QVERIFY(third.acquire());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
