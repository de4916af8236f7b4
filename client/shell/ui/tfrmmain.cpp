/*
 * Builds the main window: a search bar above a navigation tree, beside a splitter that holds the
 * asset grid over an attached-asset tab, plus a status bar. Menu handlers only call runCommand,
 * which runs a named entry in the shared CommandTable. The constructor registers the shell's
 * entries, and the destructor withdraws exactly those names. The grid's model is patched row by
 * row from RegisterEvents rather than reloaded. The constructor only prepares; a program-driven
 * show after login loads the layouts, tree and rows, and closing logs out, closes the databases,
 * tells the server and ends the program.
 */
#include "tfrmmain.h"

#include "accessorypanel.h"
#include "checkpermission.h"
#include "clock.h"
#include "commandtable.h"
#include "currentassetprints.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "db.h"
#include "endprogram.h"
#include "exportgridtoexcel.h"
#include "gridtableview.h"
#include "logsizealert.h"
#include "lumoraconfig.h"
#include "mainstatusbar.h"
#include "mainwindowsettings.h"
#include "messages.h"
#include "navigationtree.h"
#include "operatorlogin.h"
#include "producttexts.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "registercommands.h"
#include "registerlist.h"
#include "registerprints.h"
#include "scratchdb.h"
#include "searchbar.h"
#include "session.h"
#include "tdm.h"
#include "tempzcinfo.h"
#include "tfrmabout.h"
#include "tfrmgsxx.h"
#include "tfrmlikai.h"
#include "tfrmrelogin.h"
#include "tfrmrzinfo.h"
#include "tfrmsendmessage.h"
#include "tfrmsetquanxian.h"
#include "tfrmsetquanxian_add.h"
#include "tfrmsetquanxian_edit.h"
#include "tfrmsystemset.h"
#include "tfrmwnl.h"
#include "toolprograms.h"
#include "waitcursor.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace lumora {

namespace {
// Opens a window of the shell modally (the command table checked the right before).
template <typename Window, typename... Args> void OpenForm(QWidget *parent, Args &&...args)
{
    // The forwarded arguments come first and the parent last. The window lives on the stack and is
    // destroyed when exec() returns.
    Window window(std::forward<Args>(args)..., parent);
    window.exec();
}
} // namespace

QString TfrmMain::ProductName()
{
    return lumora::ProductName();
}

QString TfrmMain::ApplicationTitle()
{
    return lumora::ApplicationTitle();
}

QString TfrmMain::HelpFile()
{
    // The result is a plain concatenation, so it relies on ProgramFolder() ending with a
    // separator.
    return ProgramFolder() + QStringLiteral("help/index.html");
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    resize(1024, 700);

    createFrame();
    createMenus();
    createToolBar();
    createGridPopup();
    // The order matters: createFrame must run first, because the registered lambdas use Panel1,
    // DBGridEh1 and FssbPanel.
    registerShellCommands();
    followRegisterEvents();
    if (TDM *dm = TDM::instance())
        connect(dm, &TDM::sessionEndedByServer, this, &QWidget::close);

    Timer1 = new QTimer(this);
    // Timer1 drives the clock every second. Timer3 is started by FormShow and stops itself on its
    // first tick, so the log-size check runs once, about a second after the window is shown.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, &TfrmMain::Timer3Timer);

    // FormCreate clears LoggedIn, so FormShow does nothing until a login sets it.
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Only names this window added are removed; entries registered by other subsystems stay in the
    // shared table.
    for (const QString &name : std::as_const(m_shellCommands))
        CommandTable::instance().remove(name);
}

void TfrmMain::registerShellCommands()
{
    // Each wrapper ignores the CommandContext. The second argument is the permission name handed
    // to the table, and many entries pass an empty one. Each name is kept for the destructor.
    auto add = [this](const char *name, const char *permission, std::function<void()> open) {
        const QString command = QString::fromUtf8(name);
        CommandTable::instance().add(command, QString::fromUtf8(permission),
                                     [open = std::move(open)](const CommandContext &) { open(); });
        m_shellCommands << command;
    };
    add("Menu_system_likai", "", [this] {
        // The main window is hidden while the lock dialog runs, and this lambda does not show it
        // again after exec() returns.
        hide();
        Tfrmlikai lock(this);
        lock.exec();
    });
    add("Menu_system_relogin", "", [this] { OpenForm<Tfrmrelogin>(this); });
    add("Menu_system_exit", "", [this] { close(); });
    add("Menu_system_passedit", "xtgl_modi_pass",
        [this] { OpenForm<Tfrmsetquanxian_edit>(this, Session::instance().CurrentOperator); });
    add("Menu_system_czy_add_edit", "xtgl_add_edit_user", [this] { OpenForm<Tfrmsetquanxian_add>(this); });
    add("Menu_system_czy_quanxian", "xtgl_setquanxian", [this] { OpenForm<Tfrmsetquanxian>(this); });
    add("Menu_system_xtrz", "xtgl_xtrz", [this] { OpenForm<Tfrmrzinfo>(this); });
    add("Menu_system_xtcs_set", "xtgl_xtcs", [this] { OpenForm<Tfrmsystemset>(this); });
    add("Menu_base_gsxxedit", "base_gsxx_set", [this] { OpenForm<Tfrmgsxx>(this); });
    add("Menu_tools_sendmsg", "", [this] { OpenForm<TfrmSendMessage>(this); });
    add("Menu_tools_jsq", "", [this] { ToolPrograms::Start(ToolPrograms::Tool::Calculator, this); });
    add("Menu_tools_jsb", "", [this] { ToolPrograms::Start(ToolPrograms::Tool::Notepad, this); });
    add("Menu_tools_wnl", "", [this] { OpenForm<Tfrmwnl>(this); });
    add("Menu_help_shuming", "", [this] {
        const QString file = HelpFile();
        // The desktop opens the page; a missing page is said here, where the operator looks.
        if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            Messages::warning(QStringLiteral("提示"), QStringLiteral("无法打开帮助文件：") + file, this);
    });
    add("Menu_help_about", "", [this] { OpenForm<Tfrmabout>(this); });
    add("pop_Refresh", "", [this] { Panel1->pop_RefreshClick(); });
    // Exports check no right.
    add("Menu_tjbb_toexcel", "", [this] {
        // The register grid is exported under the FieldShow header rule for the zcinfo table. The
        // confirmation text and the empty-grid text are passed in here.
        ExportGridToExcel(DBGridEh1,
                          {ExcelHeaderRule::FieldShow, QStringLiteral("zcinfo"), 20, QStringLiteral("固定资产数据"),
                           QStringLiteral("确实要将表格内的固定资产数据导出到EXCEL文件吗？"),
                           QStringLiteral("表格内没有要导出的资产信息记录！"), {}, {}},
                          this);
    });
    add("TBtn_ExportFszc", "", [this] { FssbPanel->TBtn_ExportFszcClick(); });
    // Each subsystem returns the names it added; they are appended here so the destructor
    // withdraws them too.
    m_shellCommands << RegisterRegisterPrints(CommandTable::instance(), DBGridEh1);
    m_shellCommands << RegisterCurrentAssetPrints(CommandTable::instance(), DBGridEh1, FssbPanel);
    m_shellCommands << RegisterMainWindowCommands(CommandTable::instance());
}

bool TfrmMain::runCommand(const QString &name)
{
    // This window is passed for both members of the context; the table's result is returned
    // unchanged.
    return CommandTable::instance().run(name, {this, this});
}

void TfrmMain::followRegisterEvents()
{
    // Patched rows bring the footers along: the grid follows its model's row changes.
    RegisterEvents &events = RegisterEvents::instance();
    connect(&events, &RegisterEvents::captionChanged, this, &QWidget::setWindowTitle);
    // Each changed id refreshes only its own row. A database error stops the loop at the failing
    // id, and rows before it stay refreshed.
    connect(&events, &RegisterEvents::assetsChanged, this, [this](const QList<qint64> &ids) {
        try {
            for (qint64 id : ids)
                FDQy_Zcinfo->refreshRow(id);
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
    });
    connect(&events, &RegisterEvents::assetsRemoved, this, [this](const QList<qint64> &ids) {
        // Removed ids leave the model directly, without a query, so there is no database error to
        // catch.
        for (qint64 id : ids)
            FDQy_Zcinfo->removeRowById(id);
    });
    // The tables the tree lists; the others change no node.
    static const QStringList treeTables = {"zcfl", "bmfl", "zjfs_set", "syqk_set", "cfdd_set", "bgry"};
    connect(&events, &RegisterEvents::baseDataChanged, this, [this](const QString &table) {
        // While the window is hidden, changes are ignored.
        if (!isVisible())
            return;
        if (treeTables.contains(table))
            LoadTree_Zcfl();
        // A renamed custom field is a column title of the register grid.
        if (table == QLatin1String("zdsz"))
            LoadGirdView();
    });
    connect(&events, &RegisterEvents::registerTextsRenamed, this, [this](const QString &table) {
        if (!isVisible())
            return;
        // A rename reopens the rows and keeps the current asset; the tree is rebuilt only for
        // tables it lists.
        reload();
        if (treeTables.contains(table))
            LoadTree_Zcfl();
    });
}

std::optional<RegisterRow> TfrmMain::currentRow() const
{
    const int row = DBGridEh1->currentRow();
    // A grid with no current row, or an index beyond the model's rows, gives nullopt.
    if (row < 0 || row >= FDQy_Zcinfo->rowCount())
        return std::nullopt;
    RegisterRow result;
    result.id = FDQy_Zcinfo->rowId(row);
    for (int column = 0; column < FDQy_Zcinfo->columnCount(); ++column)
        result.values.insert(FDQy_Zcinfo->fieldName(column), FDQy_Zcinfo->value(row, column));
    return result;
}

QList<qint64> TfrmMain::selectedIds() const
{
    // The list's row order, whatever order the rows were clicked in.
    QList<qint64> ids = InGridOrder(shownIds(), DBGridEh1->selectedIds());
    if (ids.isEmpty()) {
        if (const std::optional<RegisterRow> row = currentRow())
            ids << row->id;
    }
    return ids;
}

void TfrmMain::clearSelection()
{
    DBGridEh1->view()->clearSelection();
}

QList<RegisterRow> TfrmMain::rows(const QList<qint64> &ids, const QStringList &fields) const
{
    QList<int> columns;
    // An empty field list means every column. Negative columns are skipped below, so a requested
    // field with no column is left out of values.
    if (fields.isEmpty()) {
        for (int column = 0; column < FDQy_Zcinfo->columnCount(); ++column)
            columns << column;
    } else {
        for (const QString &field : fields)
            columns << FDQy_Zcinfo->columnOf(field);
    }
    QList<RegisterRow> result;
    result.reserve(ids.size());
    for (qint64 id : ids) {
        // Ids not in the model are skipped, so the result can be shorter than ids; it keeps the
        // order of ids.
        const int row = FDQy_Zcinfo->rowOfId(id);
        if (row < 0)
            continue;
        RegisterRow &shown = result.emplace_back();
        shown.id = id;
        shown.values.reserve(columns.size());
        for (int column : columns) {
            if (column >= 0)
                shown.values.insert(FDQy_Zcinfo->fieldName(column), FDQy_Zcinfo->value(row, column));
        }
    }
    return result;
}

bool TfrmMain::setCurrentId(qint64 id)
{
    return DBGridEh1->goToId(id);
}

void TfrmMain::reload()
{
    // The same condition is reopened and the cursor returns to the remembered asset if it is still
    // listed; the result of goToId is ignored.
    const std::optional<RegisterRow> row = currentRow();
    DataSource1->open(DataSource1->condition());
    if (row)
        DBGridEh1->goToId(row->id);
}

void TfrmMain::reloadWith(const SqlCondition &condition)
{
    // Unlike reload(), this does not return the cursor to the previous row.
    DataSource1->open(condition);
}

void TfrmMain::reloadAttached()
{
    FssbPanel->reload();
}

QList<qint64> TfrmMain::shownIds() const
{
    // Every row of the list: one still streaming in is waited for.
    FDQy_Zcinfo->waitUntilLoaded();
    QList<qint64> ids;
    ids.reserve(FDQy_Zcinfo->rowCount());
    for (int row = 0; row < FDQy_Zcinfo->rowCount(); ++row)
        ids << FDQy_Zcinfo->rowId(row);
    return ids;
}

void TfrmMain::createFrame()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new SearchBar(central);
    layout->addWidget(Panel1);

    Splitter2 = new QSplitter(Qt::Horizontal, central);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    TreeView1 = new NavigationTree(Splitter2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    Splitter1 = new QSplitter(Qt::Vertical, Splitter2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    // The model is owned by the window, while the grid is a child of the vertical splitter.
    // RegisterList ties the two together.
    FDQy_Zcinfo = new QueryRowsModel(this);
    DBGridEh1 = new DataGrid(Splitter1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    GridTableView *view = DBGridEh1->view();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setToolTip(QStringLiteral("双击修改固定资产，右键弹出高级菜单！\n\n"
                                    "使用Ctrl(或Shift)键+鼠标左键可以连续多项选取！"));
    DataSource1 = new RegisterList(DBGridEh1, FDQy_Zcinfo, this);

    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    FssbPanel = new AccessoryPanel(PageControl1);
    PageControl1->addTab(FssbPanel, QStringLiteral(" 附属资产设备资料 "));
    // The attached list's export is a command of this window, offered by the panel's button and item.
    m_commands.insert(QStringLiteral("TBtn_ExportFszc"), FssbPanel->TBtn_ExportFszc);
    m_commands.insert(QStringLiteral("pop_exportfszc"), FssbPanel->pop_exportfszc);
    // Its print, label and design controls are commands of the table, run with the register.
    for (QAction *action : FssbPanel->commandActions())
        m_commands.insert(action->objectName(), action);
    connect(FssbPanel, &AccessoryPanel::commandRequested, this, &TfrmMain::runCommand);

    // The asset grid takes three parts of the height and the attached tab one part.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    // A wider window widens the grids; the tree keeps its width.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    layout->addWidget(Splitter2, 1);
    setCentralWidget(central);

    StatusBar1 = new MainStatusBar(this);
    setStatusBar(StatusBar1);
    StatusBar1->setPanelText(MainStatusBar::ProductPanel, ProductName());

    // Whatever lists assets reloads the grid, and the attached list follows its current row.
    connect(TreeView1, &NavigationTree::registerQueryRequested, DataSource1, &RegisterList::open);
    connect(Panel1, &SearchBar::registerQueryRequested, DataSource1, &RegisterList::open);
    connect(DataSource1, &RegisterList::currentAssetChanged, FssbPanel, &AccessoryPanel::setCurrentAsset);
    // The search bar's other buttons and the double-click are commands of the table.
    connect(Panel1, &SearchBar::combinedSearchRequested, this,
            [this] { runCommand(QStringLiteral("Btnzuhe_search")); });
    connect(Panel1, &SearchBar::importRequested, this,
            [this] { runCommand(QStringLiteral("pop_Zc_IN_Excel")); });
    connect(Panel1, &SearchBar::exportRequested, this,
            [this] { runCommand(QStringLiteral("Menu_tjbb_toexcel")); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this,
            [this] { runCommand(QStringLiteral("Menu_zcgl_modify")); });
}

void TfrmMain::FormCreate()
{
    Session &session = Session::instance();
    // Each session flag starts false; login and the lock screen set them later.
    session.PasswordKey = LumoraConfig::instance().passwordKey;
    session.ServerForcedExit = false;
    session.LoggedIn = false;
    session.ReturningFromLock = false;
    Timer3->stop();
}

void TfrmMain::SetOperatorPanel()
{
    StatusBar1->setPanelText(MainStatusBar::OperatorPanel,
                             QStringLiteral("当前操作员：") + Session::instance().CurrentOperator);
}

QString TfrmMain::OperatorPanelText() const
{
    return StatusBar1->panelText(MainStatusBar::OperatorPanel);
}

bool TfrmMain::LoadGirdView()
{
    return DBGridEh1->LoadGirdView(QStringLiteral("zcinfo"));
}

bool TfrmMain::LoadFszc_GirdView()
{
    return FssbPanel->LoadFszc_GirdView();
}

void TfrmMain::LoadTree_Zcfl()
{
    TreeView1->LoadTree_Zcfl();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only shows the program makes run FormShow; a spontaneous show, such as a restore by the
    // window system, does not reload anything.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    Session &session = Session::instance();
    // Before login, or with no open database, showing loads nothing.
    if (!session.LoggedIn || !Db::isOpen())
        return;
    session.ServerForcedExit = false;
    Timer3->stop();
    // Returning from the lock screen resets the server-exit flag and Timer3 but keeps the rows
    // already loaded.
    if (session.ReturningFromLock)
        return;
    WaitCursor wait;
    try {
        SetOperatorPanel();
        m_shownDay = Clock::today();
        StatusBar1->showDay(m_shownDay);
        // The login log and computer name are written only for a non-blank operator name.
        if (!session.CurrentOperator.trimmed().isEmpty()) {
            session.SessionComputerName = ComputerName();
            OperatorLogin::WriteLoginLog(session.CurrentOperator);
        }
        // The layouts come before the rows, so a long register is not laid out again under them.
        if (!LoadGirdView() || !LoadFszc_GirdView()) {
            LoadTree_Zcfl();
            return; // the grid said why
        }
        // The tree selects its root, which lists every asset once the window is on screen: the
        // first rows show while the rest are read.
        TreeView1->buildTree();
        DataSource1->openWhenShown(TreeView1->conditionOf(TreeView1->currentItem()));
        const MainWindowSettings settings = MainWindowSettings::Load();
        setWindowTitle(settings.caption());
        StatusBar1->setPanelText(MainStatusBar::CompanyPanel, settings.companyName);
        applyTreeWidth(settings.treeWidth);
        Timer3->start();
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void TfrmMain::applyTreeWidth(int width)
{
    if (width <= 0)
        return;
    // For example, a 1000 px splitter with a 5 px handle and a saved width of 200 gives sizes
    // {200, 795}. A saved width larger than the splitter still leaves the grids at least 1 px.
    const int rest = qMax(1, Splitter2->width() - Splitter2->handleWidth() - width);
    Splitter2->setSizes({width, rest});
}

void TfrmMain::Timer1Timer()
{
    const QDateTime now = Clock::now();
    StatusBar1->setPanelText(MainStatusBar::ClockPanel, now.toString(QStringLiteral("hh:mm:ss")));
    // A client left running overnight moves its date panels on with the clock.
    if (m_shownDay.isValid() && now.date() != m_shownDay) {
        m_shownDay = now.date();
        StatusBar1->showDay(m_shownDay);
    }
}

void TfrmMain::Timer3Timer()
{
    // Stopping first keeps a slow check or an open message box from letting the timer fire again;
    // the check runs once per show.
    Timer3->stop();
    try {
        if (const std::optional<MessageText> alert = CheckLogSizeAlert())
            Messages::show(*alert, this);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A refused question keeps the window open and the program running.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // A close ordered by the server ends the program where the order is handled.
    if (!Session::instance().ServerForcedExit)
        EndProgram(0);
}

void TfrmMain::EndWithoutQuestion()
{
    // Also right before the login and behind the lock screen: it logs out only a logged-in
    // operator, and always tells the server. Nobody may be there to answer a box (a kill, the
    // desktop logging out), so a logout time that cannot be written goes to the log.
    FormClose(CloseFailures::Logged);
    EndProgram(0);
}

bool TfrmMain::FormCloseQuery()
{
    const Session &session = Session::instance();
    // There is no question when nobody is logged in or when the server forced the exit.
    if (!session.LoggedIn || session.ServerForcedExit)
        return true;
    return Messages::question(QStringLiteral("提示"),
                              QStringLiteral("确定要退出") + ProductName() + QStringLiteral(" 客户端 吗？"),
                              this);
}

void TfrmMain::FormClose(CloseFailures failures)
{
    // The timers stop before the databases close, so no tick reaches a closed database.
    Timer1->stop();
    Timer3->stop();
    // The logout time is this workstation's own record: it does not wait for the server.
    const Session &session = Session::instance();
    // Logout is written only with a login and an open database. A failure is shown or logged
    // according to failures, and closing continues either way.
    if (session.LoggedIn && Db::isOpen()) {
        try {
            OperatorLogin::CloseLoginLog(session.CurrentOperator);
        } catch (const DbError &error) {
            if (failures == CloseFailures::Shown)
                ShowDatabaseError(error, DatabaseAction::Save, this);
            else
                qWarning("logout time not saved: %s", qPrintable(error.message()));
        }
    }
    // The scratch database is disconnected and the main database closed before the server is told.
    DisconnectTempDb();
    Db::close();
    if (TDM *dm = TDM::instance())
        dm->SendClose();
}

void TfrmMain::Menu_system_likaiClick()
{
    // Each menu handler only runs the command of its name, so the table's permission check applies
    // to menus as it does to every other route.
    runCommand(QStringLiteral("Menu_system_likai"));
}

void TfrmMain::Menu_system_reloginClick()
{
    runCommand(QStringLiteral("Menu_system_relogin"));
}

void TfrmMain::Menu_system_exitClick()
{
    runCommand(QStringLiteral("Menu_system_exit"));
}

void TfrmMain::Menu_system_passeditClick()
{
    runCommand(QStringLiteral("Menu_system_passedit"));
}

void TfrmMain::Menu_system_czy_add_editClick()
{
    runCommand(QStringLiteral("Menu_system_czy_add_edit"));
}

void TfrmMain::Menu_system_czy_quanxianClick()
{
    runCommand(QStringLiteral("Menu_system_czy_quanxian"));
}

void TfrmMain::Menu_system_xtrzClick()
{
    runCommand(QStringLiteral("Menu_system_xtrz"));
}

void TfrmMain::Menu_system_xtcs_setClick()
{
    runCommand(QStringLiteral("Menu_system_xtcs_set"));
}

void TfrmMain::Menu_base_gsxxeditClick()
{
    runCommand(QStringLiteral("Menu_base_gsxxedit"));
}

void TfrmMain::Menu_tools_sendmsgClick()
{
    runCommand(QStringLiteral("Menu_tools_sendmsg"));
}

void TfrmMain::Menu_tools_jsqClick()
{
    runCommand(QStringLiteral("Menu_tools_jsq"));
}

void TfrmMain::Menu_tools_jsbClick()
{
    runCommand(QStringLiteral("Menu_tools_jsb"));
}

void TfrmMain::Menu_tools_wnlClick()
{
    runCommand(QStringLiteral("Menu_tools_wnl"));
}

void TfrmMain::Menu_help_shumingClick()
{
    runCommand(QStringLiteral("Menu_help_shuming"));
}

void TfrmMain::Menu_help_aboutClick()
{
    // Routed like the other handlers; this entry was registered with an empty permission name.
    runCommand(QStringLiteral("Menu_help_about"));
}

} // namespace lumora
