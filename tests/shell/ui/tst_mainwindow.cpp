// The main window's frame: the first show, the status bar and its timers, the asset grid fed by
// the tree and the search bar, the attached list, the commands it hosts and its small tools.
#include "accessorypanel.h"
#include "commandtable.h"
#include "datagrid.h"
#include "dialogs.h"
#include "db.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "mainstatusbar.h"
#include "messages.h"
#include "navigationtree.h"
#include "operatorlogin.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "registerlist.h"
#include "searchbar.h"
#include "sessionprotocol.h"
#include "shellfixture.h"
#include "sofficeconvert.h"
#include "stringcipher.h"
#include "tfrmmain.h"
#include "tfrmsendmessage.h"
#include "toolprograms.h"
#include "urlrecorder.h"
#include "xlsxreadback.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Reads the zcbh column row by row in the model's order, so a comparison checks both which assets
// are listed and the order they come in.
QStringList listed(const QueryRowsModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.value(row, model.columnOf("zcbh")).toString();
    return result;
}

// Departments 1 and 3 are top-level and 2 sits under 1. Z1's sybm is a path through 1 and 2, so
// filtering on department 1 and below yields Z1 and Z3. The zcsl values 1, 2 and 3 give a footer
// sum of 6 for the full register and 4 for that subtree. Z1 has one attached row, Z2 has two and
// Z3 has none.
void seedAssets()
{
    Execute(
        "INSERT INTO bmfl (id, bm_name, pid) VALUES (1, '财务部', 0), (2, '出纳室', 1), (3, '后勤部', 0)");
    const char *sql = "INSERT INTO zcinfo (zcbh, zcmc, sybm, bgry, zcsl, yz) VALUES (?,?,?,?,?,?)";
    Execute(sql, {"Z1", "电脑", "财务部/出纳室", "张三", 1, "5000"});
    Execute(sql, {"Z2", "打印机", "后勤部", "李四", 2, "1200.5"});
    Execute(sql, {"Z3", "办公桌", "财务部", "王五", 3, "800"});
    Execute("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('Z1', 'F1', '键盘'), ('Z2', 'F2', '硒鼓'), "
            "('Z2', 'F3', '纸盒')");
}

// Collects szcmc from each attached row in the panel's order.
QStringList accessoryNames(const AccessoryPanel &panel)
{
    QStringList names;
    for (const AccessoryRow &row : panel.rows())
        names << row.szcmc;
    return names;
}

// Closes the next modal window once it runs and tells its caption.
class ModalCloser : public QObject {
public:
    // trigger() on a command that opens a modal window blocks inside that window's event loop. A
    // 10 ms timer is used because it keeps firing inside that loop. The first tick that finds an
    // active modal widget records its title, closes it and stops the timer, so at most one window
    // is caught. The timer is parented to this object and dies with it. If no modal ever appears,
    // caption stays empty.
    ModalCloser()
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                caption = modal->windowTitle();
                modal->close();
                timer->stop();
            }
        });
        timer->start(10);
    }
    QString caption;
};

} // namespace

// Each test starts from a freshly reset database and a started fixture. cleanup restores PATH and
// the end-program hook, so tests that change them don't leak into later ones.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void firstShowSetsCaptionPanelsAndTreeWidth();
    void firstShowPaintsItsFirstRowsLaidOutWhileTheRestAreRead_data();
    void firstShowPaintsItsFirstRowsLaidOutWhileTheRestAreRead();
    void firstShowPaintsTheWindowBeforeARefusedRead();
    void constructedWithoutADatabaseShowsNoMessage();
    void unlockSkipsTheFirstShowWork();
    void datePanelsFollowTheClockPastMidnight();
    void logAlertOnceAboveTheLimit_data();
    void logAlertOnceAboveTheLimit();
    void treeAndSearchBarReloadTheGrid();
    void altZOpensTheConsumablesMenuOutsideTheSearchBar();
    void attachedListFollowsTheCurrentAsset();
    void exportsOfTheAssetAndAttachedLists();
    void registerExportKeepsTheStoredValues();
    void laterCommandsSayNotProvided_data();
    void laterCommandsSayNotProvided();
    void windowsOfTheMenus_data();
    void windowsOfTheMenus();
    void guardedWindowRefusedWithoutTheRight();
    void printMenuInItsOrder();
    void composeMessage_data();
    void composeMessage();
    void sendMessageToTheServer();
    void sendMessageFailsWithoutServer();
    void toolsStartTheFirstInstalledProgram_data();
    void toolsStartTheFirstInstalledProgram();
    void configuredToolProgramComesFirst();
    void helpOpensTheProgramFolderPage();

private:
    // A shown main window with the administrator logged in.
    void showMain(TfrmMain &main, const QString &operatorName = OperatorLogin::AdministratorName());

    // Created once for the whole run and dropped in cleanupTestCase.
    TestDatabase m_db;
    // Given the database name once, then started and stopped around each test.
    ShellFixture m_fx;
    // PATH as it was at start-up; the tool tests replace it with a temporary folder.
    QByteArray m_path;
};

// The fixture needs the database name before its first start in init.
void TestMainWindow::initTestCase()
{
    LUMORA_CREATE_TEST_DATABASE(m_db);
    m_fx.databaseName = m_db.name();
    m_path = qgetenv("PATH");
}

void TestMainWindow::init()
{
    // The reset comes before the fixture starts, so each test sees empty tables, seeded only by
    // what it inserts itself.
    LUMORA_RESET_TEST_DATABASE(m_db);
    m_fx.start();
}

void TestMainWindow::cleanup()
{
    // PATH is put back before the fixture stops, because toolsStartTheFirstInstalledProgram points
    // it at a temporary folder.
    qputenv("PATH", m_path);
    m_fx.stop();
    SetEndProgramHook({});
}

void TestMainWindow::cleanupTestCase()
{
    // Runs once after every test, removing the database made in initTestCase.
    m_db.drop();
}

void TestMainWindow::showMain(TfrmMain &main, const QString &operatorName)
{
    // The session is set before show() because the first-show work reads it. The operator appears
    // in status panel 0 and in the login row written to rizhi.
    Session::instance().CurrentOperator = operatorName;
    Session::instance().LoggedIn = true;
    main.show();
    // The register is read once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
}

void TestMainWindow::firstShowSetsCaptionPanelsAndTreeWidth()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    seedAssets();
    Execute("UPDATE baseset SET softname = '资产之家', gs_name = '东方机械厂', left_width = 237");
    // A fixed clock at a known day and hour makes the date and weekday panels predictable.
    const QDate today(2026, 2, 17);
    test::FixedClock clock(QDateTime(today, QTime(9, 0)));
    TfrmMain main;
    // Before the first show the caption is only the application title; baseset's names are applied
    // when the window is first shown.
    QCOMPARE(main.windowTitle(), TfrmMain::ApplicationTitle());
    showMain(main);

    QVERIFY(messages.isEmpty());
    // The caption is softname, four spaces, then gs_name in brackets.
    QCOMPARE(main.windowTitle(), QStringLiteral("资产之家    [东方机械厂]"));
    const MainStatusBar &bar = *main.StatusBar1;
    QCOMPARE(bar.panelText(0), QStringLiteral("当前操作员：系统管理员"));
    QCOMPARE(bar.panelText(1), QStringLiteral("东方机械厂"));
    QCOMPARE(bar.panelText(2), today.toString("yyyy-MM-dd"));
    QCOMPARE(bar.panelText(4), MainStatusBar::WeekdayName(today));
    // Panel 5 starts with two spaces, the label and two more spaces. The length check above 8
    // makes sure a date text follows the label.
    QVERIFY2(bar.panelText(5).startsWith(QStringLiteral("  农历  ")) && bar.panelText(5).size() > 8,
             qPrintable(bar.panelText(5)));
    QCOMPARE(bar.panelText(6), TfrmMain::ProductName());
    // left_width from baseset sets both the tree's width and the splitter's first pane.
    QCOMPARE(main.TreeView1->width(), 237);
    QCOMPARE(main.Splitter2->sizes().first(), 237);
    // The login row, the whole register on the grid with its layout, and the alert armed.
    QCOMPARE(QueryValue("select count(*) from rizhi where out_time=''").toInt(), 1);
    QCOMPARE(listed(*main.FDQy_Zcinfo), QStringList({"Z1", "Z2", "Z3"}));
    QCOMPARE(main.DBGridEh1->gridKey(), QStringLiteral("zcinfo"));
    QCOMPARE(main.DBGridEh1->footerTotals().count, 3);
    // Timer1 drives the clock panels; Timer3 holds the deferred log alert.
    QVERIFY(main.Timer1->isActive());
    QVERIFY(main.Timer3->isActive());

    // The clock ticks into panel 3.
    main.Timer1Timer();
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(bar.panelText(3)).hasMatch());

    // A saved software or company name changes the caption at once.
    RegisterEvents::instance().notifyCaptionChanged(QStringLiteral("新名称    [东方机械厂]"));
    QCOMPARE(main.windowTitle(), QStringLiteral("新名称    [东方机械厂]"));
}

void TestMainWindow::firstShowPaintsItsFirstRowsLaidOutWhileTheRestAreRead_data()
{
    // heldUp blocks the event loop before the expose wait, so both the list's wait and the expose
    // are pending when the loop runs again.
    QTest::addColumn<bool>("heldUp");
    QTest::newRow("exposed at once") << false;
    // The list's wait for the expose and the expose itself are both due when the program runs on.
    QTest::newRow("held up past the wait") << true;
}

void TestMainWindow::firstShowPaintsItsFirstRowsLaidOutWhileTheRestAreRead()
{
    QFETCH(bool, heldUp);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    seedAssets();
    TfrmMain main;
    // Only one row is read in the first batch, so there is a moment where one of three rows is
    // shown and the rest are still loading.
    main.FDQy_Zcinfo->setFirstRows(1);
    // What the grid shows on each paint: the rows held, whether more are being read, the title.
    struct PaintProbe : QObject {
        QueryRowsModel *model = nullptr;
        QStringList paints;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                paints << QStringLiteral("%1%2 %3")
                              .arg(model->rowCount())
                              .arg(model->isLoading() ? QStringLiteral(" loading") : QString())
                              .arg(model->headerData(model->columnOf("zcbh"), Qt::Horizontal).toString());
            return false;
        }
    } probe;
    probe.model = main.FDQy_Zcinfo;
    main.DBGridEh1->view()->viewport()->installEventFilter(&probe);

    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    main.show();
    // qSleep blocks without processing events, pushing the program past kExposeWaitMs plus a
    // margin.
    if (heldUp)
        QTest::qSleep(RegisterList::kExposeWaitMs + 100);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The window's first paint already shows the first row, laid out; none shows an empty list.
    QVERIFY(!probe.paints.isEmpty());
    // The very first paint already has the first row, the loading state and the column title set
    // by the grid layout.
    QCOMPARE(probe.paints.first(), QStringLiteral("1 loading 资产编号"));
    // Only one paint happens while loading, so the rest of the rows arrive in a single step after
    // the first paint.
    QCOMPARE(probe.paints.filter(QStringLiteral(" loading ")).size(), 1);
    // "0 资产编号" would be a laid-out but empty list; it must never be painted. On failure, every
    // recorded paint is printed.
    QVERIFY2(!probe.paints.contains(QStringLiteral("0 资产编号")), qPrintable(probe.paints.join(u'|')));
    QCOMPARE(listed(*main.FDQy_Zcinfo), QStringList({"Z1", "Z2", "Z3"}));
    QCOMPARE(main.DBGridEh1->footerTotals().count, 3);
    // 1 + 2 + 3 from the seeded zcsl values.
    QCOMPARE(main.DBGridEh1->footerTotals().sum("zcsl"), Money::fromInt(6));
    // The current row stays on the first row after the remaining rows are appended.
    QCOMPARE(main.DBGridEh1->currentRow(), 0);
    QVERIFY(messages.isEmpty());
    main.DBGridEh1->view()->viewport()->removeEventFilter(&probe);
}

void TestMainWindow::firstShowPaintsTheWindowBeforeARefusedRead()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    seedAssets();
    // With zcmc renamed, the register's SELECT fails on the first show.
    Execute("ALTER TABLE zcinfo RENAME COLUMN zcmc TO zcmc_gone"); // the register's SELECT fails
    // The scope guard renames the column back even when a failing check returns early from the
    // test.
    const auto restore = qScopeGuard([] { Execute("ALTER TABLE zcinfo RENAME COLUMN zcmc_gone TO zcmc"); });
    TfrmMain main;
    // How many boxes had been answered when the window was first painted.
    struct PaintProbe : QObject {
        const MessagesRecorder *messages = nullptr;
        // Stays -1 until the first paint, then holds the number of boxes recorded at that moment.
        int boxesAtFirstPaint = -1;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && boxesAtFirstPaint < 0)
                boxesAtFirstPaint = messages->count();
            return false;
        }
    } probe;
    probe.messages = &messages;
    main.DBGridEh1->view()->viewport()->installEventFilter(&probe);

    showMain(main);
    // The error box stands over a window already on screen, and the list shows nothing.
    QCOMPARE(probe.boxesAtFirstPaint, 0);
    // One box only, for the failed read; nothing else is reported.
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().message.text.startsWith(QStringLiteral("读取数据失败：")),
             qPrintable(messages.last().message.text));
    QCOMPARE(main.FDQy_Zcinfo->rowCount(), 0);
    main.DBGridEh1->view()->viewport()->removeEventFilter(&probe);
}

void TestMainWindow::constructedWithoutADatabaseShowsNoMessage()
{
    MessagesRecorder messages;
    // The database is closed before construction, so the constructor must cope without a
    // connection and stay silent.
    Db::close();
    QVERIFY(!Db::isOpen());
    TfrmMain main;
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
    // No rows are read without a database.
    QCOMPARE(main.FDQy_Zcinfo->rowCount(), 0);
}

void TestMainWindow::unlockSkipsTheFirstShowWork()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    showMain(main);
    // Stopping Timer3 lets the test tell whether the second show re-arms the alert.
    main.Timer3->stop();
    const QString caption = main.windowTitle();

    main.hide();
    // Changing softname would change the caption if the first-show work ran again.
    Execute("UPDATE baseset SET softname = '另一个名称'");
    // With ReturningFromLock set, the next show() skips the caption, the login row and the alert.
    Session::instance().ReturningFromLock = true;
    main.show();
    QCOMPARE(main.windowTitle(), caption);
    QVERIFY(!main.Timer3->isActive()); // no second alert after an unlock
    // Still a single rizhi row, so no second login row was written on unlock.
    QCOMPARE(QueryValue("select count(*) from rizhi").toInt(), 1);
}

void TestMainWindow::datePanelsFollowTheClockPastMidnight()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    // The clock starts one second before midnight, so a single tick crosses into the next day.
    test::FixedClock clock(QDateTime(QDate(2026, 2, 16), QTime(23, 59, 59)));
    TfrmMain main;
    showMain(main);
    QCOMPARE(main.StatusBar1->panelText(2), QStringLiteral("2026-02-16"));
    QCOMPARE(main.StatusBar1->panelText(4), QStringLiteral("星期一"));

    clock.set(QDateTime(QDate(2026, 2, 17), QTime(0, 0, 1)));
    // One tick updates the date, the time, the weekday and the lunar panel, not just the time.
    main.Timer1Timer();
    QCOMPARE(main.StatusBar1->panelText(2), QStringLiteral("2026-02-17"));
    QCOMPARE(main.StatusBar1->panelText(3), QStringLiteral("00:00:01"));
    QCOMPARE(main.StatusBar1->panelText(4), QStringLiteral("星期二"));
    QCOMPARE(main.StatusBar1->panelText(5), QStringLiteral("  农历  丙午年正月初一"));
}

void TestMainWindow::logAlertOnceAboveTheLimit_data()
{
    QTest::addColumn<bool>("alertOn");
    // rows counts every log row, including the login row that the first show adds.
    QTest::addColumn<int>("rows"); // log rows after the login row
    QTest::addColumn<bool>("shown");
    // The limit is 5, and the alert shows only when the count exceeds it. At exactly 5 nothing
    // shows; at 6 the alert appears. When rz_alert is off, 6 rows stay silent.
    QTest::newRow("below the limit") << true << 4 << false;
    QTest::newRow("at the limit") << true << 5 << false;
    QTest::newRow("one above") << true << 6 << true;
    QTest::newRow("switched off") << false << 6 << false;
}

void TestMainWindow::logAlertOnceAboveTheLimit()
{
    QFETCH(bool, alertOn);
    QFETCH(int, rows);
    QFETCH(bool, shown);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    Execute("UPDATE baseset SET rz_alert = ?, rz_alert_num = 5", {alertOn});
    // Inserts rows - 1 rows, so that with the login row the total is rows. For example, rows = 6
    // inserts five and the first show writes the sixth.
    for (int i = 1; i < rows; ++i) // the first show writes the last one
        Execute(
            "INSERT INTO rizhi (login_name, in_time, out_time, bz) VALUES ('张三', '2026-01-01 08:00:00', "
            "'2026-01-01 09:00:00', ?)",
            {QString::number(i)});
    TfrmMain main;
    showMain(main);
    QCOMPARE(QueryValue("select count(*) from rizhi").toInt(), rows);
    // The alert is deferred to Timer3, so nothing is shown when the window first appears.
    QVERIFY(messages.isEmpty()); // not before the timer's tick

    QCOMPARE(main.Timer3->interval(), 1000);
    // The tick now instead of a second later.
    main.Timer3->setInterval(0);
    // The handler stops Timer3 after its first tick; waiting until it is inactive proves there is
    // no repeat.
    QTRY_VERIFY_WITH_TIMEOUT(!main.Timer3->isActive(), 3000); // and it stops: no second tick
    // Lets any box raised by the tick be delivered and recorded before the checks.
    QCoreApplication::processEvents();
    if (!shown) {
        QVERIFY(messages.isEmpty());
        return;
    }
    QCOMPARE(messages.count(), 1);
    const MessageText &alert = messages.last().message;
    QCOMPARE(alert.caption, QStringLiteral("提醒"));
    QCOMPARE(alert.icon, MessageIcon::Warning);
    // The text carries the current count, 6, and the limit, 5.
    QCOMPARE(alert.text,
             QStringLiteral("系统日志记录数现在：6条，已超过预设的报警值：5条！\n\n请注意及时清理。"));
}

// The menus come first: Alt+Z opens "低值易耗品管理(&Z)", except inside the search bar, where
// it still presses "组合查询(&Z)".
void TestMainWindow::altZOpensTheConsumablesMenuOutsideTheSearchBar()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    showMain(main);
    main.Timer3->stop();
    // The window must be active for Alt shortcuts to reach its menu bar.
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QMenu *consumables = nullptr;
    // The menu is found by its title, mnemonic included.
    for (QAction *action : main.MainMenu1->actions())
        if (action->text() == QStringLiteral("低值易耗品管理(&Z)"))
            consumables = action->menu();
    QVERIFY(consumables);
    QSignalSpy combined(main.Panel1, &SearchBar::combinedSearchRequested);
    main.TreeView1->setFocus();
    // The key goes to whichever widget holds focus, here the tree, so no widget-level handler
    // claims Alt+Z.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
    QTRY_VERIFY(consumables->isVisible());
    QCOMPARE(combined.count(), 0);
    // The menu is hidden and the test waits for it, so the second half starts with the menu
    // closed.
    consumables->hide();
    QTRY_VERIFY(!consumables->isVisible());

    main.Panel1->Edtsearch->setFocus();
    // Inside Edtsearch, Alt+Z belongs to the search bar: the combined search is requested once and
    // the menu stays closed.
    QTest::keyClick(main.Panel1->Edtsearch, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(combined.count(), 1);
    QVERIFY(!consumables->isVisible());
}

void TestMainWindow::treeAndSearchBarReloadTheGrid()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    seedAssets();
    TfrmMain main;
    showMain(main);
    main.Timer3->stop();

    // The department branch is found by its caption and node kind, not by its position in the
    // tree.
    QTreeWidgetItem *departments =
        main.TreeView1->findItem(QStringLiteral("使用部门"), NavNodeKind::DepartmentBranch);
    QVERIFY(departments);
    // Department 1 covers its child department, so Z1 with its sub-department path is listed along
    // with Z3. The footer sum is 1 + 3 = 4.
    main.TreeView1->setCurrentItem(departments->child(0)); // 财务部 and below
    QCOMPARE(listed(*main.FDQy_Zcinfo), QStringList({"Z1", "Z3"}));
    QCOMPARE(main.DBGridEh1->footerTotals().count, 2);
    QCOMPARE(main.DBGridEh1->footerTotals().sum("zcsl"), Money::fromInt(4));

    // The search field is picked by its visible caption in the combo.
    main.Panel1->Cmbfield->setCurrentText(QStringLiteral("资产名称"));
    main.Panel1->Edtsearch->setText(QStringLiteral("打印"));
    main.Panel1->BtnSearchClick();
    // Z2 belongs to the other department, so the search does not keep the department filter chosen
    // in the tree.
    QCOMPARE(listed(*main.FDQy_Zcinfo), QStringList({"Z2"}));
    QCOMPARE(main.DBGridEh1->footerTotals().count, 1);

    // pop_Refresh drops both the tree filter and the search, bringing back all three assets.
    main.command(QStringLiteral("pop_Refresh"))->trigger(); // "显示全部资产"
    QCOMPARE(listed(*main.FDQy_Zcinfo), QStringList({"Z1", "Z2", "Z3"}));
    QVERIFY(messages.isEmpty());
}

void TestMainWindow::attachedListFollowsTheCurrentAsset()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    seedAssets();
    TfrmMain main;
    showMain(main);
    main.Timer3->stop();

    // The tab caption carries a leading and a trailing space.
    QCOMPARE(main.PageControl1->tabText(0), QStringLiteral(" 附属资产设备资料 "));
    // After the first show the first row, Z1, is current, so its single attached row is already
    // listed.
    QCOMPARE(accessoryNames(*main.FssbPanel), QStringList({"键盘"}));
    // rowId(1) is Z2's id; moving to it reloads the attached list with Z2's two rows.
    main.DBGridEh1->goToId(main.FDQy_Zcinfo->rowId(1));
    QCOMPARE(accessoryNames(*main.FssbPanel), QStringList({"硒鼓", "纸盒"}));
    main.DBGridEh1->goToId(main.FDQy_Zcinfo->rowId(2));
    // For Z3, which has no attached rows, the panel stays open with an empty list. This differs
    // from the empty-register case below.
    QVERIFY(main.FssbPanel->isOpen());
    QCOMPARE(main.FssbPanel->rowCount(), 0);

    // A list without assets closes the attached list.
    QTreeWidgetItem *departments =
        main.TreeView1->findItem(QStringLiteral("使用部门"), NavNodeKind::DepartmentBranch);
    // The asset is deleted in the database first, so selecting that department reads an empty
    // list.
    Execute("DELETE FROM zcinfo WHERE sybm = '后勤部'");
    // child(1) is taken to be the other top-level department.
    main.TreeView1->setCurrentItem(departments->child(1)); // 后勤部
    QCOMPARE(main.FDQy_Zcinfo->rowCount(), 0);
    // When no asset is current, the attached list is closed, not just emptied.
    QVERIFY(!main.FssbPanel->isOpen());
}

void TestMainWindow::exportsOfTheAssetAndAttachedLists()
{
    m_fx.connectToPeer();
    seedAssets();
    TfrmMain main;
    showMain(main);
    main.Timer3->stop();
    // Z2 is made current, so the attached exports have rows (F2 and F3) while the asset exports
    // cover the whole grid.
    main.DBGridEh1->goToId(main.FDQy_Zcinfo->rowId(1));
    QTemporaryDir dir;
    const QString assetQuestion = QStringLiteral("确实要将表格内的固定资产数据导出到EXCEL文件吗？");
    const QString attachedQuestion = QStringLiteral("确实要导出附属资产设备资料到EXCEL文件吗？");
    const QString success = QStringLiteral("数据导出成功！现在要打开查看吗？");
    // Each way of starting an export, with its confirmation text, the file name it proposes and
    // the first column the sheet must hold, header included.
    struct Entry {
        const char *name;
        std::function<void()> run;
        QString question;
        QString proposed;
        QStringList firstColumn;
    };
    const QStringList assets = {QStringLiteral("资产编号"), "Z1", "Z2", "Z3"};
    const QStringList attached = {QStringLiteral("附属资产编号"), "F2", "F3"};
    const Entry entries[] = {
        {"menu", [&] { main.command(QStringLiteral("Menu_tjbb_toexcel"))->trigger(); }, assetQuestion,
         QStringLiteral("固定资产数据"), assets},
        {"search bar", [&] { main.Panel1->BtnExport->click(); }, assetQuestion, QStringLiteral("固定资产数据"), assets},
        {"pop-up", [&] { main.command(QStringLiteral("pop_ExportToExcel"))->trigger(); }, assetQuestion,
         QStringLiteral("固定资产数据"), assets},
        {"attached button", [&] { main.command(QStringLiteral("TBtn_ExportFszc"))->trigger(); }, attachedQuestion,
         QStringLiteral("附属资产设备资料"), attached},
        {"attached pop-up", [&] { main.FssbPanel->pop_exportfszc->trigger(); }, attachedQuestion,
         QStringLiteral("附属资产设备资料"), attached},
    };
    for (const Entry &entry : entries) {
        MessagesRecorder messages;
        // The confirmation gets Yes; the following "open now?" question falls to the default No,
        // so nothing is opened.
        messages.setDefaultAnswer(QMessageBox::No);
        messages.answerNext(QMessageBox::Yes);
        DialogsRecorder dialogs;
        const QString file = dir.filePath(QString::fromUtf8(entry.name) + QStringLiteral(".xlsx"));
        // The save dialog answers with a path in the temporary folder. The dialog's own proposed
        // path is checked separately through dir.
        dialogs.answerNext(file);
        entry.run();
        QVERIFY2(messages.texts() == QStringList({entry.question, success}), entry.name);
        // The proposed file name, not the chosen one, must end in the export's default name plus
        // .xlsx.
        QVERIFY2(dialogs.count() == 1 && dialogs.last().dir.endsWith(u'/' + entry.proposed + QStringLiteral(".xlsx")),
                 entry.name);
        const XlsxSheetContent sheet = ReadXlsxSheet(file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QStringList firstColumn;
        for (int row = 0; row < sheet.rowCount; ++row)
            firstColumn << sheet.cell(row, 0).value;
        QVERIFY2(firstColumn == entry.firstColumn, entry.name);
        // Exporting does not move the grid's current row off Z2.
        QCOMPARE(main.DBGridEh1->currentRow(), 1);
    }
    // An asset without attached equipment has nothing to export.
    main.DBGridEh1->goToId(main.FDQy_Zcinfo->rowId(2));
    {
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        main.FssbPanel->pop_exportfszc->trigger();
        QCOMPARE(messages.texts(), QStringList({QStringLiteral("表格内没有要导出的附属资产设备资料！")}));
        QCOMPARE(dialogs.count(), 0);
    }
    // No export checks a right.
    for (const char *name : {"Menu_tjbb_toexcel", "TBtn_ExportFszc"}) {
        // Both commands are registered with an empty permission, so any operator may run them.
        QVERIFY(CommandTable::instance().contains(QString::fromLatin1(name)));
        QVERIFY(CommandTable::instance().permissionOf(QString::fromLatin1(name)).isEmpty());
    }
}

// The register's export writes every money value as stored, four decimals, under the grid's
// display format: summed in a sheet they give the stored totals, not those of the rounded figures.
void TestMainWindow::registerExportKeepsTheStoredValues()
{
    m_fx.connectToPeer();
    seedAssets();
    // Four-decimal money values for Z1, which the grid's three-decimal format would round.
    Execute("UPDATE zcinfo SET dj = 3100.3049, yz = 6200.6098, ljzj = 1234.5678, jz = 4966.042 WHERE zcbh = 'Z1'");
    TfrmMain main;
    showMain(main);
    main.Timer3->stop();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("register.xlsx"));
    MessagesRecorder messages;
    messages.setDefaultAnswer(QMessageBox::No);
    messages.answerNext(QMessageBox::Yes);
    DialogsRecorder dialogs;
    dialogs.answerNext(file);
    main.command(QStringLiteral("Menu_tjbb_toexcel"))->trigger();
    const XlsxSheetContent sheet = ReadXlsxSheet(file);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Columns are found by header caption, so the check does not depend on column order.
    const QStringList headers = sheet.row(0);
    const QHash<QString, QString> stored{{QStringLiteral("单价"), QStringLiteral("3100.3049")},
                                         {QStringLiteral("原值"), QStringLiteral("6200.6098")},
                                         {QStringLiteral("累计折旧"), QStringLiteral("1234.5678")},
                                         {QStringLiteral("净值"), QStringLiteral("4966.042")}};
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const int column = int(headers.indexOf(it.key()));
        QVERIFY2(column >= 0, qPrintable(headers.join(u',')));
        const XlsxCell cell = sheet.cell(1, column);
        // Row 1 is the first data row and must be Z1, the row whose values were set.
        QCOMPARE(sheet.cell(1, 0).value, QStringLiteral("Z1"));
        // "n" marks a numeric cell, not text.
        QCOMPARE(cell.type, QStringLiteral("n"));
        QCOMPARE(cell.value, it.value());
        // The four-decimal value is stored under a three-decimal display format, so only the
        // display is rounded.
        QCOMPARE(cell.style.numberFormat, QStringLiteral("0.000"));
    }
    // LibreOffice reads the stored values (the cells' contents, not as shown).
    const std::optional<QString> csv =
        test::SofficeConvert(file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
                             dir.path());
    if (!csv)
        QSKIP("soffice (LibreOffice) is not installed");
    QFile text(*csv);
    QVERIFY(!csv->isEmpty() && text.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(text.readAll()).split(u'\n').value(1);
    // Each stored four-decimal value must appear as a whole field of that row.
    for (const QString &value : stored)
        QVERIFY2(first.split(u',').contains(value), qPrintable(first));
}

void TestMainWindow::laterCommandsSayNotProvided_data()
{
    QTest::addColumn<QString>("command");
    // Each name here is a registered command whose window is not provided yet.
    for (const char *name : {"Menu_zcgl_add", "Menu_tjbb_fzbb", "Menu_DzYhp_GysYtk", "Menu_tools_ybqh",
                             "TBtn_addzc", "pop_Zc_GH", "pop_Print_Group"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindow::laterCommandsSayNotProvided()
{
    QFETCH(QString, command);
    MessagesRecorder messages;
    // No peer connection is made; these commands reach only their rights check and a box.
    TfrmMain main;
    // The right is checked first: an operator who holds every right.
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    QAction *action = main.command(command);
    QVERIFY(action);
    // The administrator holds every right, so the action gets past the rights check and reaches
    // the "not provided" box.
    action->trigger();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
    QCOMPARE(messages.last().message.text, QStringLiteral("该功能尚未提供。"));
}

void TestMainWindow::windowsOfTheMenus_data()
{
    // The command name and the title of the modal window it opens.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("send message") << "Menu_tools_sendmsg"
                                  << "发送消息";
    QTest::newRow("calendar") << "Menu_tools_wnl"
                              << "万年历查询";
    QTest::newRow("about") << "Menu_help_about"
                           << "关于本软件";
    QTest::newRow("password") << "Menu_system_passedit"
                              << "修改操作员口令";
    QTest::newRow("operators") << "Menu_system_czy_add_edit"
                               << "添加或删除操作员";
    QTest::newRow("rights") << "Menu_system_czy_quanxian"
                            << "操作员及权限设置";
    QTest::newRow("log") << "Menu_system_xtrz"
                         << "系统日志";
    QTest::newRow("parameters") << "Menu_system_xtcs_set"
                                << "系统参数设置";
    QTest::newRow("company") << "Menu_base_gsxxedit"
                             << "单位信息修改";
}

void TestMainWindow::windowsOfTheMenus()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmMain main;
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    // Created before trigger() because trigger() blocks until the modal window is closed, which
    // the closer's polling does from inside that window's loop.
    ModalCloser closer;
    main.command(command)->trigger();
    QCOMPARE(closer.caption, caption);
    // The window opens without any message box alongside it.
    QVERIFY(messages.isEmpty());
}

void TestMainWindow::guardedWindowRefusedWithoutTheRight()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    // An operator stored with an encrypted password only, so the rights check finds none of its
    // rights.
    Execute("INSERT INTO operator (czy, pass) VALUES ('张三', ?)", {StringCipher::EncryptPassword("1")});
    TfrmMain main;
    Session::instance().CurrentOperator = QStringLiteral("张三");
    Session::instance().LoggedIn = true;
    ModalCloser closer;
    main.command(QStringLiteral("Menu_system_xtcs_set"))->trigger();
    // An empty caption means no modal window ever ran.
    QVERIFY(closer.caption.isEmpty());
    // The refusal is the only box shown.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});
}

// The print menu's entries and separators in their order: the chart window stands apart, then
// the register's prints, the current-asset reports, the grouped report with the export, and the
// two template windows.
void TestMainWindow::printMenuInItsOrder()
{
    MessagesRecorder messages;
    TfrmMain main;
    QMenu *print = nullptr;
    // The print menu is found by its title in the menu bar.
    for (QAction *action : main.MainMenu1->actions()) {
        if (action->text() == QStringLiteral("统计报表(&T)"))
            print = action->menu();
    }
    QVERIFY(print);
    QStringList entries;
    // Separators are recorded as "-" so their positions are compared along with the entries.
    for (QAction *action : print->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    const QStringList expected = {
        "资产统计图表分析(&G)", "-", "固定资产标签(无条码)(&W)", "固定资产条码标签", "固定资产档案卡", "-",
        "固定资产基本信息表(&S)", "固定资产到期档案表(&D)", "-", "当前固定资产详细报表①(&X)",
        "当前固定资产详细报表②(&Y)", "-", "固定资产分组统计报表(&F)", "资产数据导出到Excel(&E)", "-",
        "报表设计管理(&B)", "报表恢复管理(&H)",
    };
    QCOMPARE(entries, expected);
}

void TestMainWindow::composeMessage_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("text");
    // The whole memo is trimmed, each newline becomes CR LF and inner blank lines are kept. A memo
    // of only blanks becomes empty.
    QTest::newRow("one line") << "下午开会"
                              << "下午开会";
    QTest::newRow("lines") << "第一行\n第二行"
                           << "第一行\r\n第二行";
    QTest::newRow("blank edges") << "\n  第一行\n\n第三行  \n\n"
                                 << "第一行\r\n\r\n第三行";
    QTest::newRow("blank only") << " \n \n"
                                << "";
}

void TestMainWindow::composeMessage()
{
    QFETCH(QString, memo);
    QFETCH(QString, text);
    QCOMPARE(TfrmSendMessage::ComposeMessage(memo), text);
}

void TestMainWindow::sendMessageToTheServer()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    TfrmSendMessage dialog;
    dialog.show();

    // A memo of only blanks is refused with an Information box and sends nothing, as the received
    // check below confirms.
    dialog.Memo1->setPlainText(QStringLiteral("  \n"));
    dialog.BtnSendClick();
    QCOMPARE(messages.last().message.text, QStringLiteral("不能发送空消息！"));
    QCOMPARE(messages.last().message.icon, MessageIcon::Information);

    dialog.Memo1->setPlainText(QStringLiteral("打印机没纸了\n请送两包"));
    dialog.BtnSendClick();
    // The frame is the "from" label with the client's name, CR LF, the "content" label, CR LF,
    // then the composed text with CR LF line breaks.
    const QString expected = QStringLiteral("MSG来自：") + m_fx.dm->CSKClient->clientName() +
                             QStringLiteral("\r\n内容：\r\n打印机没纸了\r\n请送两包");
    // The peer receives asynchronously, so the test waits for the exact frame.
    QVERIFY(m_fx.peer->waitForReceived(expected));
    // Exactly one frame arrived, so the refused blank memo sent nothing.
    QCOMPARE(m_fx.peer->received(), QStringList{expected}); // the empty one sent nothing
    QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
    QCOMPARE(messages.last().message.text, QStringLiteral("消息已发送！"));
    QVERIFY(dialog.isVisible()); // it stays open for the next message

    // The clear button empties the memo so the next message can be typed.
    dialog.BtnClearClick();
    QVERIFY(dialog.Memo1->toPlainText().isEmpty());
}

void TestMainWindow::sendMessageFailsWithoutServer()
{
    MessagesRecorder messages;
    m_fx.connectToPeer();
    // The peer drops the connection, and the test waits until the client notices it. Otherwise the
    // send could still go through a socket the client believes is open.
    m_fx.peer->closeConnections();
    QVERIFY(TestPeer::waitUntil([&] { return !m_fx.dm->CSKClient->isConnected(); }));
    TfrmSendMessage dialog;
    dialog.Memo1->setPlainText(QStringLiteral("你好"));
    dialog.BtnSendClick();
    // A failed send is a Warning, unlike the Information box for an empty memo.
    QCOMPARE(messages.last().message.text, QStringLiteral("消息发送失败！"));
    QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
}

void TestMainWindow::toolsStartTheFirstInstalledProgram_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("preferred");
    // When both programs are installed, preferred is the one that must start.
    QTest::addColumn<QString>("other");
    QTest::newRow("calculator") << "Menu_tools_jsq"
                                << "galculator"
                                << "xcalc";
    QTest::newRow("notepad") << "Menu_tools_jsb"
                             << "mousepad"
                             << "leafpad";
}

void TestMainWindow::toolsStartTheFirstInstalledProgram()
{
    QFETCH(QString, command);
    QFETCH(QString, preferred);
    QFETCH(QString, other);
    MessagesRecorder messages;
    QTemporaryDir bin;
    // PATH points only at an empty temporary folder, so none of the tool's programs is found at
    // first.
    qputenv("PATH", bin.path().toLocal8Bit());
    TfrmMain main;

    // None installed: the operator is told which programs would do.
    main.command(command)->trigger();
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().message.text.contains(preferred), qPrintable(messages.last().message.text));

    // Installed: the first of the list starts.
    for (const QString &name : {preferred, other}) {
        QFile script(bin.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each script touches name.ran in the folder, showing which program actually ran. Owner
        // execute permission lets it be started through PATH.
        script.write(QStringLiteral("#!/bin/sh\n: > \"%1/%2.ran\"\n").arg(bin.path(), name).toLocal8Bit());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    main.command(command)->trigger();
    // The program runs as a separate process, so the test waits for its marker to appear.
    QTRY_VERIFY(QFileInfo::exists(bin.filePath(preferred + ".ran")));
    QVERIFY(!QFileInfo::exists(bin.filePath(other + ".ran")));
    // No new box appears when a program is found and started.
    QCOMPARE(messages.count(), 1);
}

void TestMainWindow::configuredToolProgramComesFirst()
{
    QTemporaryDir bin;
    const auto install = [&](const QString &name) {
        QFile script(bin.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    install(QStringLiteral("xcalc"));
    install(QStringLiteral("qalculate"));
    // An explicit search path, independent of the process's PATH.
    const QStringList paths{bin.path()};
    using Tool = ToolPrograms::Tool;
    // With no configured program, the list's entry xcalc is returned even though qalculate is also
    // installed.
    QCOMPARE(ToolPrograms::Find(Tool::Calculator, paths), bin.filePath("xcalc"));
    // A configured program given by bare name is looked up in the paths and wins over the list.
    QCOMPARE(ToolPrograms::Find(Tool::Calculator, paths, "qalculate"), bin.filePath("qalculate"));
    // A configured full path is accepted as it is.
    QCOMPARE(ToolPrograms::Find(Tool::Calculator, paths, bin.filePath("qalculate")),
             bin.filePath("qalculate"));
    // A configured program that is not installed falls back to the list.
    QCOMPARE(ToolPrograms::Find(Tool::Calculator, paths, "no-such-calc"), bin.filePath("xcalc"));
}

void TestMainWindow::helpOpensTheProgramFolderPage()
{
    MessagesRecorder messages;
    UrlRecorder urls;
    TfrmMain main;
    // The help page lives in the program folder under help/index.html.
    QCOMPARE(TfrmMain::HelpFile(), ProgramFolder() + QStringLiteral("help/index.html"));
    const bool existed = QFileInfo::exists(TfrmMain::HelpFile());
    // When the page is missing, the error path is checked first. An empty page is then created so
    // the success path can run too.
    if (!existed) {
        main.command(QStringLiteral("TBtn_Help"))->trigger();
        QVERIFY(urls.opened.isEmpty());
        // The box names the full path of the missing file, and no URL is opened.
        QCOMPARE(messages.last().message.text, QStringLiteral("无法打开帮助文件：") + TfrmMain::HelpFile());
        QDir().mkpath(ProgramFolder() + QStringLiteral("help"));
        QFile page(TfrmMain::HelpFile());
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
    }
    messages.clear();
    main.command(QStringLiteral("Menu_help_shuming"))->trigger();
    // A help folder created by the test is removed before the checks, so it is gone even if a
    // check fails.
    if (!existed)
        QDir(ProgramFolder() + QStringLiteral("help")).removeRecursively();
    // Exactly one URL is opened: the local help file.
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(TfrmMain::HelpFile())});
    QVERIFY(messages.isEmpty());
    // F1 reaches help through this command's shortcut.
    QCOMPARE(main.command(QStringLiteral("Menu_help_shuming"))->shortcut(), QKeySequence(Qt::Key_F1));
}

// QTEST_MAIN builds the QApplication needed by the widgets and runs each private slot with init
// and cleanup around it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
