// The client's data module: the connect phase at start, the socket to the server program and
// what its events do, and the database connections' life.
#pragma once

#include "sessionclient.h"

#include <QObject>
#include <QString>

#include <functional>

namespace lumora {

class TDM : public QObject {
    Q_OBJECT
public:
    // The longest wait for the server's answer at start and in a connection test.
    static constexpr int kConnectWaitMs = 10000;

    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;
    // The one data module of the program (nullptr before it exists).
    static TDM *instance();

    SessionClient *CSKClient;

    // The folder of the scratch database and the settings file (default: the program folder).
    void setProgramFolder(const QString &folder);
    QString programFolder() const { return m_folder; }
    bool settingsFileExists() const;

    // The connect phase. False when the program must end at once (scratch database missing).
    bool DataModuleCreate();
    void DataModuleDestroy();
    static QString GetStr(const QString &StrSource, const QString &StrBegin, const QString &StrEnd);
    // What the operator is told when the wait ends without an answer.
    static QString ConnectTimedOutText(int msecs);

    // Runs events until the database is connected after the echo, a socket error ends the
    // attempt, or msecs have passed. True when the wait was answered.
    bool WaitForServer(int msecs = kConnectWaitMs);
    // The wait at start and in a connection test: one that ends with no answer drops the
    // socket, says so and offers the settings dialog.
    bool ConnectWait();
    // Tests shorten the connect wait.
    void setConnectWaitMs(int msecs) { m_connectWaitMs = msecs; }
    int connectWaitMs() const { return m_connectWaitMs; }
    // "Close" to the server while the socket is connected.
    void SendClose();

    // The connection settings dialog is showing (a failed connect must not open a second one).
    bool settingsDialogOpen() const { return m_settingsDialogOpen; }
    void setSettingsDialogOpen(bool open) { m_settingsDialogOpen = open; }
    // Shows the connection settings dialog modally (through the runner the start-up installs);
    // its closing ends the program.
    void ShowSettingsDialog();

    // Tests replace how the database is reached and how the settings dialog is shown.
    using DatabaseConnector = std::function<bool(const DbParams &, QString *)>;
    void setDatabaseConnector(DatabaseConnector connector);
    void setSettingsDialogRunner(std::function<void()> runner) { m_settingsRunner = std::move(runner); }

signals:
    // The wait at start or in a test is over: database connected, or an error.
    void serverAnswered();
    // The server ended this workstation's session: the main window closes before the notice.
    void sessionEndedByServer();

private:
    void CSKClientEcho(const DbParams &params);
    void CSKClientEchoInvalid(const QString &error);
    void CSKClientDisconnect();
    void CSKClientMessage(const QString &shownText);
    void CSKClientError(SessionSocketError error, const QString &socketText);
    void EndAfterDatabaseFailure(const QString &error);
    void ConnectTimedOut(int msecs);
    void ReopenSettingsDialog();
    void ShowPendingSettingsDialog();

    QString m_folder;
    bool m_settingsDialogOpen = false;
    bool m_settingsDialogPending = false;
    int m_waiting = 0;
    int m_connectWaitMs = kConnectWaitMs;
    DatabaseConnector m_connector;
    std::function<void()> m_settingsRunner;
};

} // namespace lumora
