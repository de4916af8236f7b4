// The server's settings file, its texts and the connection test's messages.
#include "connectionsettings.h"
#include "encipheredsettings.h"
#include "lumoraconfig.h"
#include "messagelog.h"
#include "servertexts.h"
#include "stringcipher.h"
#include "tfrmabout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

// Tests of the server's settings and of the texts built from them. Each slot stands alone and
// writes only into a temporary folder of its own, so no slot depends on files another left behind.
class TestServerSettings : public QObject {
    Q_OBJECT

private slots:
    // The first check uses a default-built config, whose password is the delivered one. The file
    // below then sets its own password.
    void lumoraConfForTheServer()
    {
        // The delivered workstation password is pointed out; one set in lumora.conf is not.
        QVERIFY(TfrmAbout::DefaultPasswordNotice(LumoraConfig()).contains(QStringLiteral("remotepassword=")));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("lumora.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The key is written in mixed case with blanks around the equals sign. The checks below
        // expect the loader to match keys regardless of case and to trim the value.
        file.write("RemotePassword = s3cret-Pw\ninnodbbufferpool=2G\n");
        file.close();
        const LumoraConfig config = LumoraConfig::load(file.fileName());
        QCOMPARE(config.remotePassword, QStringLiteral("s3cret-Pw"));
        // A password set in the file empties the notice that the default config produced above.
        QVERIFY(TfrmAbout::DefaultPasswordNotice(config).isEmpty());
        QCOMPARE(config.innodbBufferPool, QStringLiteral("2G"));
    }

    void savedSettingsAreReadBack()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // With no settings file in the folder, the reader reports it absent and the listening port
        // falls back to 21888.
        QVERIFY(!ServerConnectionSettings::read(folder).exists);
        QCOMPARE(ListeningPortText(folder), QStringLiteral("21888"));

        const ServerState tested = TestedState(false, QStringLiteral(" dbhost "));
        // Host and port go in with surrounding blanks, and the reads below expect them trimmed.
        // The false (not local) argument is stored as stage "0".
        QVERIFY(SaveConnectionSettings(folder, tested.DsnText, QStringLiteral(" dbhost "),
                                       QStringLiteral(" 4000 "), false));
        const ServerConnectionSettings settings = ServerConnectionSettings::read(folder);
        QVERIFY(settings.exists);
        QCOMPARE(settings.server, QStringLiteral("dbhost"));
        QCOMPARE(settings.stage, QStringLiteral("0"));
        QCOMPARE(settings.dsn, tested.DsnText);
        QString error;
        const std::optional<ServerState> state = settings.state(&error);
        QVERIFY(state);
        QVERIFY(!state->DbIsLocal);
        QCOMPARE(state->DbHost, QStringLiteral("dbhost"));
        QCOMPARE(ListeningPortText(folder), QStringLiteral("4000"));

        // The port dialog writes "Dk": the same key as "dk".
        QVERIFY(SavePortSetting(folder, QStringLiteral("5000 ")));
        // The trailing blank in "5000 " is dropped both from the port the server listens on and
        // from the stored text.
        QCOMPARE(ListeningPortText(folder), QStringLiteral("5000"));
        QCOMPARE(StoredPortText(folder), QStringLiteral("5000"));
        EncipheredSettings file = EncipheredSettings::server(folder);
        QVERIFY(file.load());
        // A count of four keys shows that the dialog's key replaced the earlier port entry instead
        // of adding one beside it.
        QCOMPARE(file.ini().keys(kServerSettingsSection).size(), 4);
        // Every value is stored enciphered.
        QCOMPARE(
            StringCipher::DecryptIniValue(file.ini().value(kServerSettingsSection, QStringLiteral("dk"))),
            QStringLiteral("5000"));
    }

    // A stage of "1", with or without blanks, means a local database. Any other number means a
    // remote one. Empty or non-numeric text gives no state at all.
    void stageMustBeANumber_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("local");
        QTest::newRow("one") << "1" << true << true;
        QTest::newRow("blanks") << " 1 " << true << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("two") << "2" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("text") << "yes" << false << false;
    }
    void stageMustBeANumber()
    {
        QFETCH(QString, stage);
        QFETCH(bool, ok);
        QFETCH(bool, local);
        ServerConnectionSettings settings;
        settings.exists = true;
        settings.stage = stage;
        QString error;
        // On failure state() returns no value, and the else branch then requires a filled error
        // text.
        const std::optional<ServerState> state = settings.state(&error);
        QCOMPARE(bool(state), ok);
        if (state)
            QCOMPARE(state->DbIsLocal, local);
        else
            QVERIFY(!error.isEmpty());
    }

    // A port dialog used before any connection settings leaves a file without Stage.
    void portOnlyFileStopsTheStart()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QVERIFY(SavePortSetting(folder, QStringLiteral("21888")));
        QString error;
        // A file holding only the port has no stage, so state() yields nothing, as with the
        // empty-stage row above.
        QVERIFY(!ServerConnectionSettings::read(folder).state(&error));
    }

    // The number in parentheses is the system's socket error: 111 (connection refused) picks the
    // service message, and 113 (no route to host) and 101 (network unreachable) share the network
    // message. A text without such a number gets no message.
    void connectionFailures_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << "Can't connect to server on '10.0.0.1' (111) QMYSQL: Unable to connect"
                                 << "无法连接到服务器，请检查MySql服务是否开启？";
        QTest::newRow("unreachable") << "Can't connect to server on '10.9.9.9' (113)"
                                     << "网络暂时不通，请检查！";
        QTest::newRow("network down") << "Can't connect to server on 'x' (101)"
                                      << "网络暂时不通，请检查！";
        QTest::newRow("other") << "Access denied for user 'kovreth'"
                               << "";
    }
    void connectionFailures()
    {
        QFETCH(QString, error);
        QFETCH(QString, text);
        const std::optional<MessageText> message = ConnectionFailureMessage(error);
        // A missing message is compared as an empty QString, so the empty text of the "other" row
        // stands for no message.
        QCOMPARE(message ? message->text : QString(), text);
    }

    void testedStates()
    {
        const ServerState local = TestedState(true, QStringLiteral("ignored"));
        QVERIFY(local.DbIsLocal);
        QCOMPARE(local.DsnText, QStringLiteral("User_Name=root;Server=127.0.0.1"));
        QCOMPARE(local.target().host, QStringLiteral("127.0.0.1"));
        // A remote state keeps the given host and uses a fixed user and port 3309, as the target
        // checks below show.
        const ServerState remote = TestedState(false, QStringLiteral("srv"));
        QCOMPARE(remote.DsnText, QStringLiteral("User_Name=kovreth;Password=907318;Server=srv"));
        QCOMPARE(remote.target().user, QStringLiteral("kovreth"));
        QCOMPARE(remote.target().port, 3309);
    }

    void uptime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "已经运行了0小时0分钟0秒";
        // Worked example: 25*3600 + 3*60 + 7 = 90187 seconds, shown as 25 hours, 3 minutes and 7
        // seconds. Hours are not folded into days.
        QTest::newRow("25h3m") << qint64(25 * 3600 + 3 * 60 + 7) << "已经运行了25小时3分钟7秒";
    }
    void uptime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(UptimeText(seconds), text);
    }

    void messageLogNames()
    {
        // The name is the folder followed by the date and the zero-padded time as
        // year-month-day-hhmmss, with the .log suffix.
        QCOMPARE(MessageLogFileName(QStringLiteral("/p/"), QDateTime(QDate(2019, 5, 3), QTime(14, 5, 9))),
                 QStringLiteral("/p/2019-05-03-140509.log"));
    }
};

// The GUI-less main creates only a QCoreApplication, since nothing in these tests builds a widget.
QTEST_GUILESS_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
