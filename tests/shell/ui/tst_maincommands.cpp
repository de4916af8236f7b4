// Every command of the main window's menus that opens a window: the right it reads (afresh,
// refused when it is off or the operator's row is gone, nothing opened), the list tested before
// the right where the command needs an asset, and the window it opens; the tool buttons, pop-up
// items, keys and double-clicks that reach the same commands.
#include "accessorypanel.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "messages.h"
#include "navigationtree.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "reportprinting.h"
#include "requestrecorder.h"
#include "searchbar.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmmain.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// The refusal text that gated commands show when the right is off or the operator's row is
// missing.
const QString kRefusal = QStringLiteral("对不起，您没有这个权限！");

} // namespace

class TestMainCommands : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Started in init and stopped in cleanup for each test. Its databaseName is set once in
    // initTestCase.
    ShellFixture m_fx;

    // Shows the register with Z2 current and asserts that the three assets inserted in init are
    // loaded.
    void showMain(TfrmMain &main)
    {
        ShowRegister(main, "Z2");
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 3);
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        // The fixture needs the database name before start() is called in init.
        m_fx.databaseName = m_db.name();
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        // start() has to come before openTestDatabase(), and the inserts have to come after it.
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        const char *sql = "INSERT INTO zcinfo (zcbh, zcmc, sybm, zcsl, yz) VALUES (?,?,?,?,?)";
        Execute(sql, {"Z1", "电脑", "财务部", 1, "5000"});
        Execute(sql, {"Z2", "打印机", "后勤部", 2, "1200.5"});
        Execute(sql, {"Z3", "办公桌", "财务部", 3, "800"});
        // Z2 gets a photo row, so the photo command has something to show for the current asset.
        Execute("INSERT INTO zctp (zcbh, tpmc, photo_type) VALUES ('Z2', '正面', 'jpg')");
    }

    void cleanup() { m_fx.stop(); }
    void cleanupTestCase() { m_db.drop(); }

    // One row per command. An empty permission means no right is checked. An empty emptyList means
    // the command needs no asset and opens even on an empty list.
    void everyCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("permission"); // empty: open to every operator
        QTest::addColumn<QString>("emptyList");  // the message on an empty list, before the right
        QTest::addColumn<QString>("opens");      // the window, with Z2 current
        // Each data row is named after its command, so a failure names the command.
        auto row = [](const char *command, const char *permission, const char *emptyList, const char *opens) {
            QTest::newRow(command) << QString::fromUtf8(command) << QString::fromUtf8(permission)
                                   << QString::fromUtf8(emptyList) << QString::fromUtf8(opens);
        };
        row("Menu_base_bmygzl", "base_bmyg", "", "custodians maintenance");
        row("Menu_base_zclb", "base_zclb", "", "categories maintenance");
        row("Menu_base_departset", "base_zcmc_set", "", "dictionary zcmc_set maintenance");
        row("Menu_base_cfdd", "base_cfdd_set", "", "dictionary cfdd_set maintenance");
        row("Menu_base_syqkset", "base_syqk_set", "", "dictionary syqk_set maintenance");
        row("Menu_base_zjfsset", "base_zjfs_set", "", "dictionary zjfs_set maintenance");
        row("Menu_base_jldwset", "base_jldw_set", "", "dictionary jldw_set maintenance");
        row("Menu_base_qlfsset", "base_qlfs_set", "", "dictionary qlfs_set maintenance");
        row("Menu_base_zdylbset", "base_zdylb_set", "", "custom lists");
        row("Menu_base_zdy", "base_zdy_set", "", "custom fields");
        row("Menu_zcgl_add", "zcgl_addzc", "", "card 1/0");
        row("Menu_zcgl_copy", "zcgl_copyaddzc", "", "card 1/1");
        // Commands acting on the current asset carry their own empty-list message. That message is
        // checked before the right.
        row("Menu_zcgl_modify", "zcgl_editzc", "表格内没有要修改的资产数据！", "card 0/0");
        row("Menu_zcgl_chaifen", "zcgl_zccf", "表格内没有要拆分的资产数据！", "split");
        row("Menu_zcgl_zcql", "zcgl_zcql", "表格内没有准备要清理的资产！", "single disposal");
        row("Menu_zcgl_zcql_info", "zcgl_zcql_info", "", "disposal records");
        row("Menu_zcgl_hireout", "zcgl_zcjc", "表格内没有准备要借出的资产！", "single lend");
        row("Menu_zcgl_hireout_info", "zcgl_zcjc_info", "", "lend records");
        row("Menu_zcgl_return", "zcgl_zcgh", "", "return 0");
        row("Menu_zcgl_return_info", "zcgl_zcgh_info", "", "return records");
        row("Menu_zcgl_zcdb", "zcgl_zcdb", "表格内没有准备要调拨的资产！", "single transfer");
        row("Menu_zcgl_zcdb_info", "zcgl_zcdb_info", "", "transfer records");
        row("Menu_zcgl_zcwx", "zcgl_zcwx", "表格内没有要进行维修登记的资产！", "single repair");
        row("Menu_zcgl_zcwx_info", "zcgl_zcwx_info", "", "repair records");
        // Stocktake has its own wording for an empty list.
        row("Menu_zcgl_zcpd", "zcgl_zcpd", "对不起，您还没有录入资产数据，暂时不能盘点！", "stocktake");
        row("Menu_zcgl_zcpd_info", "zcgl_zcpd_info", "", "stocktake records");
        row("Menu_zcgl_zczjgl", "zcgl_zczj", "", "depreciation");
        row("pop_ViewZcPhoto", "zcgl_zctp", "表格内没有要查看图片的资产数据！", "photos Z2 read-only");
        row("pop_Zc_IN_Excel", "zcgl_frominexcel", "", "asset import");
        row("Menu_tjbb_zcslfx", "tjbb_zcslfx", "", "statistics chart");
        row("Menu_tjbb_fzbb", "tjbb_fzprint", "", "grouped report");
        row("Menu_tjbb_zcbdfx", "tjbb_bbsj", "", "report designer");
        row("Menu_tjbb_bbhf", "tjbb_bbhf", "", "report restore");
        row("Menu_DzYhp_Wpgl", "dzyhp_wpgl", "", "item catalogue");
        row("Menu_DzYhp_Yhpfl", "dzyhp_yhpfl", "", "consumable categories maintenance");
        row("Menu_DzYhp_RklxSet", "dzyhp_rklxset", "", "dictionary rklx_set maintenance");
        row("Menu_DzYhp_CklxSet", "dzyhp_cklxset", "", "dictionary cklx_set maintenance");
        row("Menu_DzYhp_Gys", "dzyhp_gyszl", "", "suppliers maintenance");
        row("Menu_DzYhp_Rkdj", "dzyhp_rkdj", "", "stock in");
        row("Menu_DzYhp_RkdInfo", "dzyhp_rkinfo", "", "stock in records");
        row("Menu_DzYhp_Ckdj", "dzyhp_ckdj", "", "stock out");
        row("Menu_DzYhp_CkdInfo", "dzyhp_ckinfo", "", "stock out records");
        row("Menu_DzYhp_Kcpd", "dzyhp_kcpd", "", "stock count");
        row("Menu_DzYhp_KcpdInfo", "dzyhp_pdinfo", "", "stock count records");
        row("Menu_DzYhp_Kctj", "dzyhp_kctj", "", "stock statistics");
        row("Menu_DzYhp_KcAlert", "dzyhp_kctj_kcalert", "", "stock alert");
        row("Menu_DzYhp_GysBill", "dzyhp_gysbill", "", "supplier accounts");
        row("Menu_DzYhp_GysYfk", "dzyhp_gysyfk", "", "supplier payables");
        row("Menu_DzYhp_GysYtk", "dzyhp_gysytk", "", "supplier refunds");
        // The only command with no right: every operator may open it.
        row("Menu_tools_ybqh", "", "", "postal codes");
    }

    // Runs in three phases. First the refusals, with the right off and then with the operator's
    // row gone. Then a normal opening. Then the same command on an empty search result.
    void everyCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, permission);
        QFETCH(QString, emptyList);
        QFETCH(QString, opens);
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // command() looks the action up by name; a null result means the name is not registered.
        QAction *action = main.command(command);
        QVERIFY2(action, qPrintable(command));

        if (!permission.isEmpty()) {
            // Off: refused, nothing opened; read afresh at the next use.
            SetAdministratorRight(permission, false);
            action->trigger();
            QCOMPARE(messages.texts(), QStringList{kRefusal});
            QVERIFY(windows.opened.isEmpty());
            // The operator's row gone: refused as well.
            SetAdministratorRight(permission, true);
            // A name with no operator row is refused even though the right has just been turned
            // back on.
            Session::instance().CurrentOperator = QStringLiteral("已删除的操作员");
            messages.clear();
            action->trigger();
            QCOMPARE(messages.texts(), QStringList{kRefusal});
            QVERIFY(windows.opened.isEmpty());
            // Restores the administrator so the next trigger passes the right check.
            Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
        }

        messages.clear();
        action->trigger();
        // Exactly one window opens, the one named in the data row.
        QCOMPARE(windows.opened, QStringList{opens});
        // The joined texts become the failure message, so any unexpected message is shown.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));

        // A search that found nothing: the list on screen is empty, the register is not.
        main.reloadWith({QStringLiteral("zcbh = ?"), {QStringLiteral("无此编号")}});
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 0);
        windows.opened.clear();
        // The right goes off again, so the outcome shows which check runs first.
        if (!permission.isEmpty())
            SetAdministratorRight(permission, false);
        action->trigger();
        // Asset commands show their empty-list message even with the right off, which proves the
        // list is tested before the right. They open nothing.
        if (!emptyList.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{emptyList}); // before the right is read
            QVERIFY(windows.opened.isEmpty());
            return;
        }
        // Other gated commands are refused first. With the right restored, they open their window
        // on the empty list.
        if (!permission.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{kRefusal});
            QVERIFY(windows.opened.isEmpty());
            SetAdministratorRight(permission, true);
            messages.clear();
            action->trigger();
        }
        // A command that needs no asset opens its window on the empty list as well.
        QCOMPARE(windows.opened, QStringList{opens});
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // The single movement windows get the current asset's own texts, each in its fields.
    void singleMovementsPrefillTheCurrentAsset_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<AssetFieldTexts>("prefill");
        const AssetFieldTexts common = {{"zcbh", "Z2"}, {"zcmc", "打印机"}, {"ggxh", "M1"}};
        // Builds a row's expected texts from a copy of the shared three plus the command's own
        // fields.
        const auto with = [&common](const AssetFieldTexts &more) {
            AssetFieldTexts texts = common;
            texts.insert(more);
            return texts;
        };
        QTest::newRow("disposal") << "Menu_zcgl_zcql" << "single disposal"
                                  << with({{"sybm", "后勤部"}, {"cfdd", "二楼"}, {"bgry", "李四"}, {"syqk", "闲置"}});
        QTest::newRow("lend") << "Menu_zcgl_hireout" << "single lend"
                              << with({{"sybm", "后勤部"}, {"syqk", "闲置"}, {"zcsl", "2"}});
        QTest::newRow("transfer") << "Menu_zcgl_zcdb" << "single transfer"
                                  << with({{"syqk", "闲置"}, {"sybm", "后勤部"}, {"cfdd", "二楼"}, {"bgry", "李四"}});
        QTest::newRow("repair") << "Menu_zcgl_zcwx" << "single repair" << with({{"sybm", "后勤部"}, {"syqk", "闲置"}});
    }
    void singleMovementsPrefillTheCurrentAsset()
    {
        QFETCH(QString, command);
        QFETCH(QString, opens);
        QFETCH(AssetFieldTexts, prefill);
        // Fills in the texts the rows expect. xxpz is set too but is in no row, so the whole-value
        // comparison also proves it is not prefilled.
        Execute("UPDATE zcinfo SET ggxh = 'M1', syqk = '闲置', cfdd = '二楼', bgry = '李四', xxpz = 'A4' "
                "WHERE zcbh = 'Z2'");
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        main.command(command)->trigger();
        QCOMPARE(windows.opened, QStringList{opens});
        // The single movement window receives Z2's id, looked up by IdOf.
        QCOMPARE(windows.single->assetId, IdOf("Z2"));
        QCOMPARE(windows.single->prefill, prefill);
        QVERIFY(messages.isEmpty());
    }

    // Nobody provides the window yet: the command ran its checks and says so.
    void aMissingWindowIsSaidAfterTheChecks()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        main.command(QStringLiteral("Menu_zcgl_zcql_info"))->trigger();
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("该功能尚未提供。")));
        messages.clear();
        // With the right off, the refusal comes instead of the not-provided message, so the checks
        // run before the window is looked for.
        SetAdministratorRight(QStringLiteral("zcgl_zcql_info"), false);
        main.command(QStringLiteral("Menu_zcgl_zcql_info"))->trigger();
        QCOMPARE(messages.texts(), QStringList{kRefusal});
    }

    // The category window's closing rebuilds the tree; the combined search's condition lists; the
    // search bar's import button is the pop-up's import.
    void categoriesRebuildTheTreeAndTheCombinedSearchLists()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // The category row is inserted after the tree was built. It can only appear once closing
        // the category window rebuilds the tree.
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid) VALUES (1, '01', '电子设备', 0)");
        main.command(QStringLiteral("Menu_base_zclb"))->trigger();
        QVERIFY(!main.TreeView1->findItems(QStringLiteral("电子设备"), Qt::MatchRecursive | Qt::MatchContains).isEmpty());

        // The recorder's answer stands for the condition the combined search window returns.
        // Matching sybm to 财务部 selects Z1 and Z3.
        windows.combinedSearchAnswer = SqlCondition{QStringLiteral("sybm = ?"), {QStringLiteral("财务部")}};
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds(), (QList<qint64>{IdOf("Z1"), IdOf("Z3")}));
        // An empty answer counts as a cancel, and the two-row list is kept.
        windows.combinedSearchAnswer.reset(); // cancelled: the list stays
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds().size(), 2);
        main.Panel1->BtnZc_In_Excel->click();
        // opened lists each request in order: both searches, including the cancelled one, then the
        // import.
        QCOMPARE(windows.opened,
                 (QStringList{"categories maintenance", "combined search", "combined search", "asset import"}));
        QVERIFY(messages.isEmpty());
    }

    // Tool buttons and pop-up items run the menu command they stand for.
    void forwardersReachTheirCommand_data()
    {
        QTest::addColumn<QString>("forwarder");
        QTest::addColumn<QString>("opens");
        // Each tool button or pop-up item, paired with the window its menu command opens.
        const char *rows[][2] = {
            {"TBtn_bmygzl", "custodians maintenance"}, {"TBtn_zcfl", "categories maintenance"},
            {"TBtn_addzc", "card 1/0"},               {"TBtn_copyadd", "card 1/1"},
            {"TBtn_editzc", "card 0/0"},              {"TBtn_chaifenzc", "split"},
            {"TBtn_zcql", "single disposal"},         {"TBtn_zcjc", "single lend"},
            {"TBtn_zcgh", "return 0"},                {"TBtn_zcwx", "single repair"},
            {"TBtn_zcpd", "stocktake"},               {"TBtn_zcjtzj", "depreciation"},
            {"pop_AddNewZc", "card 1/0"},             {"pop_AddCopyZc", "card 1/1"},
            {"pop_EditZc", "card 0/0"},               {"pop_ChaifenZc", "split"},
            {"pop_Zc_QL", "single disposal"},         {"pop_Zc_JC", "single lend"},
            {"pop_Zc_GH", "return 0"},                {"pop_Zc_DB", "single transfer"},
            {"pop_Zc_WX", "single repair"},           {"pop_Zc_ZheJiu", "depreciation"},
            {"pop_Zc_PD", "stocktake"},               {"pop_Print_Group", "grouped report"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }

    void forwardersReachTheirCommand()
    {
        QFETCH(QString, forwarder);
        QFETCH(QString, opens);
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // Each forwarder is reached through command() like a menu item, and it must open exactly
        // its command's window.
        main.command(forwarder)->trigger();
        QCOMPARE(windows.opened, QStringList{opens});
        QVERIFY(messages.isEmpty());
    }

    // F1, F4 to F12 on the grid run their commands; a double-click edits only on a data row.
    void keysAndDoubleClicks()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // The window must be active for key clicks on the grid to be delivered.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        GridTableView *grid = main.DBGridEh1->view();
        grid->setFocus();
        const struct {
            Qt::Key key;
            const char *opens;
        } keys[] = {{Qt::Key_F4, "card 1/0"},         {Qt::Key_F5, "card 1/1"},        {Qt::Key_F6, "card 0/0"},
                    {Qt::Key_F7, "split"},            {Qt::Key_F8, "single disposal"}, {Qt::Key_F9, "single lend"},
                    {Qt::Key_F10, "return 0"},        {Qt::Key_F11, "single transfer"},
                    {Qt::Key_F12, "single repair"}};
        QStringList expected;
        // The expected list is built in key order, so the order of the windows is checked as well.
        for (const auto &key : keys) {
            QTest::keyClick(grid, key.key);
            expected << QString::fromUtf8(key.opens);
        }
        QCOMPARE(windows.opened, expected);
        QVERIFY(messages.isEmpty());

        // F1 is the help: the help page is not installed beside the test program.
        QTest::keyClick(grid, Qt::Key_F1);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().message.text.startsWith(QStringLiteral("无法打开帮助文件：")));

        windows.opened.clear();
        QHeaderView *header = grid->horizontalHeader();
        // A double-click on the header opens nothing, because no data row is under the pointer.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QVERIFY(windows.opened.isEmpty());
        // The first click selects the cell in row 0, column 1; the double-click on it then opens
        // the edit card.
        const QRect cell = grid->visualRect(main.FDQy_Zcinfo->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(windows.opened, QStringList{"card 0/0"});
    }

    // The attached panel's print, label and design controls run the main window's own commands of
    // those names: with no attached asset each print says so, each design names its template.
    void attachedPanelControlsRunTheirCommands()
    {
        QTemporaryDir noTemplates;
        SetReportFolder(noTemplates.path());
        // The scope guard restores the folder even when a failed QVERIFY returns early from the
        // test.
        const auto restoreFolder = qScopeGuard([] { SetReportFolder({}); });
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main);
        // Ten controls. Both TBtn_PrintFszc and pop_printfszc print the attached list.
        const QStringList names = {"TBtn_PrintFszc",       "pop_printfszc",      "pop_fszc_bq_wtm",
                                   "pop_fszc_bq_1",        "pop_fszc_bq_2",      "pop_fszc_bq_3",
                                   "pop_designer_bqk_wtm", "pop_designer_bqk_1", "pop_designer_bqk_2",
                                   "pop_designer_bqk_3"};
        for (const QString &name : names) {
            QAction *action = main.command(name);
            QVERIFY2(action, qPrintable(name));
            action->trigger();
        }
        const QString list = QStringLiteral("表格内没有要打印的附属资产设备数据！");
        const QString barcode = QStringLiteral("表格内没有要打印条码标签的附属资产设备数据！");
        const QString missing = QStringLiteral("找不到报表文件“%1”，重新安装软件可能会解决问题。");
        // Each print with no attached asset gives its own empty-list message. Each design names
        // the template it cannot find in the empty folder.
        QCOMPARE(messages.texts(),
                 QStringList({list, list, "表格内没有要打印标签的附属资产设备数据！", barcode, barcode, barcode,
                              missing.arg("fszcsb_bqwtm.rmf"), missing.arg("fszcsb_barcode1.rmf"),
                              missing.arg("fszcsb_barcode2.rmf"), missing.arg("fszcsb_barcode3.rmf")}));

        // Which command each control runs, by name.
        QStringList ran;
        const QStringList commands = {"TBtn_PrintFszc",       "pop_fszc_bq_wtm",    "pop_fszc_bq_1",
                                      "pop_fszc_bq_2",        "pop_fszc_bq_3",      "pop_designer_bqk_wtm",
                                      "pop_designer_bqk_1",   "pop_designer_bqk_2", "pop_designer_bqk_3"};
        // Replaces each command in the shared CommandTable with a recorder that also requires a
        // register view in its context.
        for (const QString &command : commands)
            CommandTable::instance().add(command, QString(), [&ran, command](const CommandContext &context) {
                QVERIFY(context.registerView);
                ran << command;
            });
        for (const QString &name : names)
            main.command(name)->trigger();
        // The recorders capture ran by reference, so they are removed before ran goes out of
        // scope.
        for (const QString &command : commands)
            CommandTable::instance().remove(command);
        QCOMPARE(ran, QStringList({"TBtn_PrintFszc", "TBtn_PrintFszc", "pop_fszc_bq_wtm", "pop_fszc_bq_1",
                                   "pop_fszc_bq_2", "pop_fszc_bq_3", "pop_designer_bqk_wtm", "pop_designer_bqk_1",
                                   "pop_designer_bqk_2", "pop_designer_bqk_3"}));
        // The two tool buttons drop down the panel's label and design pop-up menus.
        QCOMPARE(main.FssbPanel->ToolButton2->menu(), main.FssbPanel->PopupMenu4);
        QCOMPARE(main.FssbPanel->ToolButton4->menu(), main.FssbPanel->PopupMenu5);
    }
};

QTEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
