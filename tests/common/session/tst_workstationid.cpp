// The identity of a workstation installation: the key of its draft lines and depreciation rows.
// Computers whose names share their first 15 characters ("finance-laptop-1", "finance-laptop-2")
// must not share it.
#include "encipheredsettings.h"
#include "fulldisk.h"
#include "session.h"
#include "workstationid.h"


#include <QFileInfo>
#include <QRegularExpression>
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

    // Installed where the user cannot write (the settings file written by whoever installed it):
    // every start reads no identity and cannot keep one, yet finds the same.
    void sameIdentityAtEveryStartWhereTheFolderCannotBeWritten()
    {
        QByteArray connection;
        {
            QTemporaryDir source;
            EncipheredSettings settings = EncipheredSettings::client(source.path() + u'/');
            settings.setValue("Server", "10.0.0.1");
            settings.setValue("dk", "21888");
            settings.setValue("Stage", "0");
            QVERIFY(settings.save());
            QFile file(settings.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            connection = file.readAll();
        }
        const test::FullDisk folder(0, {{QStringLiteral("Cli_GdzcIni.ini"), connection}});
        const QString path = QFileInfo(folder.filePath(QStringLiteral("Cli_GdzcIni.ini"))).absolutePath() + u'/';
        const QString first = WorkstationIdIn(path);

        const QString second = WorkstationIdIn(path);
        QCOMPARE(second, first);
        QCOMPARE(first.size(), 24);
        EncipheredSettings kept = EncipheredSettings::client(path);
        QVERIFY(kept.load());
        QCOMPARE(kept.value("Server"), QString("10.0.0.1"));
        QVERIFY(!kept.contains("Workstation"));
    }

    // Made from the machine and the installation's folder: two installations, or two machines,
    // never share one; a machine without an identity of its own gets a random one.
    void newIdentities()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        const QByteArray machine = "0123456789abcdef0123456789abcdef";
        const QString a = NewWorkstationId(first.path() + u'/', machine);
        QCOMPARE(NewWorkstationId(first.path() + u'/', machine), a);
        QVERIFY(NewWorkstationId(second.path() + u'/', machine) != a);
        QVERIFY(NewWorkstationId(first.path() + u'/', "fedcba9876543210fedcba9876543210") != a);
        QVERIFY(NewWorkstationId(first.path() + u'/', {}) != NewWorkstationId(first.path() + u'/', {}));
        for (const QString &id : {a, NewWorkstationId(first.path() + u'/', {})})
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(id).hasMatch(), qPrintable(id));
    }

    // A draft key is a document number and the identity; the draft line columns hold 40.
    void draftKeysFitTheirColumns()
    {
        QCOMPARE(DraftKey("RK202612310001"), "RK202612310001" + WorkstationId());
        QVERIFY(DraftKey("RK202612310001").size() <= 40);
    }
};

QTEST_GUILESS_MAIN(TestWorkstationId)
#include "tst_workstationid.moc"
