/*
 * Runs the start-up connect phase and reacts to the session socket's events. DataModuleCreate
 * checks that the scratch file exists, reads the saved connection settings and opens the socket.
 * ConnectWait then runs a local event loop until serverAnswered fires or the wait times out. The
 * socket's echo, disconnect and message signals are queued, so their handlers run after the
 * socket's own handler has returned. The echo handler connects the database through the
 * replaceable connector and emits serverAnswered. Errors emit serverAnswered too, and some of them
 * ask for the settings dialog again. m_waiting and m_settingsDialogPending hold that dialog back
 * until no wait is running.
 */
#include "tdm.h"

#include "clientconnectsettings.h"
#include "db.h"
#include "encipheredsettings.h"
#include "endprogram.h"
#include "messages.h"
#include "programfolder.h"
#include "scratchdb.h"
#include "session.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace lumora {

namespace {
// Set by the newest constructor and cleared only by that same instance's destructor; instance()
// returns it.
TDM *g_instance = nullptr;

// The default connector is a plain function, so it fits DatabaseConnector and can be put back when
// setDatabaseConnector gets an empty one.
bool openDatabase(const DbParams &params, QString *error)
{
    return Db::open(params, error);
}
} // namespace

// The connector starts as openDatabase; a test may replace it before any echo arrives.
TDM::TDM(QObject *parent) : QObject(parent), CSKClient(new SessionClient(this)), m_connector(openDatabase)
{
    g_instance = this;
    // Points both this module and the session client's settings look-up at the program folder; a
    // test may call setProgramFolder again later.
    setProgramFolder(ProgramFolder());
    // What the hub sends is acted on after the socket's receive handler has returned: a box opened
    // inside it would hold the socket's next reads back (a "Disconnect" unheard while it shows).
    connect(CSKClient, &SessionClient::echoAccepted, this, &TDM::CSKClientEcho, Qt::QueuedConnection);
    connect(CSKClient, &SessionClient::echoInvalid, this, &TDM::CSKClientEchoInvalid, Qt::QueuedConnection);
    connect(CSKClient, &SessionClient::disconnectOrdered, this, &TDM::CSKClientDisconnect, Qt::QueuedConnection);
    connect(CSKClient, &SessionClient::messageReceived, this, &TDM::CSKClientMessage, Qt::QueuedConnection);
    // Connected directly, unlike the queued signals above, so the error handler runs inside the
    // socket's own signal.
    connect(CSKClient, &SessionClient::errorOccurred, this, &TDM::CSKClientError);
    // The cleanup flushes the socket before DataModuleDestroy closes it, so anything already
    // queued, such as a Close, is written first.
    SetEndProgramCleanup([this] {
        CSKClient->flush();
        DataModuleDestroy();
    });
}

TDM::~TDM()
{
    DataModuleDestroy();
    // Only the live instance clears the global and the cleanup; an older module whose place was
    // taken leaves the newer one's alone.
    if (g_instance == this) {
        g_instance = nullptr;
        SetEndProgramCleanup({});
    }
}

TDM *TDM::instance()
{
    return g_instance;
}

void TDM::setProgramFolder(const QString &folder)
{
    // Example: "C:/app" becomes "C:/app/" and "C:/app/" is kept as it is, so m_folder plus a file
    // name always forms a path.
    m_folder = folder.endsWith(u'/') ? folder : folder + u'/';
    CSKClient->setSettingsFolder(m_folder);
}

bool TDM::settingsFileExists() const
{
    return CSKClient->settingsFileExists();
}

void TDM::setDatabaseConnector(DatabaseConnector connector)
{
    // An empty std::function would throw bad_function_call when CSKClientEcho calls it, so the
    // default connector is put back instead.
    m_connector = connector ? std::move(connector) : DatabaseConnector(openDatabase);
}

QString TDM::GetStr(const QString &StrSource, const QString &StrBegin, const QString &StrEnd)
{
    return lumora::GetStr(StrSource, StrBegin, StrEnd);
}

bool TDM::DataModuleCreate()
{
    // Only a missing scratch file returns false and so ends the program; every other path returns
    // true.
    if (!QFileInfo(m_folder + kScratchFileName).isFile()) {
        Messages::error(QStringLiteral("错误"), ScratchFileMissingText());
        return false;
    }
    Session &session = Session::instance();
    // Reset before any attempt; the login form's timer reads this flag every second.
    session.ServerConnected = false;
    if (settingsFileExists()) {
        const ClientConnectSettings settings = ReadClientConnectSettings(m_folder);
        if (!settings.usable()) {
            // Nothing can be asked of a server the file cannot name: the settings are asked
            // for again, and their save replaces the damaged file.
            Messages::databaseError(settings.damage);
            session.ConnectTestPassed = false;
            ShowSettingsDialog();
            return true;
        }
        CSKClient->setAnnounceTypedValues(false);
        CSKClient->open(settings.server, settings.port);
        // Blocks in a local event loop until the echo connects the database, an error ends the
        // attempt, or the timeout passes.
        ConnectWait();
    } else {
        session.ConnectTestPassed = false;
        ShowSettingsDialog();
    }
    // True on the dialog paths too, because the dialog's closing decides the end, not this call.
    return true;
}

void TDM::DataModuleDestroy()
{
    // Runs from the end-program cleanup and again from the destructor.
    CSKClient->close();
    Db::close();
    DisconnectTempDb();
}

bool TDM::WaitForServer(int msecs)
{
    // A nested event loop keeps the queued socket signals running while the caller waits; the
    // single-shot timer bounds the wait at msecs.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool answered = false;
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Only serverAnswered sets answered; a timeout quits the loop with answered still false.
    const auto answer = connect(this, &TDM::serverAnswered, &loop, [&answered, &loop] {
        answered = true;
        loop.quit();
    });
    timer.start(msecs);
    // While m_waiting is above zero, ReopenSettingsDialog only marks the dialog as pending instead
    // of queueing it, so it never opens over the running loop.
    ++m_waiting;
    loop.exec();
    // Dropped before the pending dialog below runs, so a serverAnswered emitted during that dialog
    // does not reach this finished wait's lambda.
    disconnect(answer);
    --m_waiting;
    // A dialog asked for during the wait opens now, after the loop has ended.
    ShowPendingSettingsDialog();
    return answered;
}

bool TDM::ConnectWait()
{
    ++m_waiting; // a settings dialog asked for meanwhile opens after the message below
    // The inner wait still does its own counting and its own pending check. This outer count only
    // stops ReopenSettingsDialog from queueing a timer for the dialog that ConnectTimedOut asks
    // for.
    const bool answered = WaitForServer(m_connectWaitMs);
    // No error signal arrived either, so nothing else has closed the socket or told the operator.
    if (!answered)
        ConnectTimedOut(m_connectWaitMs);
    --m_waiting;
    ShowPendingSettingsDialog();
    return answered;
}

void TDM::ConnectTimedOut(int msecs)
{
    // A host that never answers, or a program there that never echoes: waiting on helps nobody.
    CSKClient->close();
    // Both flags go false, so the login form stays disabled and the settings count as untested.
    Session &session = Session::instance();
    session.ServerConnected = false;
    session.ConnectTestPassed = false;
    Messages::warning(QStringLiteral("提示"), ConnectTimedOutText(msecs));
    ReopenSettingsDialog();
}

QString TDM::ConnectTimedOutText(int msecs)
{
    // The seconds are rounded up: 10000 ms gives 10 and 1500 ms gives 2, so a short test wait
    // never reads as 0 seconds.
    return QStringLiteral("服务器电脑在%1秒内没有应答，无法连接到服务器！\n\n"
                          "请确定服务器电脑名或IP地址、通信端口是否正确，服务器端程序是否启动，网络是否畅通？")
        .arg((msecs + 999) / 1000);
}

void TDM::ShowPendingSettingsDialog()
{
    // The flag is cleared before the modal dialog runs, so a nested call made while the dialog
    // shows finds nothing pending.
    if (!m_settingsDialogPending)
        return;
    m_settingsDialogPending = false;
    ShowSettingsDialog();
}

void TDM::SendClose()
{
    CSKClient->sendClose();
}

void TDM::ShowSettingsDialog()
{
    // Does nothing until the start-up or a test has installed a runner.
    if (m_settingsRunner)
        m_settingsRunner();
}

void TDM::CSKClientEcho(const DbParams &params)
{
    // Any earlier connection is closed first, so each echo connects afresh with the parameters it
    // carries.
    Db::close();
    QString error;
    // On failure the connector fills error, and the program ends rather than running without a
    // database.
    if (!m_connector(params, &error)) {
        EndAfterDatabaseFailure(error);
        return;
    }
    // Emitted only after the connect has succeeded, so WaitForServer returns true with the
    // database open.
    emit serverAnswered();
}

void TDM::CSKClientEchoInvalid(const QString &error)
{
    Db::close();
    EndAfterDatabaseFailure(error);
}

void TDM::EndAfterDatabaseFailure(const QString &error)
{
    // The wait is ended first so the loop can quit; the message box and EndProgram follow.
    emit serverAnswered();
    Messages::databaseError(error);
    SendClose();
    EndProgram(1);
}

void TDM::CSKClientDisconnect()
{
    // Set before the signal, so the signal's receivers can already read it.
    Session::instance().ServerForcedExit = true;
    emit sessionEndedByServer();
    SendClose();
    Messages::info(QStringLiteral("提示"), QStringLiteral("服务器端已经中止您的使用！程序将退出！"));
    EndProgram(0);
}

void TDM::CSKClientMessage(const QString &shownText)
{
    Messages::info(QStringLiteral("提示"), shownText);
}

void TDM::CSKClientError(SessionSocketError error, const QString &socketText)
{
    Q_UNUSED(socketText);
    // Send and Receive failures only show a message. Connect, Lookup and General end the wait
    // through serverAnswered, and Connect and Lookup also ask for the settings dialog again.
    // General ends the wait with no message.
    switch (error) {
    case SessionSocketError::Send:
        Messages::error(QStringLiteral("提醒"), QStringLiteral("客户端发送消息失败！"));
        return;
    case SessionSocketError::Receive:
        Messages::error(QStringLiteral("提醒"), QStringLiteral("接收消息失败！"));
        return;
    case SessionSocketError::Connect:
        emit serverAnswered();
        Messages::warning(
            QStringLiteral("提示"),
            QStringLiteral("连接服务器电脑失败！请确定服务器端程序是否启动\n\n或网络是否畅通？"));
        ReopenSettingsDialog();
        return;
    case SessionSocketError::Lookup:
        // The saved settings stay: a failed look-up may pass, and only a tested save replaces them.
        emit serverAnswered();
        Messages::warning(QStringLiteral("提示"), QStringLiteral("查找失败！"));
        ReopenSettingsDialog();
        return;
    case SessionSocketError::General:
        emit serverAnswered();
        return;
    }
}

void TDM::ReopenSettingsDialog()
{
    // Without a settings file the start-up path already shows the dialog, and a dialog that is
    // already open must not get a second one.
    if (!settingsFileExists() || m_settingsDialogOpen)
        return;
    Session::instance().ConnectTestPassed = false;
    // Not from inside the socket's own error signal: the dialog's test reopens that socket.
    m_settingsDialogPending = true;
    // During a wait, the pending flag is picked up when the wait ends. Otherwise a zero-delay
    // timer shows the dialog once control is back in the event loop.
    if (m_waiting == 0)
        QTimer::singleShot(0, this, &TDM::ShowPendingSettingsDialog);
}

} // namespace lumora
