// The connection settings dialog: its test against a scripted server, saving and closing.
#include "clientconnectsettings.h"
#include "db.h"
#include "localaddress.h"
#include "messages.h"
#include "shellfixture.h"
#include "tfrmlogin_net_set.h"
#include "workstationid.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

// Each test function gets a freshly started fixture from init, and it is stopped in cleanup. The
// database is created once for the whole case and dropped at the end.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    // The database name must reach the fixture here, before the first init starts it.
    void initTestCase();
    void init();
    // SetEndProgramHook({}) installs an empty hook, so no end-program hook from one test remains
    // for the next.
    void cleanup();
    void cleanupTestCase();

    void missingFields_data();
    void missingFields();
    void portOutOfRange();
    void testUsesTypedValues();
    void saveWritesEncipheredFile();
    void saveKeepsTheInstallationsIdentity();
    void failedTestDisablesSave();
    void silentServerTestTimesOut();
    void saveReplacesDamagedFile_data();
    void saveReplacesDamagedFile();
    void exitEndsWithoutSaving();
    void serverMachineBox();
    void portField();

private:
    // Returns an empty string when the file cannot be opened. Because of that, a comparison of
    // before and after still works when no file was ever written.
    QString settingsText() const;
    // The dialog's test against the listening peer, passed, then its save.
    void saveAfterPassedTest(const MessagesRecorder &messages);
    TestDatabase m_db;
    ShellFixture m_fx;
};

void TestSettingsDialog::initTestCase()
{
    LUMORA_CREATE_TEST_DATABASE(m_db);
    m_fx.databaseName = m_db.name();
}

void TestSettingsDialog::init()
{
    m_fx.start();
}

void TestSettingsDialog::cleanup()
{
    m_fx.stop();
    SetEndProgramHook({});
}

void TestSettingsDialog::cleanupTestCase()
{
    m_db.drop();
}

QString TestSettingsDialog::settingsText() const
{
    QFile file(m_fx.folder.filePath(QString(kClientSettingsFile)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QVERIFY and QCOMPARE only return from this void helper. Callers therefore check
// QTest::currentTestFailed() before they go on.
void TestSettingsDialog::saveAfterPassedTest(const MessagesRecorder &messages)
{
    QVERIFY(m_fx.peer->listen());
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("127.0.0.1"));
    dialog.EdtPort->setText(QString::number(m_fx.peer->port()));
    dialog.BtnConnectClick();
    QVERIFY(dialog.BtnSaveInI->isEnabled());
    dialog.BtnSaveInIClick();
    QCOMPARE(messages.texts().last(), QStringLiteral("数据库连接参数保存成功！请重新登陆软件。"));
}

// Both rows use whitespace only, so the dialog must count blank text as a missing field.
void TestSettingsDialog::missingFields_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server") << "  "
                               << "21888"
                               << "请填写服务器电脑名称或IP地址！";
    QTest::newRow("no port") << "srv"
                             << " "
                             << "请填写端口！";
}

void TestSettingsDialog::missingFields()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, message);
    MessagesRecorder messages;
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(server);
    dialog.EdtPort->setText(port);
    dialog.BtnConnectClick();
    // Exactly one message is shown, with the reminder caption. No connect has been started, and
    // Save stays disabled.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
    QVERIFY(!m_fx.dm->CSKClient->isConnecting());
    QVERIFY(!dialog.BtnSaveInI->isEnabled());
}

// 70000 is above the largest TCP port, 65535. It gives a single message with the error caption,
// not the reminder caption used for empty fields.
void TestSettingsDialog::portOutOfRange()
{
    MessagesRecorder messages;
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("srv"));
    dialog.EdtPort->setText(QStringLiteral("70000"));
    dialog.BtnConnectClick();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    QVERIFY(!dialog.BtnSaveInI->isEnabled());
}

void TestSettingsDialog::testUsesTypedValues()
{
    MessagesRecorder messages;
    // Opened after a failed connect: the old file names another server.
    m_fx.writeSettings(QStringLiteral("old-server"), 1, QStringLiteral("0"));
    QVERIFY(m_fx.peer->listen());
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral(" 127.0.0.1 "));
    dialog.EdtPort->setText(QString::number(m_fx.peer->port()));
    dialog.BtnConnectClick();

    QCOMPARE(m_fx.peer->received().value(0),
             SessionProtocol::ConnectText(m_fx.dm->CSKClient->clientName(), QStringLiteral("127.0.0.1"),
                                          QStringLiteral("0")));
    // One recorded connect shows that the test made exactly one connection, to the typed host and
    // not to the old one.
    QCOMPARE(m_fx.connects.size(), 1);
    QCOMPARE(m_fx.connects.at(0).host, QStringLiteral("127.0.0.1"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("连接测试成功，请保存连接参数！")});
    QVERIFY(dialog.BtnSaveInI->isEnabled());
    // A passed test alone must not end the program, because only saving ends it.
    QVERIFY(m_fx.endings.isEmpty());
}

void TestSettingsDialog::saveWritesEncipheredFile()
{
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("127.0.0.1"));
    // With CheckBox1 checked, the stored stage value below is "1".
    dialog.CheckBox1->setChecked(true);
    dialog.EdtPort->setText(QString::number(m_fx.peer->port()));
    dialog.BtnConnectClick();
    QVERIFY(dialog.BtnSaveInI->isEnabled());
    // Cleared so that the comparison below sees only the messages from saving.
    messages.clear();

    dialog.BtnSaveInIClick();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("数据库连接参数保存成功！请重新登陆软件。")});
    QVERIFY(!dialog.isVisible());
    // Saving hides the dialog and ends the program once, with code 0. After that the peer receives
    // a "Close" line.
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(m_fx.peer->waitForReceived(QStringLiteral("Close")));

    const QString text = settingsText();
    // The file on disk must not show the host or the port as plain text. Only reading it through
    // EncipheredSettings gives them back.
    QVERIFY(!text.contains(QStringLiteral("127.0.0.1")));
    QVERIFY(!text.contains(QString::number(m_fx.peer->port())));
    EncipheredSettings settings = EncipheredSettings::client(m_fx.folder.path() + u'/');
    QVERIFY(settings.load());
    QCOMPARE(settings.value(kSettingServer), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.value(kSettingPort), QString::number(m_fx.peer->port()));
    QCOMPARE(settings.value(kSettingStage), QStringLiteral("1"));
}

// The file also keeps this installation's identity, the key of its draft lines and depreciation
// rows, and where it was made: saving the connection again (as after the hub could not be
// reached) must not make the next start a stranger to them.
void TestSettingsDialog::saveKeepsTheInstallationsIdentity()
{
    MessagesRecorder messages;
    const QString folder = m_fx.folder.path() + u'/';
    // A readable file has to exist first, so that load() succeeds and the identity can be written
    // into it.
    m_fx.writeSettings(QStringLiteral("old-server"), 1, QStringLiteral("0"));
    // One made at random, as every installation's was before identities came from the machine.
    const QString identity = QStringLiteral("5f0c2a9e81d34b7790aa13ce");
    EncipheredSettings settings = EncipheredSettings::client(folder);
    QVERIFY(settings.load());
    settings.setValue(QStringLiteral("Workstation"), identity);
    QVERIFY(settings.save());
    QCOMPARE(WorkstationIdIn(folder), identity);
    // The first start fingerprinted it, to tell a copy from another machine.
    QVERIFY(settings.load());
    const QString fingerprint = settings.value(QStringLiteral("WorkstationFingerprint"));
    QVERIFY(!fingerprint.isEmpty());
    saveAfterPassedTest(messages);
    // Stops here when the helper has failed, because the checks below would only add follow-on
    // failures.
    if (QTest::currentTestFailed())
        return;

    // The file is loaded again, so these values are the ones on disk after the dialog's save.
    QVERIFY(settings.load());
    QCOMPARE(settings.value(QStringLiteral("Workstation")), identity);
    QCOMPARE(settings.value(QStringLiteral("WorkstationFingerprint")), fingerprint);
    QCOMPARE(WorkstationIdIn(folder), identity);
    const ClientConnectSettings saved = ReadClientConnectSettings(folder);
    QCOMPARE(saved.server, QStringLiteral("127.0.0.1"));
    QCOMPARE(saved.port, int(m_fx.peer->port()));
}

// Save is enabled only by the latest test: a pass followed by a failure disables it again. None of
// these tests writes the file.
void TestSettingsDialog::failedTestDisablesSave()
{
    MessagesRecorder messages;
    m_fx.writeSettings(QStringLiteral("old-server"), 1, QStringLiteral("0"));
    const QString before = settingsText();
    QVERIFY(m_fx.peer->listen());
    const quint16 port = m_fx.peer->port();
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("127.0.0.1"));
    dialog.EdtPort->setText(QString::number(port));
    dialog.BtnConnectClick();
    QVERIFY(dialog.BtnSaveInI->isEnabled());

    // Destroying the peer closes its listening socket, so the same port now refuses the next
    // connect.
    m_fx.peer.reset(); // nobody listens any more
    messages.clear();
    dialog.BtnConnectClick();
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().message.text.startsWith(QStringLiteral("连接服务器电脑失败！")));
    QVERIFY(!dialog.BtnSaveInI->isEnabled());
    QCOMPARE(m_fx.settingsDialogs, 0); // this dialog is already open

    messages.clear();
    // A name under .invalid never resolves, so this test fails at the name lookup rather than at
    // the connection.
    dialog.EdtServerName->setText(QStringLiteral("no-such-host.invalid"));
    dialog.BtnConnectClick();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("查找失败！")});
    QVERIFY(!dialog.BtnSaveInI->isEnabled());
    // The file is unchanged from before: a test, whether it passed or failed, never writes it.
    QCOMPARE(settingsText(), before);
}

void TestSettingsDialog::silentServerTestTimesOut()
{
    MessagesRecorder messages;
    QVERIFY(m_fx.peer->listen());
    // The peer accepts the connection but sends no echo. With a 300 ms wait, the timeout message
    // is built by TDM::ConnectTimedOutText(300), so the comparison does not depend on its wording.
    m_fx.peer->setEchoConnect(false);
    m_fx.dm->setConnectWaitMs(300);
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("127.0.0.1"));
    dialog.EdtPort->setText(QString::number(m_fx.peer->port()));
    dialog.BtnConnectClick();
    // The socket connected, but a test without an echo has not passed.
    QCOMPARE(messages.texts(), QStringList{TDM::ConnectTimedOutText(300)});
    QVERIFY(!dialog.BtnSaveInI->isEnabled());
    // After the timeout the client is no longer connected.
    QVERIFY(!m_fx.dm->CSKClient->isConnected());
    QCOMPARE(m_fx.settingsDialogs, 0); // this dialog is already open
    QVERIFY(m_fx.endings.isEmpty());
}

void TestSettingsDialog::saveReplacesDamagedFile_data()
{
    QTest::addColumn<QString>("kind");
    // There is one data row for each kind of damage the fixture can write.
    for (const QString &kind : ShellFixture::damagedSettingsKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestSettingsDialog::saveReplacesDamagedFile()
{
    QFETCH(QString, kind);
    MessagesRecorder messages;
    m_fx.writeDamagedSettings(kind);
    // Precondition: the damaged file must read as unusable before the dialog saves over it.
    QVERIFY(!ReadClientConnectSettings(m_fx.folder.path() + u'/').usable());
    saveAfterPassedTest(messages);
    if (QTest::currentTestFailed())
        return;

    const ClientConnectSettings saved = ReadClientConnectSettings(m_fx.folder.path() + u'/');
    QVERIFY2(saved.usable(), qPrintable(saved.damage));
    QCOMPARE(saved.server, QStringLiteral("127.0.0.1"));
    QCOMPARE(saved.port, int(m_fx.peer->port()));
    EncipheredSettings settings = EncipheredSettings::client(m_fx.folder.path() + u'/');
    QVERIFY(settings.load());
    // After the save there is exactly one section, holding only the server, port and stage keys in
    // that order. Nothing from the damaged file survives.
    QCOMPARE(settings.ini().sections(), QStringList{QString(kClientSettingsSection)});
    QCOMPARE(settings.ini().keys(QString(kClientSettingsSection)),
             (QStringList{QString(kSettingServer), QString(kSettingPort), QString(kSettingStage)}));
}

void TestSettingsDialog::exitEndsWithoutSaving()
{
    MessagesRecorder messages;
    Tfrmlogin_net_set dialog;
    dialog.show();
    // Escape closes the dialog and ends the program with code 0. No settings file is created,
    // because the fixture folder starts without one.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_fx.endings, QList<int>{0});
    QVERIFY(!QFile::exists(m_fx.folder.filePath(QString(kClientSettingsFile))));
}

void TestSettingsDialog::serverMachineBox()
{
    Tfrmlogin_net_set dialog;
    dialog.show();
    dialog.EdtServerName->setText(QStringLiteral("typed"));
    // Clicking replaces whatever was typed with FirstLocalIPv4(). That may be empty, and then the
    // IPv4 and non-loopback checks are skipped.
    dialog.CheckBox1->click();
    const QString address = dialog.EdtServerName->text();
    QCOMPARE(address, FirstLocalIPv4());
    if (!address.isEmpty()) {
        const QHostAddress host(address);
        QCOMPARE(host.protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY(!host.isLoopback());
    }
    // The second click empties the field. It does not bring back the earlier "typed" text.
    dialog.CheckBox1->click();
    QVERIFY(dialog.EdtServerName->text().isEmpty());
}

void TestSettingsDialog::portField()
{
    MessagesRecorder messages;
    Tfrmlogin_net_set dialog;
    dialog.show();
    // The window must be active for the key clicks to reach the focused port field.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.EdtPort->setFocus();
    dialog.EdtPort->clear();
    // Only digits are kept, so "8a0-8" becomes "808".
    QTest::keyClicks(dialog.EdtPort, QStringLiteral("8a0-8"));
    QCOMPARE(dialog.EdtPort->text(), QStringLiteral("808"));
    dialog.EdtPort->clear();
    dialog.EdtServerName->setFocus();
    // When focus leaves an empty port field, it fills in 21888 and shows no message.
    QCOMPARE(dialog.EdtPort->text(), QStringLiteral("21888"));
    QVERIFY(messages.isEmpty());
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
