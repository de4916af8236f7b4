// The identity of a workstation installation: the key of its draft lines and depreciation rows.
// Computers whose names share their first 15 characters ("finance-laptop-1", "finance-laptop-2")
// must not share it.
#include "encipheredsettings.h"
#include "session.h"
#include "workstationid.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

class TestWorkstationId : public QObject {
    Q_OBJECT

private slots:
    void eachInstallationHasItsOwnKeptIdentity()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        const QString a = WorkstationIdIn(first.path() + u'/');
        const QString b = WorkstationIdIn(second.path() + u'/');
        QVERIFY(a != b);
        // Kept in the settings: the next start finds the same.
        QCOMPARE(WorkstationIdIn(first.path() + u'/'), a);
        QCOMPARE(a.size(), 24);
        // Beside the connection settings, which stay as they were.
        EncipheredSettings settings = EncipheredSettings::client(first.path() + u'/');
        QVERIFY(settings.load());
        QCOMPARE(settings.value("Workstation"), a);
    }

    void aDamagedIdentityIsMadeAfresh()
    {
        QTemporaryDir folder;
        EncipheredSettings settings = EncipheredSettings::client(folder.path() + u'/');
        settings.setValue("Server", "10.0.0.1");
        settings.setValue("Workstation", "finance-laptop-");
        QVERIFY(settings.save());
        const QString id = WorkstationIdIn(folder.path() + u'/');
        QVERIFY(id != "finance-laptop-");
        QVERIFY(settings.load());
        QCOMPARE(settings.value("Workstation"), id);
        QCOMPARE(settings.value("Server"), QString("10.0.0.1"));
    }

    // A draft key is a document number and the identity; the draft line columns hold 40.
    void draftKeysFitTheirColumns()
    {
        QCOMPARE(DraftKey("RK202612310001"), "RK202612310001" + WorkstationId());
        QVERIFY(DraftKey("RK202612310001").size() <= 40);
        QCOMPARE(WorkstationId(), WorkstationId());
    }
};

QTEST_GUILESS_MAIN(TestWorkstationId)
#include "tst_workstationid.moc"
