/*
 * Runs the server's main window. A SessionServer accepts workstations, a SessionListModel shown in
 * DBGServer mirrors their sessions, and menus open the backup, restore, clearing, port and message
 * dialogs. FormShow must follow construction: it starts the uptime clock and the daily backup
 * trigger, clears stored sessions, fills the list and starts listening. Incoming messages and
 * errors become notices that a queued call shows one box at a time. m_ending marks shutdown; once
 * it is set, boxes give way to log records and closeEvent skips its questions.
 */
#include "tfrmservermain.h"

#include "adminpasswordcheck.h"
#include "clock.h"
#include "databasebackup.h"
#include "databaseerror.h"
#include "db.h"
#include "longtask.h"
#include "longtaskdialog.h"
#include "lumoraconfig.h"
#include "messages.h"
#include "serverstate.h"
#include "servertexts.h"
#include "tfrmabout.h"
#include "tfrmdatabackup.h"
#include "tfrmdataclearall.h"
#include "tfrmdatarestore.h"
#include "tfrmlocatport_set.h"
#include "tfrmserverrecvmsg.h"
#include "tfrmserversendmsg.h"
#include "tfrmstartbywindows.h"
#include "waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace lumora {

namespace {
// How long the end waits for "Disconnect" to leave for the workstations.
constexpr int kEndSessionsWaitMs = 2000;
} // namespace

TfrmServerMain::TfrmServerMain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_folder(programFolder), m_peerLog(SessionLogFileName(programFolder))
{
    setWindowTitle(kServerMainCaption);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(495, 248);

    SSKServer = new SessionServer(this);
    // Limits come from the shared config and are set before any listen.
    SSKServer->setLimits(SessionLimits::fromConfig(LumoraConfig::instance()));
    // Incremental changes are applied to the model in place; a reset reloads every row from the
    // database.
    connect(SSKServer, &SessionServer::sessionsChanged, this, &TfrmServerMain::applySessionChanges);
    connect(SSKServer, &SessionServer::sessionsReset, this, &TfrmServerMain::RefreshSessions);
    connect(SSKServer, &SessionServer::messageReceived, this, &TfrmServerMain::onMessage);
    connect(SSKServer, &SessionServer::peerError, this, &TfrmServerMain::onPeerError);
    // Refused peers are only logged and never produce a box.
    connect(SSKServer, &SessionServer::peerRefused, this,
            [this](const QString &peer, const QString &reason) { m_peerLog.record(peer, reason, false); });
    connect(SSKServer, &SessionServer::socketFault, this, &TfrmServerMain::onSocketFault);

    sessionList = new SessionListModel(this);
    DBGServer = new QTableView(this);
    DBGServer->setObjectName(QStringLiteral("DBGServer"));
    DBGServer->setModel(sessionList);
    // Rows of one height: the view need not measure each of many thousand rows.
    DBGServer->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widths of the four columns, from left to right.
    const int widths[] = {90, 120, 80, 150};
    for (int i = 0; i < 4; ++i)
        DBGServer->setColumnWidth(i, widths[i]);
    DBGServer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGServer->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGServer->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGServer->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(DBGServer);

    panel0 = new QLabel(this);
    panel1 = new QLabel(this);
    panel2 = new QLabel(this);
    panel0->setMinimumWidth(160);
    panel1->setMinimumWidth(90);
    panel1->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(panel0);
    statusBar()->addWidget(panel1);
    statusBar()->addWidget(panel2, 1);

    frmSendMsg = new TfrmServerSendMsg(SSKServer, this);
    frmRecvMsg = new TfrmServerRecvMsg(m_folder, this);

    // FormCreate: the default backup folder, the tray icon.
    QDir().mkpath(m_folder + QStringLiteral("backup"));
    buildMenus();

    Timer1 = new QTimer(this);
    // One tick per second drives both the uptime text and the daily backup check.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmServerMain::Timer1Timer);
    Timer1->start();
}

TfrmServerMain::~TfrmServerMain()
{
    // m_tray is null when no tray was available, hence the check.
    if (m_tray)
        m_tray->hide();
}

void TfrmServerMain::buildMenus()
{
    QMenu *system = menuBar()->addMenu(QStringLiteral("系统管理(&S)"));
    system->addAction(QStringLiteral("开机自动运行(&S)"), this, [this] {
        TfrmStartByWindows dialog(AutostartEntry(), this);
        dialog.exec();
    });
    QAction *hideAction = system->addAction(QStringLiteral("隐藏到托盘(&H)"), this, [this] {
        showMinimized();
        hide();
    });
    system->addSeparator();
    system->addAction(QStringLiteral("断开当前用户(&C)"), this, &TfrmServerMain::DisConnectCurrentClick);
    system->addAction(QStringLiteral("断开所有用户(&A)"), this, &TfrmServerMain::DisConnectAllClick);
    system->addSeparator();
    system->addAction(QStringLiteral("默认端口(&P)"), this, &TfrmServerMain::PortClick);
    system->addSeparator();
    system->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);

    QMenu *database = menuBar()->addMenu(QStringLiteral("数据库操作(&D)"));
    database->addAction(QStringLiteral("数据备份(&B)"), this, &TfrmServerMain::BackupClick);
    database->addAction(QStringLiteral("数据恢复(&R)"), this, &TfrmServerMain::RestoreClick);
    database->addSeparator();
    database->addAction(QStringLiteral("数据清除(&D)"), this, &TfrmServerMain::ClearClick);

    QMenu *messages = menuBar()->addMenu(QStringLiteral("消息管理(&M)"));
    messages->addAction(QStringLiteral("发送消息(&X)"), this, &TfrmServerMain::SendMsgClick);
    messages->addAction(QStringLiteral("接收消息(&Y)"), this, &TfrmServerMain::RecvMsgClick);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于(&A)"), this, [this] {
        TfrmAbout about(this);
        about.exec();
    });

    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("断开当前用户"), this, &TfrmServerMain::DisConnectCurrentClick);
    popup->addAction(QStringLiteral("断开所有用户"), this, &TfrmServerMain::DisConnectAllClick);
    popup->addSeparator();
    popup->addAction(QStringLiteral("发送消息"), this, &TfrmServerMain::SendMsgClick);
    popup->addAction(QStringLiteral("接收消息"), this, &TfrmServerMain::RecvMsgClick);
    // The view reports the point in viewport coordinates; it is mapped to screen coordinates for
    // the popup.
    connect(DBGServer, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(DBGServer->viewport()->mapToGlobal(at)); });

    // Without a notification area the window must stay reachable.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // With no tray, the hide item is disabled and no tray icon is made, so m_tray stays null.
        hideAction->setEnabled(false);
        return;
    }
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("Quorvane固定资产管理系统 网络版 服务器端"));
    auto *trayMenu = new QMenu(this);
    trayMenu->addAction(QStringLiteral("还原主窗体"), this, &TfrmServerMain::restoreFromTray);
    trayMenu->addSeparator();
    trayMenu->addAction(QStringLiteral("退    出"), this, &QWidget::close);
    m_tray->setContextMenu(trayMenu);
    // Only a double click restores the window; a single click does nothing here.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
    });
    m_tray->show();
}

void TfrmServerMain::restoreFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void TfrmServerMain::FormShow()
{
    // Uptime is counted from here, not from construction.
    ServerStartTime = Clock::now();
    // The trigger is created here, so Timer1Timer does no backup check before FormShow has run.
    m_trigger = std::make_unique<DailyBackupTrigger>(ServerStartTime.time());
    panel1->setText(QStringLiteral("服务器端"));
    // Without a database the window still shows, but it neither clears sessions nor listens.
    if (!Db::isOpen())
        return;
    try {
        // Stored sessions are cleared before the list is filled and listening starts.
        SessionServer::ClearSessions();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    // EndProgram can run while the error box above is open; it sets m_ending, and the rest of the
    // start is then skipped.
    if (m_ending) // ended while the box was open
        return;
    RefreshSessions();
    // The port text comes from the settings in the program folder, and panel2 shows it together
    // with the local IP.
    const QString port = ListeningPortText(m_folder);
    panel2->setText(QStringLiteral("本机IP：") + LocalIpAddress() + QStringLiteral(" 通信端口：") + port);
    QString error;
    if (!SSKServer->listen(port, &error))
        Messages::databaseError(error, this);
}

void TfrmServerMain::RefreshSessions()
{
    QList<SessionRow> rows;
    try {
        if (Db::isOpen())
            rows = SessionServer::Sessions();
    } catch (const DbError &error) {
        // On the way out nobody is there to answer a box.
        if (m_ending)
            m_peerLog.record(QString(), error.message(), false);
        else
            ShowDatabaseError(error, DatabaseAction::Read, this);
        // On a read error the model keeps its old rows.
        return;
    }
    keepSelection([&] { sessionList->reset(rows); });
}

void TfrmServerMain::applySessionChanges(const QList<SessionChange> &changes)
{
    keepSelection([&] { sessionList->apply(changes); });
}

// Keeps the operator's row across a model change. The selected session is found again by IP and
// port. If it is gone, the old row index is kept, clamped into the new count: with row 5 selected,
// if its session leaves and 4 rows remain, row 3 is selected. With no current row, row 0 is
// selected. An empty list selects nothing.
void TfrmServerMain::keepSelection(const std::function<void()> &change)
{
    SessionRow selected;
    const bool hadSelection = selectedRow(&selected);
    const int current = DBGServer->currentIndex().row();
    change();
    const int rows = sessionList->rowCount();
    if (rows == 0)
        return;
    int r = hadSelection ? sessionList->find(selected.ip, selected.port) : -1;
    if (r < 0)
        r = qBound(0, current, rows - 1);
    // selectRow is skipped when the row is already current, so the selection does not change for
    // nothing.
    if (DBGServer->currentIndex().row() != r)
        DBGServer->selectRow(r);
}

bool TfrmServerMain::selectedRow(SessionRow *row) const
{
    const int r = DBGServer->currentIndex().row();
    // The range check covers -1, meaning no current row, and a row the model no longer has.
    if (r < 0 || r >= sessionList->rowCount())
        return false;
    *row = sessionList->at(r);
    return true;
}

int TfrmServerMain::countSessions()
{
    try {
        // No database counts as zero sessions; a read error is shown and also counts as zero.
        return Db::isOpen() ? SessionServer::SessionCount() : 0;
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return 0;
    }
}

bool TfrmServerMain::refuseWithoutSessions()
{
    if (countSessions() > 0)
        return false;
    Messages::info(QStringLiteral("提示"), QStringLiteral("表格内没有登陆的用户！"), this);
    return true;
}

void TfrmServerMain::DisConnectCurrentClick()
{
    if (refuseWithoutSessions())
        return;
    SessionRow row;
    if (!selectedRow(&row))
        return;
    if (!Messages::question(QStringLiteral("提示"),
                            QStringLiteral("是否要断开当前的客户端：") + row.user + QStringLiteral(" 吗？"),
                            this))
        return;
    try {
        // The session is addressed by IP and port, the same key keepSelection uses.
        SSKServer->DisConnectCurrent(row.ip, row.port);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
}

void TfrmServerMain::DisConnectAllClick()
{
    if (refuseWithoutSessions())
        return;
    if (Messages::question(QStringLiteral("提示"), QStringLiteral("是否要断开所有的客户端？"), this))
        DisConnectAll();
}

void TfrmServerMain::DisConnectAll()
{
    // Without a database there is nothing to disconnect, and an empty error string means every
    // disconnect went through.
    if (!Db::isOpen())
        return;
    const QString error = SSKServer->DisConnectAll();
    if (error.isEmpty())
        return;
    // On the way out nobody is there to answer a box.
    if (m_ending)
        m_peerLog.record(QString(), error, false);
    else
        ShowDatabaseError(error, DatabaseAction::Save, this);
}

void TfrmServerMain::StopListening()
{
    SSKServer->stopListening();
}

void TfrmServerMain::EndProgram()
{
    // m_ending is set first, so the closeEvent reached through close takes its quiet path and
    // notices stop.
    m_ending = true;
    // When m_endProgram is set it takes over the whole end; otherwise the window closes and the
    // application exits.
    if (m_endProgram) {
        m_endProgram();
        return;
    }
    close();
    // exit(), not quit(): it also leaves a box's loop before the main loop runs.
    QCoreApplication::exit(0);
}

void TfrmServerMain::onMessage(const QString &body, const QString &from)
{
    // Every message reaches the receive window, even during shutdown; only the boxes are skipped.
    frmRecvMsg->addMessage(body);
    if (m_ending)
        return;
    // A workstation that already has a box waiting or open gets the new text joined into that box,
    // and an open box is updated in place.
    if (const std::shared_ptr<WorkstationBox> box = m_messageBoxes.value(from)) {
        box->joined.add(body);
        if (box->open)
            box->open->setText(box->joined.text());
        return;
    }
    auto box = std::make_shared<WorkstationBox>();
    box->joined.add(body);
    m_messageBoxes.insert(from, box);
    // A new workstation gets a single queue entry; its later messages join its box instead of
    // queueing again.
    m_notices.append({from, {}});
    // showNotices is queued rather than called, so this handler returns before any modal box
    // starts.
    if (!m_showingNotices)
        QMetaObject::invokeMethod(this, &TfrmServerMain::showNotices, Qt::QueuedConnection);
}

void TfrmServerMain::onPeerError(const QString &peer, const QString &text)
{
    // A peer error is shown only when record returns true; otherwise it is only logged.
    if (m_peerLog.record(peer, text, true))
        notify({QStringLiteral("错误"), DatabaseErrorText(DatabaseAction::Save, text), MessageIcon::Critical});
}

void TfrmServerMain::notify(const MessageText &message)
{
    if (m_ending)
        return;
    m_notices.append({QString(), message});
    if (!m_showingNotices)
        QMetaObject::invokeMethod(this, &TfrmServerMain::showNotices, Qt::QueuedConnection);
}

void TfrmServerMain::showNotices()
{
    // One box at a time; what arrives meanwhile waits its turn. After the box nothing here
    // touches a connection, so a workstation may go away while the box is open.
    if (m_showingNotices)
        return;
    m_showingNotices = true;
    // The loop stops as soon as m_ending is set, and any notices left are never shown.
    while (!m_notices.isEmpty() && !m_ending) {
        const Notice notice = m_notices.takeFirst();
        if (notice.from.isEmpty()) {
            Messages::show(notice.message, QMessageBox::Ok, QMessageBox::NoButton, this);
            continue;
        }
        const std::shared_ptr<WorkstationBox> box = m_messageBoxes.value(notice.from);
        if (!box)
            continue;
        // The box text is taken when the box opens, and box->open lets onMessage change the text
        // while it is showing.
        LiveMessage live({QStringLiteral("提示"), box->joined.text(), MessageIcon::Information});
        box->open = &live;
        Messages::show(live, this);
        box->open = nullptr;
        // The entry is removed only after the box closes, so messages that arrive meanwhile join
        // the open box instead of queueing a new one.
        m_messageBoxes.remove(notice.from);
    }
    m_showingNotices = false;
}

void TfrmServerMain::onSocketFault(SessionSocketFault fault)
{
    QString text;
    switch (fault) {
    case SessionSocketFault::Send:
        // A send fault counts only while bSendError is set, which SendMsgClick does around its
        // send dialog.
        if (!bSendError)
            return;
        text = QStringLiteral("服务器端发送消息失败!");
        break;
    case SessionSocketFault::Receive:
        text = QStringLiteral("接收消息失败!");
        break;
    case SessionSocketFault::Connect:
        text = QStringLiteral("连接失败!");
        break;
    case SessionSocketFault::Lookup:
        text = QStringLiteral("查找失败!");
        break;
    case SessionSocketFault::Other:
        // Other faults are ignored.
        return;
    }
    // A failed send of the operator's own message is always reported; the rest a peer or the
    // network causes, so they are logged and shown at most once a minute.
    if (fault == SessionSocketFault::Send || m_peerLog.record(QString(), text, true))
        notify({QStringLiteral("错误"), text, MessageIcon::Critical});
}

void TfrmServerMain::SendMsgClick()
{
    if (countSessions() == 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("没有连接有客户端，无法发送消息！"), this);
        return;
    }
    SessionRow row;
    selectedRow(&row);
    // bSendError brackets the modal send dialog, so only faults of that send are reported.
    bSendError = true;
    frmSendMsg->setAddressee(row.user, row.ip, row.port);
    frmSendMsg->exec();
    bSendError = false;
}

void TfrmServerMain::RecvMsgClick()
{
    frmRecvMsg->exec();
}

void TfrmServerMain::Timer1Timer()
{
    // Uptime in seconds since FormShow; before FormShow the panel stays blank.
    if (ServerStartTime.isValid())
        panel0->setText(UptimeText(ServerStartTime.secsTo(Clock::now())));
    if (!m_trigger || !Db::isOpen())
        return;
    try {
        const BackupSettings settings = BackupSettings::read();
        // The settings are read again on each tick, so a change saved in the settings dialog is
        // used within a second; a backup starts when tick returns true.
        if (m_trigger->tick(Clock::time(), settings.autoBackup, settings.autoBackupTime))
            BackupDatabase();
    } catch (const DbError &) {
        // the tick tries again in a second
    }
}

void TfrmServerMain::Announce(const MessageText &message)
{
    // Each \r becomes a space so the log entry stays on one line; the box still shows the original
    // text.
    m_peerLog.record(QString(), QString(message.text).replace(u'\r', u' '), false);
    Messages::show(message, QMessageBox::Ok, QMessageBox::NoButton, this);
}

void TfrmServerMain::NoteDatabaseState(const QString &text)
{
    m_peerLog.record(QString(), text, false);
    panel1->setText(text);
    panel1->setToolTip(text);
}

void TfrmServerMain::EndOnSignal()
{
    // Ending on a signal skips closeEvent's questions: m_ending is set first, so DisConnectAll
    // logs its errors instead of showing boxes, and EndProgram then closes.
    m_ending = true;
    DisConnectAll();
    EndProgram();
}

QString TfrmServerMain::backupFolder() const
{
    // The path ends in a slash.
    return m_folder + QStringLiteral("backup/");
}

void TfrmServerMain::BackupDatabase()
{
    // The daily tick may come again while a backup's window is up; one backup at a time.
    static bool running = false;
    // running is a function-level static, so one guard is shared by every call on any window.
    if (running)
        return;
    running = true;
    const BackupRun run =
        DatabaseBackup(ServerState::instance().target(), backupFolder()).StartBackupDatabase(this);
    // owner deletes the task when this method returns; the error text below is read from it before
    // that.
    const std::unique_ptr<LongTask> owner(run.task);
    // The dump runs beside the event loop, so workstations keep getting their answers.
    LongTaskDialog dialog(run.task, QStringLiteral("数据备份"), QStringLiteral("正在备份数据，请稍候..."),
                          this);
    // A false result from run means the backup failed, and the box shows the task's error text.
    const bool ok = dialog.run();
    running = false;
    if (!ok)
        Messages::show({QStringLiteral("提示"),
                        QStringLiteral("数据备份失败！\r\r") + run.task->result().error,
                        MessageIcon::Critical},
                       QMessageBox::Ok, QMessageBox::NoButton, this);
}

void TfrmServerMain::BackupClick()
{
    Tfrmdatabackup dialog(
        ServerState::instance().target(), backupFolder(), [this] { RefreshSessions(); }, this);
    dialog.exec();
}

void TfrmServerMain::RestoreClick()
{
    // A restore is refused while any session is stored; only then is the admin password asked for.
    if (countSessions() > 0) {
        Messages::warning(
            QStringLiteral("提示"),
            QStringLiteral("数据恢复将断开所有与服务器连接的客户端，\r\r请先断开才能恢复数据！"), this);
        return;
    }
    if (!AdminPasswordCheck(this, QStringLiteral("输入的系统管理员密码错误！无权恢复数据。")))
        return;
    // The window itself is passed as the ServerControl, so the dialog can drop workstations, stop
    // listening and end the program.
    Tfrmdatarestore dialog(ServerState::instance().target(), backupFolder(), this, this);
    dialog.exec();
}

void TfrmServerMain::ClearClick()
{
    if (!AdminPasswordCheck(this, QStringLiteral("输入的系统管理员密码错误！无权清除数据。")))
        return;
    // The window is the ServerControl here too, which the dialog uses to shut down after a clear.
    Tfrmdataclearall dialog(this, this);
    dialog.exec();
}

void TfrmServerMain::PortClick()
{
    // The port cannot change while any session is stored.
    if (countSessions() >= 1) {
        Messages::warning(QStringLiteral("提示"),
                          QStringLiteral("已经连接了客户端，暂时不能设置服务器电脑的端口！"), this);
        return;
    }
    TfrmLocatPort_Set dialog(
        m_folder, [this](const QString &text) { panel2->setText(text); }, this);
    dialog.exec();
}

void TfrmServerMain::closeEvent(QCloseEvent *event)
{
    // When already ending, there are no questions: workstations are told, with a wait of up to
    // kEndSessionsWaitMs, and the close goes ahead.
    if (m_ending) {
        SSKServer->endSessions(kEndSessionsWaitMs);
        event->accept();
        return;
    }
    const int listed = countSessions();
    // A count of zero or less, which includes no database and a read error, picks the milder
    // question.
    const QString question = listed <= 0 ? QStringLiteral("确定关闭服务器端吗？客户机将无法使用！")
                                         : QStringLiteral("确定关闭服务器端吗？客户机将断开连接！");
    if (!Messages::question(QStringLiteral("提示"), question, this)) {
        event->ignore();
        return;
    }
    // The backup offered on exit needs the database and runs before workstations are dropped.
    if (Db::isOpen()) {
        try {
            const BackupSettings settings = BackupSettings::read();
            if (settings.exitBackHint) {
                // The folder named in the question comes from AutomaticBackupFolder, given the
                // stored path and the default folder.
                const QString folder = AutomaticBackupFolder(settings.backPath, backupFolder());
                if (Messages::question(QStringLiteral("提示"),
                                       QStringLiteral("您确实要备份数据吗？备份数据将存放\r\r在〖") + folder +
                                           QStringLiteral("〗中！"),
                                       this))
                    BackupDatabase();
            }
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    }
    if (listed > 0)
        DisConnectAll();
    // m_ending is set only after the questions and the disconnect, so errors up to here still
    // appear as boxes; from here on, notices stop.
    m_ending = true;
    // Every workstation still connected (listed or not) is told before the database stops.
    SSKServer->endSessions(kEndSessionsWaitMs);
    event->accept();
    if (!m_endProgram)
        QCoreApplication::exit(0);
    else
        m_endProgram();
}

} // namespace lumora
