/*
 * The client's main window: a search bar above a splitter that holds the navigation tree and,
 * beside it, the register grid over a tab with the accessory panel. The constructor builds the
 * frame, menus, toolbar and grid popup, starts a one-second clock timer and resets the session
 * flags. FormShow runs on each non-spontaneous show once logged in; it loads the tree, the grids
 * and the saved settings and starts the one-shot log-size timer. Closing asks for confirmation
 * when logged in, closes the login log, the scratch and the main database, and tells TDM. Most
 * menu handlers open their dialogs modally behind a permission check.
 */
#include "tfrmmain.h"

#include "accessorypanel.h"
#include "captionnotifier.h"
#include "checkpermission.h"
#include "datagrid.h"
#include "db.h"
#include "endprogram.h"
#include "gridtableview.h"
#include "logsizealert.h"
#include "lumoraconfig.h"
#include "mainstatusbar.h"
#include "mainwindowsettings.h"
#include "messages.h"
#include "navigationtree.h"
#include "operatorlogin.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "registerlist.h"
#include "scratchdb.h"
#include "searchbar.h"
#include "session.h"
#include "tdm.h"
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
// Set by the constructor and cleared by the destructor only while it still points at that window;
// instance() returns it.
TfrmMain *g_main = nullptr;

// Opens a window of the system menu modally once the operator holds its right.
template <typename Window, typename... Args>
void OpenFormWithRight(const QString &column, QWidget *parent, Args &&...args)
{
    // Without the right the window is never created. Args come before parent in the window's
    // constructor, as with the current operator for the password window.
    if (!CheckPermission(column, parent))
        return;
    Window window(std::forward<Args>(args)..., parent);
    window.exec();
}
} // namespace

QString TfrmMain::ApplicationTitle()
{
    return ProductName() + QStringLiteral(" V3.0 客户端");
}

QString TfrmMain::HelpFile()
{
    return ProgramFolder() + QStringLiteral("help/index.html");
}

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    g_main = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    resize(1024, 700);

    createFrame();
    createMenus();
    createToolBar();
    createGridPopup();

    // From here on, the window title follows CaptionNotifier.
    connect(&CaptionNotifier::instance(), &CaptionNotifier::captionChanged, this, &QWidget::setWindowTitle);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();
    // Timer3 is not started here. FormShow starts it after a full load, and it stops itself on its
    // first tick.
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, &TfrmMain::Timer3Timer);

    // Runs after the timers exist, since FormCreate stops Timer3.
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    if (g_main == this)
        g_main = nullptr;
}

TfrmMain *TfrmMain::instance()
{
    return g_main;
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

    FDQy_Zcinfo = new QueryRowsModel(this);
    DBGridEh1 = new DataGrid(Splitter1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    GridTableView *view = DBGridEh1->view();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setToolTip(QStringLiteral("双击修改固定资产，右键弹出高级菜单！\n\n"
                                    "使用Ctrl(或Shift)键+鼠标左键可以连续多项选取！"));
    // RegisterList ties the query model to the grid. The tree and the search bar open their
    // queries through it below.
    DataSource1 = new RegisterList(DBGridEh1, FDQy_Zcinfo, this);

    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    FssbPanel = new AccessoryPanel(PageControl1);
    PageControl1->addTab(FssbPanel, QStringLiteral(" 附属资产设备资料 "));

    // When the splitter grows, the grid gains height three times as fast as the accessory tab.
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
    connect(Panel1, &SearchBar::combinedSearchRequested, this, [this] { NotProvided(this); });
    connect(Panel1, &SearchBar::importRequested, this, [this] { NotProvided(this); });
    connect(Panel1, &SearchBar::exportRequested, this, [this] { NotProvided(this); });
    // A double-click triggers the Menu_zcgl_modify action if m_commands holds it; otherwise
    // nothing happens.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] {
        if (QAction *edit = m_commands.value(QStringLiteral("Menu_zcgl_modify")))
            edit->trigger();
    });
}

void TfrmMain::FormCreate()
{
    Session &session = Session::instance();
    // All three session flags start false: not logged in, no server-ordered exit, not returning
    // from the lock screen.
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
    // Only shows Qt sends itself, such as show() calls, reach FormShow. A spontaneous show from
    // the window system does not.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    Session &session = Session::instance();
    // Before login or without an open database, nothing loads. A show on return from the lock
    // screen only clears the forced-exit flag and stops Timer3.
    if (!session.LoggedIn || !Db::isOpen())
        return;
    session.ServerForcedExit = false;
    Timer3->stop();
    if (session.ReturningFromLock)
        return;
    WaitCursor wait;
    try {
        SetOperatorPanel();
        // m_shownDay becomes valid here, and only from then on does Timer1 move the date panels.
        m_shownDay = m_clock().date();
        StatusBar1->showDay(m_shownDay);
        // The login log is written only for a non-blank operator name.
        if (!session.CurrentOperator.trimmed().isEmpty()) {
            session.SessionComputerName = ComputerName();
            OperatorLogin::WriteLoginLog(session.CurrentOperator);
        }
        // The tree selects its root, which lists every asset.
        LoadTree_Zcfl();
        // If either grid fails to load, the window title, the company panel, the tree width and
        // Timer3 are all left as they were.
        if (!LoadGirdView() || !LoadFszc_GirdView())
            return; // the grid said why
        const MainWindowSettings settings = MainWindowSettings::Load();
        setWindowTitle(settings.caption());
        StatusBar1->setPanelText(MainStatusBar::CompanyPanel, settings.companyName);
        applyTreeWidth(settings.treeWidth);
        Timer3->start();
    } catch (const DbError &error) {
        // Restores the cursor before the message box, so the box does not show a busy cursor.
        wait.restore();
        Messages::databaseError(error.message(), this);
    }
}

void TfrmMain::applyTreeWidth(int width)
{
    // A width of zero or less keeps the current sizes.
    if (width <= 0)
        return;
    // The grid side gets whatever remains after the tree and the handle, at least 1. For example,
    // a 1000 wide splitter with a 5 wide handle and a 200 wide tree gives {200, 795}.
    const int rest = qMax(1, Splitter2->width() - Splitter2->handleWidth() - width);
    Splitter2->setSizes({width, rest});
}

void TfrmMain::Timer1Timer()
{
    const QDateTime now = m_clock();
    StatusBar1->setPanelText(MainStatusBar::ClockPanel, now.toString(QStringLiteral("hh:mm:ss")));
    // A client left running overnight moves its date panels on with the clock.
    if (m_shownDay.isValid() && now.date() != m_shownDay) {
        m_shownDay = now.date();
        StatusBar1->showDay(m_shownDay);
    }
}

void TfrmMain::Timer3Timer()
{
    // Stopped first, so the check runs once per start and ticks cannot pile up behind a modal
    // alert.
    Timer3->stop();
    try {
        if (const std::optional<MessageText> alert = CheckLogSizeAlert())
            Messages::show(*alert, QMessageBox::Ok, QMessageBox::NoButton, this);
    } catch (const DbError &error) {
        Messages::databaseError(error.message(), this);
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A refused confirmation keeps the window open and skips FormClose.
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
    // operator, and always tells the server.
    FormClose();
    EndProgram(0);
}

bool TfrmMain::FormCloseQuery()
{
    const Session &session = Session::instance();
    // There is no question when no one is logged in or when the server ordered the exit.
    if (!session.LoggedIn || session.ServerForcedExit)
        return true;
    return Messages::question(QStringLiteral("提示"),
                              QStringLiteral("确定要退出") + ProductName() + QStringLiteral(" 客户端 吗？"),
                              this);
}

void TfrmMain::FormClose()
{
    // Both timers stop first, so no tick runs against a closing database.
    Timer1->stop();
    Timer3->stop();
    // The logout time is this workstation's own record: it does not wait for the server.
    const Session &session = Session::instance();
    if (session.LoggedIn && Db::isOpen()) {
        try {
            OperatorLogin::CloseLoginLog(session.CurrentOperator);
        } catch (const DbError &error) {
            Messages::databaseError(error.message(), this);
        }
    }
    // The login log is closed while the database is still open, then the scratch and main
    // databases close, then TDM is told.
    DisconnectTempDb();
    Db::close();
    if (TDM *dm = TDM::instance())
        dm->SendClose();
}

void TfrmMain::Menu_system_likaiClick()
{
    // The main window stays hidden for as long as the lock dialog is open.
    hide();
    Tfrmlikai lock(this);
    lock.exec();
}

void TfrmMain::Menu_system_reloginClick()
{
    Tfrmrelogin relogin(this);
    relogin.exec();
}

void TfrmMain::Menu_system_exitClick()
{
    close();
}

void TfrmMain::Menu_system_passeditClick()
{
    OpenFormWithRight<Tfrmsetquanxian_edit>(QStringLiteral("xtgl_modi_pass"), this,
                                            Session::instance().CurrentOperator);
}

void TfrmMain::Menu_system_czy_add_editClick()
{
    OpenFormWithRight<Tfrmsetquanxian_add>(QStringLiteral("xtgl_add_edit_user"), this);
}

void TfrmMain::Menu_system_czy_quanxianClick()
{
    OpenFormWithRight<Tfrmsetquanxian>(QStringLiteral("xtgl_setquanxian"), this);
}

void TfrmMain::Menu_system_xtrzClick()
{
    OpenFormWithRight<Tfrmrzinfo>(QStringLiteral("xtgl_xtrz"), this);
}

void TfrmMain::Menu_system_xtcs_setClick()
{
    OpenFormWithRight<Tfrmsystemset>(QStringLiteral("xtgl_xtcs"), this);
}

void TfrmMain::Menu_base_gsxxeditClick()
{
    OpenFormWithRight<Tfrmgsxx>(QStringLiteral("base_gsxx_set"), this);
}

void TfrmMain::Menu_tools_sendmsgClick()
{
    TfrmSendMessage dialog(this);
    dialog.exec();
}

void TfrmMain::Menu_tools_jsqClick()
{
    ToolPrograms::Start(ToolPrograms::Tool::Calculator, this);
}

void TfrmMain::Menu_tools_jsbClick()
{
    ToolPrograms::Start(ToolPrograms::Tool::Notepad, this);
}

void TfrmMain::Menu_tools_wnlClick()
{
    Tfrmwnl calendar(this);
    calendar.exec();
}

void TfrmMain::Menu_help_shumingClick()
{
    // HelpFile is help/index.html under ProgramFolder().
    const QString file = HelpFile();
    // The desktop opens the page; a missing page is said here, where the operator looks.
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        Messages::warning(QStringLiteral("提示"), QStringLiteral("无法打开帮助文件：") + file, this);
}

void TfrmMain::Menu_help_aboutClick()
{
    Tfrmabout about(this);
    about.exec();
}

} // namespace lumora
