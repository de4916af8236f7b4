// The register's prints: each kind's checks in its order, the rows each print hands its
// template, the scratch copy of the selected rows, the expiry list by the server's date, the
// delivered templates against what the prints hand them, and what a printed page carries.
#include "assetregisterquery.h"
#include "clock.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "loadingrows.h"
#include "messages.h"
#include "operatorlogin.h"
#include "printtesting.h"
#include "queryrowsmodel.h"
#include "registerprintdata.h"
#include "registerprints.h"
#include "reportfile.h"
#include "reportpreview.h"
#include "reportoutput.h"
#include "reportprinting.h"
#include "scratchdb.h"
#include "shellfixture.h"
#include "tempzcinfo.h"
#include "tfrmmain.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Names of the report data sources: the printed rows are bound to RMDBDataSet1 and the attached
// assets to RMDBDataSet2. The checks below require RMDBDataSet3 to RMDBDataSet6 to stay unbound.
const QString kRows = QStringLiteral("RMDBDataSet1");
const QString kAttached = QStringLiteral("RMDBDataSet2");
const QString kRefusal = QStringLiteral("对不起，您没有这个权限！");

// What must hold before a print: rows in the grid, templates, the right, selected rows (0, the
// first row, or the first two), attached assets of the current asset, an expired asset.
struct Situation {
    bool rows = true;
    bool templates = true;
    bool right = true;
    // arrange turns 0 into no selection, 1 into row 0, and any other value into rows 0 and 1.
    int selected = 1;
    bool attached = true;
    // When false, arrange sets every asset's yjsynx to 500, so none is past its service life.
    bool expired = true;
};

// Notes whether the scratch database was still connected when the preview came up.
class ScratchAtPreview : public ReportPreviewRecorder {
public:
    // Overwritten on each show, so after several previews it reflects only the last one.
    bool connected = false;
    void show(const ReportDocument &document, const QString &title, const QString &pdfName,
              QWidget *parent) override
    {
        // Read before the base recorder runs, so it records the scratch connection's state as the
        // preview opens.
        connected = TempDb().isOpen();
        ReportPreviewRecorder::show(document, title, pdfName, parent);
    }
};

// Reads tempzcinfo by id, which is the order the rows were inserted. If exec fails, next() is
// false at once and the list comes back empty.
QStringList TempzcinfoNumbers()
{
    QStringList numbers;
    QSqlQuery query(TempDb());
    query.exec(QStringLiteral("SELECT zcbh FROM tempzcinfo ORDER BY id"));
    while (query.next())
        numbers << query.value(0).toString();
    return numbers;
}

} // namespace

// Needed so that Situation can be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Situation)

class TestRegisterPrints : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;
    // An empty temporary folder, used as the report folder when a case needs its templates to be
    // missing.
    QTemporaryDir m_noTemplates;
    // Both the model and the grid are children of m_window, so deleting the window in cleanup
    // frees them.
    QueryRowsModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QWidget *m_window = nullptr;
    // The command names RegisterRegisterPrints added. cleanup removes them so that the next init
    // can register them again.
    QStringList m_commands;

    void openRegister(const SqlCondition &condition = {})
    {
        // Binds the condition's values with its SQL, clears the selection, and makes row 0 current
        // when there are any rows.
        m_model->setQuery(AssetRegisterQuery::SelectSql(condition), condition.values);
        select({});
        if (m_model->rowCount() > 0)
            setCurrent(0);
    }
    void setCurrent(int row)
    {
        // NoUpdate moves only the current index and leaves the selection as it is, so current row
        // and selected rows can be set independently.
        m_grid->view()->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    // Ctrl-clicks, in this order.
    void select(const QList<int> &rows)
    {
        // Clearing first means only the listed rows end up selected. The click order is kept so
        // the prints can be shown to follow grid order instead.
        m_grid->view()->clearSelection();
        for (int row : rows)
            m_grid->view()->selectionModel()->select(m_model->index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Runs the command by name with the window as its parent. The checks below expect true even
    // when a print refuses with a message.
    bool run(const QString &command) { return CommandTable::instance().run(command, {m_window, nullptr}); }

    void addAsset(const QString &zcbh, const QString &zcmc, const QString &gzrq, int yjsynx, const QString &yz)
    {
        // Every asset gets department 财务部, zcsl 1 and a jz equal to its yz.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, sybm, gzrq, yjsynx, zcsl, yz, jz) VALUES (?,?,?,?,?,1,?,?)",
                {zcbh, zcmc, QStringLiteral("财务部"), gzrq, yjsynx, yz, yz});
    }
    void addAttached(const QString &fzcbh, const QString &szcbh)
    {
        // Each attached row has the same name and the amounts 2 × 45.5 = 91; ssl is written in
        // backquotes as a quoted identifier.
        Execute("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, `ssl`, sdj, szje) VALUES (?,?,'键盘',2,'45.5','91')",
                {fzcbh, szcbh});
    }
    void arrange(const Situation &s)
    {
        // The data is changed before the register is opened, so the grid already holds the changed
        // rows.
        if (!s.attached)
            Execute("DELETE FROM zc_fssb");
        if (!s.expired)
            Execute("UPDATE zcinfo SET yjsynx = 500");
        // With no rows the grid is empty and no selection is made, since there are no rows to
        // select.
        openRegister(s.rows ? SqlCondition{} : AssetRegisterQuery::Nothing());
        if (s.rows)
            select(s.selected == 0 ? QList<int>{} : s.selected == 1 ? QList<int>{0} : QList<int>{0, 1});
        SetReportFolder(s.templates ? DeliveredReports() : m_noTemplates.path());
        // 无权限 is the operator that init inserts for the no-right cases.
        Session::instance().CurrentOperator = s.right ? OperatorLogin::AdministratorName() : QStringLiteral("无权限");
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        // Removed before the fixture starts, so every case begins without a scratch file.
        QFile::remove(m_fx.folder.filePath(kScratchFileName)); // a fresh scratch file each case
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        Execute("UPDATE baseset SET gs_name = '星河县第一中学'");
        addAsset("Z1", "电脑", "2024-03-01", 50, "5000");
        addAsset("Z2", "打印机", "2024-04-02", 50, "1200.5");
        // Bought in 2001 with a five-year life, Z3 is the only expired asset; Z1 and Z2 have 50
        // years.
        addAsset("Z3", "投影仪", "2001-03-01", 5, "800"); // past its service life
        // Z1 has F1 and F2, Z2 has F3, and Z3 has no attached assets.
        addAttached("Z1", "F1");
        addAttached("Z1", "F2");
        addAttached("Z2", "F3");
        Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
        Session::instance().LoggedIn = true;
        SetReportFolder(DeliveredReports());
        m_window = new QWidget;
        m_model = new QueryRowsModel(m_window);
        m_grid = new DataGrid(m_window);
        m_grid->setModel(m_model);
        m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The prints are registered against this grid; the returned names are kept for removal.
        m_commands = RegisterRegisterPrints(CommandTable::instance(), m_grid);
        openRegister();
    }

    void cleanup()
    {
        // The commands are removed before the window, and the grid they were registered with, are
        // deleted.
        for (const QString &command : std::as_const(m_commands))
            CommandTable::instance().remove(command);
        delete m_window;
        m_window = nullptr;
        SetReportFolder({});
        // No case inherits an open scratch connection; several checks require it to be closed
        // after a print.
        DisconnectTempDb();
        m_fx.stop();
    }

    void cleanupTestCase() { m_db.drop(); }

    // Each kind tests in its own order and the first failing test speaks; nothing is shown.
    void checksComeInTheirOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("message");
        const QString missing = QStringLiteral("找不到报表文件“%1”，重新安装软件可能会解决问题。");
        const QString noSelection = QStringLiteral("请在表格内选择要打印的行！");
        // All rows: grid, template, right.
        QTest::newRow("all, empty grid") << "Menu_tjbb_bq_all" << Situation{false, false, false}
                                         << "表格内没有要打印标签的资产数据！";
        // With rows present, the missing template outranks the missing right.
        QTest::newRow("all, no template") << "Menu_tjbb_bq_all" << Situation{true, false, false}
                                          << missing.arg("zcbq_wtm.rmf");
        QTest::newRow("all, no right") << "Menu_tjbb_bq_all" << Situation{true, true, false} << kRefusal;
        QTest::newRow("barcode all, empty grid") << "Menu_tjbb_barcode_two_all" << Situation{false}
                                                 << "表格内没有要打印条码标签的资产数据！";
        QTest::newRow("card all, empty grid") << "Menu_tjbb_dak_two_all" << Situation{false}
                                              << "表格内没有要打印档案卡的资产数据！";
        // The %1 in the missing-template text takes the file name of the template that print uses.
        QTest::newRow("card ② all, no template") << "Menu_tjbb_dak_two_all" << Situation{true, false}
                                                 << missing.arg("zcdak2.rmf");
        QTest::newRow("list all, empty grid") << "Menu_tjbb_zcbaseinfo_all" << Situation{false}
                                              << "表格内没有要打印的资产数据！";
        // Selected rows: grid, template, selection, right.
        QTest::newRow("selected, empty grid") << "Menu_tjbb_zcbaseinfo_select" << Situation{false, false, false, 0}
                                              << "表格内没有要打印的资产数据！";
        QTest::newRow("selected, no template") << "Menu_tjbb_zcbaseinfo_select" << Situation{true, false, false, 0}
                                               << missing.arg("baseinfo.rmf");
        // With rows and templates present but nothing selected, the selection message comes before
        // the refusal.
        QTest::newRow("selected, none selected") << "Menu_tjbb_barcode_three_select"
                                                 << Situation{true, true, false, 0} << noSelection;
        QTest::newRow("selected, no right") << "Menu_tjbb_barcode_three_select" << Situation{true, true, false, 1}
                                            << kRefusal;
        // Cards ③/④: grid, selection count, attached assets, template, right.
        QTest::newRow("card ③, empty grid") << "Menu_tjbb_dak_three" << Situation{false, false, false, 0, false}
                                            << "表格内没有要打印档案卡的资产数据！";
        // Two selected rows are refused for the selection count before the attached and template
        // checks run.
        QTest::newRow("card ③, two selected") << "Menu_tjbb_dak_three" << Situation{true, false, false, 2, false}
                                              << "请选取单个资产进行打印！";
        // Card ④ checks for attached assets before looking for its template, which is also missing
        // here.
        QTest::newRow("card ④, no attached") << "Menu_tjbb_dak_four" << Situation{true, false, false, 1, false}
                                             << "该资产没有附属设备资产信息，不能打印！";
        QTest::newRow("card ④, no template") << "Menu_tjbb_dak_four" << Situation{true, false, false, 1, true}
                                             << missing.arg("zcdak4.rmf");
        // With nothing selected, card ③ still gets as far as the right check, so it needs no
        // selected row.
        QTest::newRow("card ③, no right") << "Menu_tjbb_dak_three" << Situation{true, true, false, 0, true}
                                          << kRefusal;
        // Expiry list: template, right, rows read; the grid plays no part.
        QTest::newRow("expiry, no template") << "Menu_tjbb_zcdq" << Situation{false, false, false, 0, false, false}
                                             << missing.arg("zcdqinfo.rmf");
        QTest::newRow("expiry, no right") << "Menu_tjbb_zcdq" << Situation{false, true, false, 0, false, false}
                                          << kRefusal;
        // With every yjsynx at 500 and the right present, only the read rows decide, and there are
        // none.
        QTest::newRow("expiry, nothing expired") << "Menu_tjbb_zcdq" << Situation{false, true, true, 0, false, false}
                                                 << "没有到期资产，不能打印！";
    }
    void checksComeInTheirOrder()
    {
        QFETCH(QString, command);
        QFETCH(Situation, situation);
        QFETCH(QString, message);
        arrange(situation);
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        // run returns true even when a check stops the print. The assertions are exactly the one
        // expected message, no preview, and no open scratch connection.
        QVERIFY(run(command));
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(previews.shown().isEmpty());
        QVERIFY(!TempDb().isOpen());
    }

    // The rows each print hands its template, in the grid's order where it prints the grid.
    void printsTheirRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("sortDown");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("attached");
        // The all-rows prints ignore the selection: only row 1 is clicked, and all three assets
        // print.
        QTest::newRow("all rows") << "Menu_tjbb_bq_all" << 1 << QList<int>{1} << false
                                  << QStringList{"Z1", "Z2", "Z3"} << QStringList{};
        QTest::newRow("all rows, sorted down") << "Menu_tjbb_zcbaseinfo_all" << 0 << QList<int>{0} << true
                                               << QStringList{"Z3", "Z2", "Z1"} << QStringList{};
        // Rows 2 and 0 are clicked in that order, but the print follows the grid order, giving Z1
        // then Z3.
        QTest::newRow("selected, clicked in reverse") << "Menu_tjbb_barcode_one_select" << 0 << QList<int>{2, 0}
                                                      << false << QStringList{"Z1", "Z3"} << QStringList{};
        // After the descending sort the grid reads Z3, Z2, Z1, so rows 2 and 1 are Z1 and Z2, and
        // they print in grid order as Z2, Z1.
        QTest::newRow("selected, sorted down") << "Menu_tjbb_dak_one_select" << 0 << QList<int>{2, 1} << true
                                               << QStringList{"Z2", "Z1"} << QStringList{};
        // One selected row that is not the current one: the card is the current asset's.
        QTest::newRow("card ③, current asset") << "Menu_tjbb_dak_three" << 1 << QList<int>{0} << false
                                               << QStringList{"Z2"} << QStringList{"F3"};
        QTest::newRow("card ④, none selected") << "Menu_tjbb_dak_four" << 0 << QList<int>{} << false
                                               << QStringList{"Z1"} << QStringList{"F1", "F2"};
        // Only Z3 is past its service life; the selection plays no part.
        QTest::newRow("expiry list") << "Menu_tjbb_zcdq" << 0 << QList<int>{0} << false << QStringList{"Z3"}
                                     << QStringList{};
    }
    void printsTheirRows()
    {
        QFETCH(QString, command);
        QFETCH(int, current);
        QFETCH(QList<int>, clicks);
        QFETCH(bool, sortDown);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, attached);
        if (sortDown)
            m_model->sort(m_model->columnOf(QStringLiteral("zcbh")), Qt::DescendingOrder);
        setCurrent(current);
        select(clicks);
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(command));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(previews.shown().size(), 1);
        const ReportData &data = previews.shown().first().document.data();
        QCOMPARE(Column(data.rows(kRows), QStringLiteral("zcbh")), rows);
        // RMDBDataSet2 is bound only for the cards that carry attached assets.
        QCOMPARE(data.isBound(kAttached), !attached.isEmpty());
        if (!attached.isEmpty())
            QCOMPARE(Column(data.rows(kAttached), QStringLiteral("szcbh")), attached);
        for (int source = 3; source <= 6; ++source)
            QVERIFY(!data.isBound(QStringLiteral("RMDBDataSet%1").arg(source)));
        QVERIFY(!TempDb().isOpen());
    }

    // The selected rows go to the scratch table in the grid's order, replacing the last print's;
    // the grid stays on the last of them and the scratch database is let go before the preview.
    void selectedRowsReplaceTheScratchCopy()
    {
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // Rows left by an earlier print. Disconnecting afterwards makes the print open the scratch
        // database itself.
        Execute("INSERT INTO tempzcinfo (zcbh) VALUES ('OLD1'), ('OLD2')", {}, TempDb());
        DisconnectTempDb();
        // Clicked in reverse, but the copy and the print follow grid order.
        select({2, 1, 0});
        setCurrent(0); // the cursor elsewhere: the copy moves it to the last printed row
        MessagesRecorder messages;
        ScratchAtPreview previews;
        QVERIFY(run(QStringLiteral("Menu_tjbb_zcbaseinfo_select")));
        QVERIFY(messages.isEmpty());
        QCOMPARE(previews.shown().size(), 1);
        // False here means the scratch database was closed before the preview was shown.
        QVERIFY(!previews.connected);
        const ReportData &data = previews.shown().first().document.data();
        QCOMPARE(Column(data.rows(kRows), QStringLiteral("zcbh")), QStringList({"Z1", "Z2", "Z3"}));
        // Typed as the grid holds them: money stays exact, counts are numbers.
        QCOMPARE(std::get<Money>(data.rows(kRows).value(1, data.rows(kRows).fieldIndex("yz"))),
                 Money::fromUnits(12005000));
        QCOMPARE(std::get<qint64>(data.rows(kRows).value(0, data.rows(kRows).fieldIndex("yjsynx"))), qint64(50));
        QCOMPARE(m_grid->selectedIds().size(), 3);
        // The selection of three is kept, and the current row has moved to row 2, the last row
        // copied.
        QCOMPARE(m_grid->currentRow(), 2);
        // Reconnecting reads the table back: OLD1 and OLD2 are gone and only the three copied rows
        // remain.
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        QCOMPARE(TempzcinfoNumbers(), QStringList({"Z1", "Z2", "Z3"}));
    }

    // A copy that fails half way keeps the last print's rows and lets the scratch database go.
    void aFailedCopyChangesNothing()
    {
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        Execute("INSERT INTO tempzcinfo (zcbh) VALUES ('OLD1')", {}, TempDb());
        // The copy stops at the second row.
        FailingTrigger refuse("tempzcinfo", RefusedWrite::Insert, "NEW.zcbh = 'Z2'", "磁盘已满", TempDb());
        DisconnectTempDb();
        select({0, 1, 2});
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        run(QStringLiteral("Menu_tjbb_dak_one_select"));
        QCOMPARE(messages.count(), 1);
        // The single message carries the database's own error text.
        QVERIFY(messages.last().message.text.contains(QStringLiteral("磁盘已满")));
        QVERIFY(previews.shown().isEmpty());
        QVERIFY(!TempDb().isOpen());
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // Only OLD1 remains, so Z1's insert was undone along with the rest and the old rows were
        // not cleared.
        QCOMPARE(TempzcinfoNumbers(), QStringList{"OLD1"});
    }

    void selectedIdsFollowTheGrid()
    {
        // The first list gives the ids in grid order and the second the selected ids. The result
        // keeps the selected ids in grid order, so 7, 3, 9, 1 with 1, 9, 7 gives 7, 9, 1.
        QCOMPARE(InGridOrder({7, 3, 9, 1}, {1, 9, 7}), QList<qint64>({7, 9, 1}));
        QCOMPARE(InGridOrder({7, 3}, {}), QList<qint64>{});
        QCOMPARE(InGridOrder({7, 3}, {5}), QList<qint64>{}); // gone from the list meanwhile
    }

    // Bought 2010-05-20 for 8 years: listed from the day after its eighth anniversary, by the
    // database server's date whatever the workstation's clock says.
    void expiryFollowsTheServersDate_data()
    {
        QTest::addColumn<QString>("serverNow");
        QTest::addColumn<bool>("listed");
        // Even one second before midnight on the 19th, E1 is not listed.
        QTest::newRow("2018-05-19") << "2018-05-19 23:59:59" << false;
        // The anniversary itself does not list E1; the day after it does.
        QTest::newRow("2018-05-20") << "2018-05-20 12:00:00" << false;
        QTest::newRow("2018-05-21") << "2018-05-21 00:00:01" << true;
        QTest::newRow("2018-06-01") << "2018-06-01 08:00:00" << true;
        QTest::newRow("2019-01-01") << "2019-01-01 08:00:00" << true;
        QTest::newRow("2017-12-31") << "2017-12-31 08:00:00" << false;
    }
    void expiryFollowsTheServersDate()
    {
        QFETCH(QString, serverNow);
        QFETCH(bool, listed);
        Execute("DELETE FROM zcinfo");
        addAsset("E1", "空调", "2010-05-20", 8, "3000");
        // E2 has an empty gzrq and is never listed, whatever the date.
        addAsset("E2", "无日期", "", 1, "10");
        // The workstation clock is pinned to 2030, when E1 would always be expired. The rows where
        // E1 is not listed therefore show that the server's date is what counts.
        FixedClock clock(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
        // MySQL's SET timestamp fixes the session's NOW() until it is set back to DEFAULT.
        Execute("SET timestamp = UNIX_TIMESTAMP(?)", {serverNow});
        const ReportRows rows = ReadExpiredAssets();
        // Reset before the comparison, so a failing check does not leave the session with a fixed
        // time.
        Execute("SET timestamp = DEFAULT");
        QCOMPARE(Column(rows, QStringLiteral("zcbh")), listed ? QStringList{"E1"} : QStringList{});
    }

    void listTexts()
    {
        // The count is printed even when it is 0.
        QCOMPARE(RecordCountText(57), QStringLiteral("合    计：  共有记录数：57条"));
        QCOMPARE(RecordCountText(0), QStringLiteral("合    计：  共有记录数：0条"));
        // The heading takes the date in yyyy-MM-dd form.
        QCOMPARE(ExpiryHeadingText(QDate(2018, 5, 21)), QStringLiteral("截止到 2018-05-21 已超过折旧年限的资产"));
    }

    // The expiry list's heading names the server's day, the day its rows were found for, even
    // when the workstation's clock shows another.
    void expiryHeadingNamesTheServersDay()
    {
        FixedClock clock(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
        Execute("SET timestamp = UNIX_TIMESTAMP('2018-05-21 08:00:00')");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        const bool shown = run(QStringLiteral("Menu_tjbb_zcdq"));
        // Reset before any check, so a failure does not leave the server's time fixed.
        Execute("SET timestamp = DEFAULT");
        QVERIFY(shown);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(previews.shown().size(), 1);
        const ReportDocument &document = previews.shown().first().document;
        // On 2018-05-21 only Z3 is expired; Z1 and Z2 were bought in 2024.
        QCOMPARE(Column(document.data().rows(kRows), QStringLiteral("zcbh")), QStringList{"Z3"});
        QStringList printed;
        for (const ReportPageText &item : document.pageTextItems(0))
            printed << item.text;
        QVERIFY2(printed.contains(QStringLiteral("截止到 2018-05-21 已超过折旧年限的资产")), qPrintable(printed.join(u'|')));
    }

    // An asset number with a quote reaches the card's queries as a value, never as SQL.
    void cardQueriesBindTheAssetNumber()
    {
        const QString odd = QStringLiteral("Z' OR '1'='1");
        addAsset(odd, "奇怪编号", "2024-01-01", 10, "1");
        addAttached(odd, "F9");
        // The quote is passed as a bound value: the queries find exactly the one row with this
        // zcbh, not every row.
        QCOMPARE(CountAttachedAssets(odd), 1);
        QCOMPARE(Column(ReadCardAsset(odd), QStringLiteral("zcbh")), QStringList{odd});
        QCOMPARE(Column(ReadAttachedAssets(odd), QStringLiteral("szcbh")), QStringList{"F9"});
        openRegister();
        // After reopening, the odd asset is expected as row 3, the fourth. With nothing selected,
        // card ③ prints the current asset.
        setCurrent(3);
        select({});
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(QStringLiteral("Menu_tjbb_dak_three")));
        QVERIFY(messages.isEmpty());
        QCOMPARE(Column(previews.shown().first().document.data().rows(kAttached), QStringLiteral("szcbh")),
                 QStringList{"F9"});
    }

    // 57 assets on the basic information list: 26 rows a landscape page (190 mm less the
    // 18 + 8 mm headers and the 8 mm page footer, 6 mm a row), so three pages, the count last.
    void baseinfoOf57Rows()
    {
        Execute("DELETE FROM zcinfo");
        // The arg call pads i to three digits, giving A001 to A057.
        for (int i = 1; i <= 57; ++i)
            addAsset(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), "台式电脑", "2024-01-01", 6, "4999.99");
        openRegister();
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(QStringLiteral("Menu_tjbb_zcbaseinfo_all")));
        QVERIFY(messages.isEmpty());
        const ReportDocument &document = previews.shown().first().document;
        // 190 − 18 − 8 − 8 = 156 mm, and 156 / 6 = 26 rows a page. 57 rows are 26 + 26 + 5, so
        // three pages.
        QCOMPARE(document.pageCount(), 3);
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("第1页  共3页")));
        QVERIFY(document.pageTexts(2).contains(QStringLiteral("第3页  共3页")));
        QVERIFY(document.pageTexts(2).contains(QStringLiteral("合    计：  共有记录数：57条")));
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("制表单位：星河县第一中学")));
        // yz 4999.99 is printed with a thousands separator.
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("4,999.99")));
        QCOMPARE(previews.shown().first().title, QStringLiteral("固定资产基本信息表"));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The in-memory page checks above have already run; only the PDF text check is skipped
        // without pdftotext.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baseinfo.pdf"));
        QVERIFY(WriteReportPdf(document, path));
        const QString text = PdfText(pdftotext, path);
        // pdftotext gives some CJK characters as their radicals' compatibility forms.
        const QString found = text.normalized(QString::NormalizationForm_KC);
        for (const char *expected : {"固定资产基本信息表", "制表单位：星河县第一中学", "资产编号", "使用部门", "资产原值",
                                     "A057", "共有记录数：57条"}) {
            QVERIFY2(found.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)),
                     expected);
        }
    }

    // A label sheet printed at 300 dpi scans back to the asset numbers, label by label.
    void barcodeLabelsScanInOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("①") << "Menu_tjbb_barcode_one_all";
        QTest::newRow("②") << "Menu_tjbb_barcode_two_all";
        QTest::newRow("③") << "Menu_tjbb_barcode_three_all";
    }
    void barcodeLabelsScanInOrder()
    {
        QFETCH(QString, command);
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        Execute("DELETE FROM zcinfo");
        QStringList numbers;
        for (int i = 1; i <= 7; ++i) {
            // i × 37 padded to six digits, from GDZC000037 to GDZC000259. Seven labels fit on one
            // sheet, so page 0 holds them all.
            numbers << QStringLiteral("GDZC%1").arg(i * 37, 6, 10, QLatin1Char('0'));
            addAsset(numbers.last(), "笔记本电脑", "2024-01-01", 6, "1");
        }
        openRegister();
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(command));
        QVERIFY(messages.isEmpty());
        const ReportDocument &document = previews.shown().first().document;
        // The page is scanned at 300 dpi, and the decoded numbers must come back in print order.
        QCOMPARE(ScanBandBarcodes(zbarimg, document, 0, 300), numbers);
    }

    // Every print hands its template exactly the sources it declares, with every declared
    // field, and fills exactly the texts it declares.
    void printsHandWhatTheirTemplatesDeclare_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        const struct {
            const char *command;
            const char *file;
        } prints[] = {
            {"Menu_tjbb_bq_select", "zcbq_wtm"},
            {"Menu_tjbb_bq_all", "zcbq_wtm"},
            {"Menu_tjbb_barcode_one_select", "zcbq_barcode1"},
            {"Menu_tjbb_barcode_one_all", "zcbq_barcode1"},
            {"Menu_tjbb_barcode_two_select", "zcbq_barcode2"},
            {"Menu_tjbb_barcode_two_all", "zcbq_barcode2"},
            {"Menu_tjbb_barcode_three_select", "zcbq_barcode3"},
            {"Menu_tjbb_barcode_three_all", "zcbq_barcode3"},
            {"Menu_tjbb_dak_one_select", "zcdak1"},
            {"Menu_tjbb_dak_one_all", "zcdak1"},
            {"Menu_tjbb_dak_two_select", "zcdak2"},
            {"Menu_tjbb_dak_two_all", "zcdak2"},
            {"Menu_tjbb_dak_three", "zcdak3"},
            {"Menu_tjbb_dak_four", "zcdak4"},
            {"Menu_tjbb_zcbaseinfo_select", "baseinfo"},
            {"Menu_tjbb_zcbaseinfo_all", "baseinfo"},
            {"Menu_tjbb_zcdq", "zcdqinfo"},
        };
        // One data row per command, named after the command; several commands share a template
        // file.
        for (const auto &print : prints)
            QTest::newRow(print.command) << QString::fromUtf8(print.command) << QString::fromUtf8(print.file);
    }
    void printsHandWhatTheirTemplatesDeclare()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        // Row 0 is selected and, from init, current, so every selected-row print and every card
        // has a row to print.
        select({0});
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(command));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(previews.shown().size(), 1);
        const ReportDocument &document = previews.shown().first().document;
        const ReportTemplate delivered = LoadReportTemplate(DeliveredReports() + file + QStringLiteral(".rmf"));
        const ReportDeclaration &declaration = delivered.declaration;

        QStringList declaredSources;
        for (const ReportDeclaredSource &source : declaration.sources) {
            declaredSources << source.name;
            const ReportRows &rows = document.data().rows(source.name);
            // Every declared field must be a column of the bound rows; a missing one is named in
            // the failure.
            for (const QString &field : source.fields)
                QVERIFY2(rows.fieldIndex(field) >= 0, qPrintable(source.name + u'.' + field));
        }
        QStringList boundSources;
        for (const QString &source : ReportData::sourceNames()) {
            if (document.data().isBound(source))
                boundSources << source;
        }
        // The bound sources are gathered in the order of ReportData::sourceNames(), so the
        // declaration must list its sources in that same order.
        QCOMPARE(boundSources, declaredSources);

        QStringList declaredTexts = declaration.texts;
        // The declared texts are sorted, so FilledTexts must return the same names in sorted
        // order.
        declaredTexts.sort();
        QCOMPARE(FilledTexts(delivered, document.reportTemplate()), declaredTexts);
    }

    // The delivered templates: each reads, prints only declared fields, on real stock.
    void deliveredTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<int>("perPage"); // rows on a full first page
        // Label stock: 2 x 7 labels of 99.1 x 38.1 mm, 3 x 8 of 63.5 x 33.9 mm.
        QTest::newRow("zcbq_wtm") << "zcbq_wtm" << 2 << false << 14;
        QTest::newRow("zcbq_barcode1") << "zcbq_barcode1" << 3 << true << 24;
        QTest::newRow("zcbq_barcode2") << "zcbq_barcode2" << 2 << true << 14;
        QTest::newRow("zcbq_barcode3") << "zcbq_barcode3" << 2 << true << 14;
        QTest::newRow("zcdak1") << "zcdak1" << 1 << false << 2;
        QTest::newRow("zcdak2") << "zcdak2" << 1 << false << 1;
        QTest::newRow("zcdak3") << "zcdak3" << 1 << false << 2;
        QTest::newRow("zcdak4") << "zcdak4" << 1 << false << 1;
        QTest::newRow("baseinfo") << "baseinfo" << 1 << false << 26;
        QTest::newRow("zcdqinfo") << "zcdqinfo" << 1 << false << 26;
    }
    void deliveredTemplates()
    {
        QFETCH(QString, file);
        QFETCH(int, columns);
        QFETCH(bool, barcode);
        QFETCH(int, perPage);
        const ReportTemplate report = LoadReportTemplate(DeliveredReports() + file + QStringLiteral(".rmf"));
        QCOMPARE(report.page.paper, QStringLiteral("A4"));
        QCOMPARE(report.page.columns, columns);
        QCOMPARE(TemplateFieldProblems(report), QStringList{});
        bool hasBars = false;
        for (const ReportBand &band : report.bands) {
            for (const ReportObject &object : band.objects)
                hasBars = hasBars || object.kind == ReportObjectKind::Barcode;
        }
        QCOMPARE(hasBars, barcode);

        ReportRows rows;
        // Sixty rows, each field holding the row number as text, are more than any first page
        // holds. The page-0 count therefore equals the capacity.
        rows.fields = AssetRegisterQuery::Columns();
        for (int i = 0; i < 60; ++i) {
            QList<ReportValue> row;
            for (qsizetype c = 0; c < rows.fields.size(); ++c)
                row << QString::number(i);
            rows.rows << row;
        }
        ReportData data;
        data.bind(kRows, rows);
        // RMDBDataSet2 is bound with the fields the template declares for it, or none, and no
        // rows.
        data.bind(kAttached, ReportRows{report.declaration.source(kAttached) ? report.declaration.source(kAttached)->fields
                                                                             : QStringList{},
                                        {}});
        // A fixed date keeps the laid-out pages the same from run to run.
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        int firstPageRows = 0;
        for (const ReportPlacedBand &placed : document.pageBands(0)) {
            const ReportBand &band = report.bands.at(placed.band);
            // Only data bands of RMDBDataSet1 count, so headers and footers on the page do not add
            // to the row count.
            firstPageRows += band.kind == ReportBandKind::Data && band.source == kRows ? 1 : 0;
        }
        QCOMPARE(firstPageRows, perPage);
    }

    // Each custom field sets only its own caption object, and only where the template has it.
    void customCaptions_data()
    {
        using Rows = QList<QPair<QString, QString>>;
        QTest::addColumn<QStringList>("objects");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("texts");
        // Each row pairs a zdy field name with a caption. zdylb2 goes to Meo_lbx2, and likewise
        // zdysz1 to Meo_szx1, zdywb4 to Meo_wbx4 and zdyrq3 to Meo_rqx3.
        QTest::newRow("own object present") << QStringList{"Meo_lbx2"} << Rows{{"zdylb2", "品牌"}} << QStringList{"品牌"};
        QTest::newRow("own object absent") << QStringList{"Meo_lbx1"} << Rows{{"zdylb2", "品牌"}} << QStringList{"原标题"};
        // The rows come in a different order from the objects, and the result follows the objects'
        // order.
        QTest::newRow("each kind") << QStringList{"Meo_szx1", "Meo_wbx4", "Meo_rqx3"}
                                   << Rows{{"zdyrq3", "验收日期"}, {"zdysz1", "功率"}, {"zdywb4", "序列号"}}
                                   << QStringList{"功率", "序列号", "验收日期"};
        QTest::newRow("name in any case") << QStringList{"MEO_LBX4"} << Rows{{"zdylb4", "颜色"}} << QStringList{"颜色"};
        // zdyrq4 has no Meo_rqx4 in the template, so Meo_rqx1 keeps its text.
        QTest::newRow("no such field") << QStringList{"Meo_rqx1"} << Rows{{"zdyrq4", "日期四"}} << QStringList{"原标题"};
    }
    void customCaptions()
    {
        using Rows = QList<QPair<QString, QString>>;
        QFETCH(QStringList, objects);
        QFETCH(Rows, rows);
        QFETCH(QStringList, texts);
        ReportTemplate report;
        // A single band of named objects, each starting with the text 原标题, so any change made by
        // FillCustomCaptions shows.
        report.bands << ReportBand{};
        for (const QString &name : objects) {
            ReportObject object;
            object.name = name;
            object.text = QStringLiteral("原标题");
            report.bands[0].objects << object;
        }
        FillCustomCaptions(report, rows);
        QStringList printed;
        for (const ReportObject &object : std::as_const(report.bands[0].objects))
            printed << object.text;
        QCOMPARE(printed, texts);
    }

    // A template without the company line prints without it, and without a word about it.
    void aTemplateWithoutTheCompanyLinePrints()
    {
        QTemporaryDir folder;
        ReportTemplate report = LoadReportTemplate(DeliveredReports() + QStringLiteral("baseinfo.rmf"));
        // Removes every Meo_Name object from the delivered baseinfo template. The copy is saved to
        // a temporary folder, which becomes the report folder.
        for (ReportBand &band : report.bands)
            band.objects.removeIf([](const ReportObject &object) { return object.name == QStringLiteral("Meo_Name"); });
        SaveReportTemplate(report, folder.filePath(QStringLiteral("baseinfo.rmf")));
        SetReportFolder(folder.path());
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(QStringLiteral("Menu_tjbb_zcbaseinfo_all")));
        QVERIFY(messages.isEmpty());
        QCOMPARE(previews.shown().size(), 1);
        const QStringList texts = previews.shown().first().document.pageTexts(0);
        QVERIFY(std::none_of(texts.cbegin(), texts.cend(), [](const QString &text) { return text.contains("制表单位"); }));
        // The rest of the page still prints: the count line for the three assets.
        QVERIFY(texts.contains(QStringLiteral("合    计：  共有记录数：3条")));
    }

    // The main window offers the prints and withdraws them when it goes.
    void theMainWindowRegistersThePrints()
    {
        // The fixture's commands are removed first, so the main window can register the same names
        // itself.
        for (const QString &command : std::as_const(m_commands))
            CommandTable::instance().remove(command);
        {
            MessagesRecorder messages;
            // LoggedIn is false while the window is constructed and true before it is shown.
            Session::instance().LoggedIn = false; // as after start-up: the login comes before the showing
            TfrmMain main;
            Session::instance().LoggedIn = true;
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
            // Waits until the window's own list has read the three assets.
            QTRY_COMPARE(main.FDQy_Zcinfo->rowCount(), 3);
            ReportPreviewRecorder previews;
            main.command(QStringLiteral("pop_Print_BaseInfo_all"))->trigger();
            QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
            QCOMPARE(previews.shown().size(), 1);
            QCOMPARE(Column(previews.shown().first().document.data().rows(kRows), QStringLiteral("zcbh")),
                     QStringList({"Z1", "Z2", "Z3"}));
        }
        // The window was destroyed at the end of the block, and its commands went with it.
        // Clearing m_commands keeps cleanup from removing them again.
        QVERIFY(!CommandTable::instance().contains(QStringLiteral("Menu_tjbb_zcbaseinfo_all")));
        m_commands.clear();
    }

    // A list still reading its rows is printed once the last row is in.
    void waitsForTheListToFinishLoading()
    {
        LoadingRows model;
        model.setQuery(AssetRegisterQuery::SelectSql());
        m_grid->setModel(&model);
        // The model reports that it is still loading until finish() runs 50 ms later. The print
        // waits for it, so by the time run returns the rows are all in.
        QTimer::singleShot(50, &model, [&] { model.finish(); });
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(QStringLiteral("Menu_tjbb_bq_all")));
        QVERIFY(!model.loading);
        QCOMPARE(previews.shown().size(), 1);
        // The grid is pointed back at m_model before the local model goes out of scope.
        m_grid->setModel(m_model);
    }
};

QTEST_MAIN(TestRegisterPrints)
#include "tst_registerprints.moc"
