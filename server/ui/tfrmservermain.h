// The server program's main window: the list of connected workstations and every command.
#pragma once

#include "dailybackuptrigger.h"
#include "joinedmessages.h"
#include "messagekind.h"
#include "messagelog.h"
#include "servercontrol.h"
#include "sessionlistmodel.h"
#include "sessionserver.h"

#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

class QItemSelection;

namespace lumora {

class LiveMessage;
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
    QTableView *DBGServer;
    SessionListModel *sessionList;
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
    void onMessage(const QString &body, const QString &from);
    void onSocketFault(SessionSocketFault fault);
    void onPeerError(const QString &peer, const QString &text);
    // Boxes raised by what the workstations send are queued and shown one at a time from
    // the event loop, never inside a socket's handler. A workstation's messages share one box:
    // those that come while it waits or is open are joined into it.
    void notify(const MessageText &message);
    void showNotices();
    // The session list, patched a batch of changes at a time; the selected workstation stays
    // selected (or its neighbour, when it went).
    void applySessionChanges(const QList<SessionChange> &changes);
    void keepSelection(const std::function<void()> &change);
    bool selectedRow(SessionRow *row) const;
    int countSessions();
    bool refuseWithoutSessions();
    QString backupFolder() const;

    QString m_folder;
    QDateTime ServerStartTime;
    std::unique_ptr<DailyBackupTrigger> m_trigger;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_ending = false;
    struct Notice {
        QString from; // a workstation's messages: its connection; else empty
        MessageText message;
    };
    struct WorkstationBox {
        JoinedMessages joined;
        LiveMessage *open = nullptr;
    };
    QList<Notice> m_notices;
    QHash<QString, std::shared_ptr<WorkstationBox>> m_messageBoxes; // waiting or open, by connection
    bool m_showingNotices = false;
    PeerErrorLog m_peerLog;
    std::function<void()> m_endProgram;
};

} // namespace lumora
