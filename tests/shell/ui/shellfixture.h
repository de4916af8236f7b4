// What the client's window tests share: the test database reached through the data module,
// a scripted server peer, recorded messages and a recorded program end.
#pragma once

#include "db.h"
#include "encipheredsettings.h"
#include "endprogram.h"
#include "lumoraconfig.h"
#include "scratchdb.h"
#include "session.h"
#include "tdm.h"
#include "testdatabase.h"
#include "testpeer.h"

#include <QList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace lumora::test {

class ShellFixture {
public:
    QTemporaryDir folder;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TestPeer> peer;
    QList<DbParams> connects; // what the data module asked the database for
    QList<int> endings;       // exit codes of EndProgram
    int settingsDialogs = 0;
    QString databaseName;

    // A fresh data module whose program folder holds a scratch database; the database
    // connection after an echo goes to the test database whatever the echo says.
    void start()
    {
        Session::reset();
        endings.clear();
        connects.clear();
        settingsDialogs = 0;
        dm = std::make_unique<TDM>();
        dm->setProgramFolder(folder.path());
        if (!QFileInfo::exists(folder.filePath(kScratchFileName)))
            CreateScratchFile(folder.filePath(kScratchFileName));
        dm->setDatabaseConnector([this](const DbParams &params, QString *error) {
            connects << params;
            return openTestDatabase(error);
        });
        dm->setSettingsDialogRunner([this] { ++settingsDialogs; });
        SetEndProgramHook([this](int code) { endings << code; });
        peer = std::make_unique<TestPeer>();
    }

    bool openTestDatabase(QString *error = nullptr)
    {
        DbParams db;
        db.host = TestDatabase::host();
        db.port = TestDatabase::port();
        db.user = QStringLiteral("root");
        db.database = databaseName;
        return Db::open(db, error);
    }

    // After a window closed the connection, to look at what it left.
    void reopenDatabase()
    {
        QString error;
        QVERIFY2(openTestDatabase(&error), qPrintable(error));
    }

    void stop()
    {
        dm.reset();
        reopenDatabase(); // the fixture's reset needs no connection, the next case's checks do
        peer.reset();
        QFile::remove(folder.filePath(QString(kClientSettingsFile)));
    }

    void writeSettings(const QString &server, int port, const QString &stage)
    {
        EncipheredSettings settings = EncipheredSettings::client(folder.path() + u'/');
        settings.setValue(kSettingServer, server);
        settings.setValue(kSettingPort, QString::number(port));
        settings.setValue(kSettingStage, stage);
        QVERIFY(settings.save());
    }

    // Settings files that cannot say where the server runs, by the way they are damaged.
    static QStringList damagedSettingsKinds()
    {
        return {QStringLiteral("empty"), QStringLiteral("binary"), QStringLiteral("undecipherable"),
                QStringLiteral("port not a number"), QStringLiteral("oversized")};
    }
    void writeDamagedSettings(const QString &kind)
    {
        const QString path = folder.filePath(QString(kClientSettingsFile));
        if (kind == QStringLiteral("port not a number")) {
            EncipheredSettings settings = EncipheredSettings::client(folder.path() + u'/');
            settings.setValue(kSettingServer, QStringLiteral("127.0.0.1"));
            settings.setValue(kSettingPort, QStringLiteral("21x88"));
            settings.setValue(kSettingStage, QStringLiteral("0"));
            QVERIFY(settings.save());
            return;
        }
        QByteArray bytes;
        if (kind == QStringLiteral("binary")) {
            for (int i = 0; i < 512; ++i)
                bytes += char(i * 37 % 256);
        } else if (kind == QStringLiteral("oversized")) {
            // Settings text, then more comment lines than any settings file holds.
            bytes = "[Cli_GdzcSet]\r\nServer=QUJDREVGR0g=\r\n" + QByteArray(IniFile::kLargestFile, ';');
        } else if (kind == QStringLiteral("undecipherable")) {
            // Base64 that was never enciphered with the settings key.
            bytes = "[Cli_GdzcSet]\r\nServer=QUJDREVGR0g=\r\ndk=QUJDREVGR0g=\r\nStage=QUJD\r\n";
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Connected to a listening peer that echoes, with the database connected after the echo.
    void connectToPeer(const QString &stage = QStringLiteral("1"))
    {
        QVERIFY(peer->listen());
        writeSettings(QStringLiteral("127.0.0.1"), peer->port(), stage);
        QVERIFY(dm->DataModuleCreate());
        QVERIFY(Db::isOpen());
        QVERIFY(dm->CSKClient->isConnected());
        QVERIFY(peer->waitForReceived(QStringLiteral("Connect"), 5000, true));
        peer->clearReceived();
    }
};

} // namespace lumora::test
