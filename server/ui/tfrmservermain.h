// The server program's main window: the list of connected workstations and every command.
#pragma once

#include "dailybackuptrigger.h"
#include "messagekind.h"
#include "messagelog.h"
#include "servercontrol.h"
#include "sessionserver.h"

#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace lumora {

class TfrmServerSendMsg;
class TfrmServerRecvMsg;

class TfrmServerMain : public QMainWindow, public ServerControl {
    Q_OBJECT
public:
    explicit TfrmServerMain(const QString &programFolder, QWidget *parent = nullptr);
    ~TfrmServerMain() override;

    // Once at start: empties the list and starts listening (when the database is connected).
    void FormShow();

    void DisConnectAll() override;
    void StopListening() override;
    void EndProgram() override;
    // The end has begun (a box that was open when it began has returned since).
    bool isEnding() const { return m_ending; }
    // Tests replace the end of the program.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    // Something the operator must learn once: written to the session log and shown.
    void Announce(const MessageText &message);
    // A state of the database server: written to the session log and shown in the status bar.
    void NoteDatabaseState(const QString &text);
    // SIGTERM: the workstations are told and the program ends, without a box on the way.
    void EndOnSignal();

    void BackupDatabase();
    void Timer1Timer();
    void RefreshSessions();
    void restoreFromTray();

    void DisConnectCurrentClick();
    void DisConnectAllClick();
    void SendMsgClick();
    void RecvMsgClick();
    void BackupClick();
    void RestoreClick();
    void ClearClick();
    void PortClick();

    SessionServer *SSKServer;
    QTableWidget *DBGServer;
    QLabel *panel0;
    QLabel *panel1;
    QLabel *panel2;
    QTimer *Timer1;
    TfrmServerSendMsg *frmSendMsg;
    TfrmServerRecvMsg *frmRecvMsg;
    bool bSendError = false;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void onMessage(const QString &body);
    void onSocketFault(SessionSocketFault fault);
    void onPeerError(const QString &peer, const QString &text);
    // Boxes raised by what the workstations send are queued and shown one at a time from
    // the event loop, never inside a socket's handler.
    void notify(const MessageText &message);
    void showNotices();
    // The session list's grid, patched row by row as workstations come and go.
    int gridRowOf(const QString &ip, const QString &port) const;
    void setGridRow(int r, const SessionRow &row);
    void addGridRow(const SessionRow &row);
    void moveGridRow(const QString &ip, const QString &previousPort, const SessionRow &row);
    void removeGridRow(const QString &ip, const QString &port);
    bool selectedRow(SessionRow *row) const;
    int countSessions();
    bool refuseWithoutSessions();
    QString backupFolder() const;

    QString m_folder;
    QDateTime ServerStartTime;
    std::unique_ptr<DailyBackupTrigger> m_trigger;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_ending = false;
    QList<MessageText> m_notices;
    bool m_showingNotices = false;
    PeerErrorLog m_peerLog;
    std::function<void()> m_endProgram;
};

} // namespace lumora
