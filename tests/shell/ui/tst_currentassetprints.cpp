// The current asset's prints: the detailed reports' checks in their order and the six sources
// they hand their templates, the attached-asset list and label cards, the label designs, the
// delivered templates against the queries of their callers, and what a printed page carries.
#include "accessorylist.h"
#include "accessorypanel.h"
#include "assetregisterquery.h"
#include "commandtable.h"
#include "currentassetprintdata.h"
#include "currentassetprints.h"
#include "datagrid.h"
#include "db.h"
#include "designreporttemplate.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatorlogin.h"
#include "printtesting.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "shellfixture.h"
#include "tfrmmain.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// The refusal text is shared by the detailed report checks and the design commands.
const QString kRefusal = QStringLiteral("对不起，您没有这个权限！");
// %1 is filled with the template's file name through arg.
const QString kMissing = QStringLiteral("找不到报表文件“%1”，重新安装软件可能会解决问题。");

// The defaults, all true, describe a print that succeeds. Each false field removes one
// precondition in detailedReportChecksInOrder. With rows false the register opens on Nothing().
// With templates false the report folder is the empty temporary folder. With related false row 2
// (Z3) is made current. With right false the operator becomes 无权限.
struct Situation {
    bool rows = true;      // the register lists assets
    bool templates = true; // report/ holds the templates
    bool related = true;   // the current asset has rows besides itself
    bool right = true;
};

} // namespace

// The declaration is needed for QTest::addColumn<Situation> to accept the type.
Q_DECLARE_METATYPE(Situation)

class TestCurrentAssetPrints : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;
    // This empty folder is used as the report folder whenever a template must be missing.
    QTemporaryDir m_noTemplates;
    // The window parents the model, grid and panel. Deleting it in cleanup deletes them too.
    QWidget *m_window = nullptr;
    QueryRowsModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    AccessoryPanel *m_panel = nullptr;
    // These names come from RegisterCurrentAssetPrints and are removed in cleanup.
    QStringList m_commands;

    // The context carries the window as parent and no register view. Tests expect true even when a
    // check stops the print.
    bool run(const QString &command) { return CommandTable::instance().run(command, {m_window, nullptr}); }
    void openRegister(const SqlCondition &condition = {})
    {
        // The query's bound values come from the condition. The call then waits until the rows are
        // in before the first row is made current.
        m_model->setQuery(AssetRegisterQuery::SelectSql(condition), condition.values);
        m_model->waitUntilLoaded();
        if (m_model->rowCount() > 0)
            setCurrent(0);
    }
    // NoUpdate moves the current index without changing the selection, so the selection tests stay
    // independent. The panel then gets only the zcbh and waits for its accessory rows.
    void setCurrent(int row)
    {
        m_grid->view()->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                          QItemSelectionModel::NoUpdate);
        const QString zcbh = m_model->value(row, m_model->columnOf(QStringLiteral("zcbh"))).toString();
        m_panel->setCurrentAsset(CurrentAsset{zcbh, {}, {}, {}, {}, {}});
        m_panel->FDQy_Fssb->waitUntilLoaded();
    }
    // The selection is replaced by the given rows. An empty list leaves nothing selected.
    void select(const QList<int> &rows)
    {
        m_grid->view()->clearSelection();
        for (int row : rows)
            m_grid->view()->selectionModel()->select(m_model->index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The one document the command shows, or nullptr (with what it said instead).
    const ReportDocument *printOnce(const QString &command, ReportPreviewRecorder &previews)
    {
        MessagesRecorder messages;
        run(command);
        // Any message is logged so that a failed print shows why.
        if (!messages.isEmpty())
            qWarning() << messages.texts();
        // The pointer refers into the recorder and stays valid only while previews lives.
        return previews.shown().size() == 1 ? &previews.shown().first().document : nullptr;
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
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // The operator has no right columns set, so it is used whenever a right must be refused.
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        // The company name must appear as the 制表单位 text on printed pages.
        Execute("UPDATE baseset SET gs_name = '星河县第一中学'");
        // The row indices passed to setCurrent assume the register lists Z1, Z2 and Z3 as rows 0,
        // 1 and 2.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, syqk, gzrq, yz, jz) VALUES "
                "('Z1', '电脑', 'T100', '财务部', '在用', '2024-03-01', 5000, 5000), "
                "('Z2', '打印机', 'P2', '教务处', '在用', '2024-04-02', 1200, 1200), "
                "('Z3', '投影仪', 'X9', '后勤处', '在用', '2024-05-03', 800, 800)");
        // Z1: two accessories and one of each movement; Z2: a repair alone; Z3: nothing.
        Execute("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, `ssl`, sdj, szje) VALUES "
                "('Z1', 'FS-KB01', '键盘', 1, 45.5, 45.5), ('Z1', 'FS-MS02', '鼠标', 1, 30, 30)");
        // Z1's related rows: 2 accessories and one each in zc_jc, zc_gh, zc_db and zc_wx, which
        // gives the total of 6 that historyRowsCarryTheAsset expects.
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jybm, jyr, jysl) VALUES ('Z1', '2025-03-04', '教务处', "
                "'王五', 1)");
        Execute("INSERT INTO zc_gh (zcbh, jcrq, jybm, jyr, jysl, ghrq) "
                "VALUES ('Z1', '2025-01-05', '教务处', '王五', 1, '2025-02-06')");
        Execute("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm) VALUES ('Z1', '2025-04-07', '财务部', '办公室')");
        Execute("INSERT INTO zc_wx (zcbh, xlrq, xlyy, wxfy) VALUES ('Z1', '2025-05-08', '屏幕闪烁', 120)");
        Execute("INSERT INTO zc_wx (zcbh, xlrq, xlyy, wxfy) VALUES ('Z2', '2025-06-09', '卡纸', 60)");
        Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
        Session::instance().LoggedIn = true;
        SetReportFolder(DeliveredReports());
        m_window = new QWidget;
        m_model = new QueryRowsModel(m_window);
        m_grid = new DataGrid(m_window);
        m_grid->setModel(m_model);
        // Extended row selection lets select() pick several rows at once.
        m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_panel = new AccessoryPanel(m_window);
        m_commands = RegisterCurrentAssetPrints(CommandTable::instance(), m_grid, m_panel);
        openRegister();
    }

    void cleanup()
    {
        // Commands are removed first, while the grid and panel they were registered with still
        // exist.
        for (const QString &command : std::as_const(m_commands))
            CommandTable::instance().remove(command);
        delete m_window;
        m_window = nullptr;
        // The report folder is cleared so the next test sets its own.
        SetReportFolder({});
        m_fx.stop();
    }

    void cleanupTestCase() { m_db.drop(); }

    // Grid, template, related rows, right: the first failing check speaks and nothing shows.
    void detailedReportChecksInOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QString>("message");
        // The grid check comes first, so with every precondition missing only the empty-grid
        // message appears.
        QTest::newRow("① empty grid") << "Menu_tjbb_currentzc_one" << Situation{false, false, false, false}
                                      << "表格内没有要打印的资产数据！";
        // The template check comes before both the related-rows check and the right check.
        QTest::newRow("① no template") << "Menu_tjbb_currentzc_one" << Situation{true, false, false, false}
                                       << kMissing.arg("current_zc1.rmf");
        QTest::newRow("② no template") << "Menu_tjbb_currentzc_two" << Situation{true, false, false, false}
                                       << kMissing.arg("current_zc2.rmf");
        // The related-rows check comes before the right check, so this row speaks of related rows
        // even though the right is missing too.
        QTest::newRow("① nothing related, no right")
            << "Menu_tjbb_currentzc_one" << Situation{true, true, false, false}
            << "该资产没有其它关联数据，无法打印详细报表！";
        QTest::newRow("② nothing related, no right")
            << "Menu_tjbb_currentzc_two" << Situation{true, true, false, false}
            << "该资产没有其它关联数据，无法打印详细报表！";
        // With related rows present, report ② stops on the right.
        QTest::newRow("② no right") << "Menu_tjbb_currentzc_two" << Situation{true, true, true, false}
                                    << kRefusal;
    }
    void detailedReportChecksInOrder()
    {
        QFETCH(QString, command);
        QFETCH(Situation, situation);
        QFETCH(QString, message);
        openRegister(situation.rows ? SqlCondition{} : AssetRegisterQuery::Nothing());
        // Row 2 is Z3, which has no related rows.
        if (situation.rows)
            setCurrent(situation.related ? 0 : 2);
        SetReportFolder(situation.templates ? DeliveredReports() : m_noTemplates.path());
        Session::instance().CurrentOperator =
            situation.right ? OperatorLogin::AdministratorName() : QStringLiteral("无权限");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(command));
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(previews.shown().isEmpty());
    }

    // Each source holds the current asset's rows in its band; the selection plays no part.
    void detailedReportSources_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<QStringList>>("sources"); // the key field's values, RMDBDataSet1..6
        // The expected values per source: Z1 itself, its two szcbh, then jcrq of zc_jc, ghrq of
        // zc_gh, dbrq of zc_db and xlrq of zc_wx.
        const QList<QStringList> z1{{"Z1"},         {"FS-KB01", "FS-MS02"}, {"2025-03-04"},
                                    {"2025-02-06"}, {"2025-04-07"},         {"2025-05-08"}};
        // Z2 has only its zc_wx row, so every other related source is empty.
        const QList<QStringList> z2{{"Z2"}, {}, {}, {}, {}, {"2025-06-09"}};
        QTest::newRow("①, Z1") << "Menu_tjbb_currentzc_one" << 0 << QList<int>{0} << z1;
        QTest::newRow("②, Z1") << "Menu_tjbb_currentzc_two" << 0 << QList<int>{} << z1;
        QTest::newRow("①, a repair alone") << "Menu_tjbb_currentzc_one" << 1 << QList<int>{1} << z2;
        // Z2 is current while rows 0 and 2 are selected, and the sources must still hold Z2 alone.
        QTest::newRow("②, two selected") << "Menu_tjbb_currentzc_two" << 1 << QList<int>{0, 2} << z2;
    }
    void detailedReportSources()
    {
        QFETCH(QString, command);
        QFETCH(int, current);
        QFETCH(QList<int>, selected);
        QFETCH(QList<QStringList>, sources);
        setCurrent(current);
        select(selected);
        ReportPreviewRecorder previews;
        const ReportDocument *document = printOnce(command, previews);
        QVERIFY(document);
        // The key column for each source, in RMDBDataSet order.
        const QStringList keys{"zcbh", "szcbh", "jcrq", "ghrq", "dbrq", "xlrq"};
        for (int i = 0; i < 6; ++i) {
            const QString source = QStringLiteral("RMDBDataSet%1").arg(i + 1);
            QVERIFY(document->data().isBound(source));
            QCOMPARE(Column(document->data().rows(source), keys.at(i)), sources.at(i));
        }
        const QStringList texts = document->pageTexts(0);
        // The company name from baseset must appear on the first page.
        QVERIFY(texts.contains(QStringLiteral("制表单位：星河县第一中学")));
    }

    // The history rows carry the asset's name, model, state and department.
    void historyRowsCarryTheAsset()
    {
        // The six sources come back in RMDBDataSet order, so indexes 2 to 5 are the zc_jc, zc_gh,
        // zc_db and zc_wx rows.
        const QList<ReportRows> sources = ReadCurrentAssetSources(QStringLiteral("Z1"));
        // jcbm carries the asset's sybm 财务部, not the jybm 教务处 stored on the movement row.
        QCOMPARE(Column(sources.at(2), QStringLiteral("jcbm")), QStringList{"财务部"});
        QCOMPARE(Column(sources.at(3), QStringLiteral("jcbm")), QStringList{"财务部"});
        QCOMPARE(Column(sources.at(4), QStringLiteral("zcmc")), QStringList{"电脑"});
        QCOMPARE(Column(sources.at(5), QStringLiteral("sybm")), QStringList{"财务部"});
        QCOMPARE(Column(sources.at(5), QStringLiteral("ggxh")), QStringList{"T100"});
        // 6 = 2 accessories + 4 movement rows. Z3 has none, and Z2's repair is not counted for Z1.
        QCOMPARE(CountRelatedRows(QStringLiteral("Z1")).total(), 6);
        QCOMPARE(CountRelatedRows(QStringLiteral("Z3")).total(), 0);
    }

    // An asset number with a quote is a value in the counts and the six queries, never SQL.
    void theAssetNumberIsBound()
    {
        // If this value were pasted into the SQL, its OR clause would match every row. Counts of
        // exactly 1 show it is passed as a value.
        const QString odd = QStringLiteral("Z' OR '1'='1");
        Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES (?, '奇怪编号')", {odd});
        Execute("INSERT INTO zc_wx (zcbh, xlrq) VALUES (?, '2025-07-01')", {odd});
        const RelatedRowCounts counts = CountRelatedRows(odd);
        QCOMPARE(counts.total(), 1);
        QCOMPARE(counts.repairs, 1);
        const QList<ReportRows> sources = ReadCurrentAssetSources(odd);
        QCOMPARE(Column(sources.at(0), QStringLiteral("zcbh")), QStringList{odd});
        // Only the asset row and the repair match. The other four sources stay empty.
        QCOMPARE(
            sources.at(1).count() + sources.at(2).count() + sources.at(3).count() + sources.at(4).count(), 0);
        QCOMPARE(Column(sources.at(5), QStringLiteral("xlrq")), QStringList{"2025-07-01"});
    }

    // The list, and every card, prints every attached row whatever is selected.
    void attachedPrints_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("companyText"); // "" where none is filled
        QTest::newRow("list") << "TBtn_PrintFszc"
                              << "制表单位：星河县第一中学";
        QTest::newRow("card") << "pop_fszc_bq_wtm"
                              << "";
        QTest::newRow("barcode ①") << "pop_fszc_bq_1"
                                   << "";
        QTest::newRow("barcode ②") << "pop_fszc_bq_2"
                                   << "";
        QTest::newRow("barcode ③") << "pop_fszc_bq_3"
                                   << "星河县第一中学";
    }
    void attachedPrints()
    {
        QFETCH(QString, command);
        QFETCH(QString, companyText);
        // A third accessory is added after init, so the panel is reloaded and waited on.
        Execute("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('Z1', 'FS-HD03', '硬盘')");
        m_panel->reload();
        m_panel->FDQy_Fssb->waitUntilLoaded();
        // Only row 1 is selected, yet the print must carry all three accessories.
        m_panel->DBGridEh_Fssb->view()->selectRow(1);
        Session::instance().CurrentOperator = QStringLiteral("无权限"); // none of these asks a right
        ReportPreviewRecorder previews;
        const ReportDocument *document = printOnce(command, previews);
        QVERIFY(document);
        QCOMPARE(Column(document->data().rows(QStringLiteral("RMDBDataSet1")), QStringLiteral("szcbh")),
                 QStringList({"FS-KB01", "FS-MS02", "FS-HD03"}));
        const QStringList texts = document->pageTexts(0);
        if (!companyText.isEmpty())
            QVERIFY2(texts.contains(companyText), qPrintable(texts.join(u'|')));
        // Only the list prints the record count.
        if (command == QStringLiteral("TBtn_PrintFszc"))
            QVERIFY(texts.contains(QStringLiteral("  共打印记录数：3条")));
    }

    void attachedPrintChecks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("list, none") << "TBtn_PrintFszc" << false << "表格内没有要打印的附属资产设备数据！";
        QTest::newRow("list, no template") << "TBtn_PrintFszc" << true << kMissing.arg("fszcinfo.rmf");
        QTest::newRow("card, none") << "pop_fszc_bq_wtm" << false
                                    << "表格内没有要打印标签的附属资产设备数据！";
        QTest::newRow("barcode ②, none")
            << "pop_fszc_bq_2" << false << "表格内没有要打印条码标签的附属资产设备数据！";
        QTest::newRow("barcode ③, no template")
            << "pop_fszc_bq_3" << true << kMissing.arg("fszcsb_barcode3.rmf");
    }
    void attachedPrintChecks()
    {
        QFETCH(QString, command);
        QFETCH(bool, rows);
        QFETCH(QString, message);
        // Z1 has accessories and Z3 has none. The folder is empty for every row, so the test
        // expects the empty-rows message before any template check.
        setCurrent(rows ? 0 : 2);
        SetReportFolder(m_noTemplates.path());
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        QVERIFY(run(command));
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(previews.shown().isEmpty());
    }

    // The two leading spaces are part of the expected text.
    void countText() { QCOMPARE(AttachedListCountText(3), QStringLiteral("  共打印记录数：3条")); }

    // Template first, then the design right, then the designer on the file.
    void designCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::newRow("card") << "pop_designer_bqk_wtm"
                              << "fszcsb_bqwtm.rmf"
                              << "zcgl_fssb_designer_wtmbqk";
        QTest::newRow("①") << "pop_designer_bqk_1"
                           << "fszcsb_barcode1.rmf"
                           << "zcgl_fssb_designer_barcode1";
        QTest::newRow("②") << "pop_designer_bqk_2"
                           << "fszcsb_barcode2.rmf"
                           << "zcgl_fssb_designer_barcode2";
        QTest::newRow("③") << "pop_designer_bqk_3"
                           << "fszcsb_barcode3.rmf"
                           << "zcgl_fssb_designer_barcode3";
    }
    void designCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, column);
        Session::instance().CurrentOperator = QStringLiteral("无权限");
        ReportDesignerRecorder designer;
        {
            // The missing template is reported even without the right, so the template is checked
            // first.
            SetReportFolder(m_noTemplates.path());
            MessagesRecorder messages;
            QVERIFY(run(command));
            QCOMPARE(messages.texts(), QStringList{kMissing.arg(file)});
        }
        {
            // With the template present, the missing right gives the refusal.
            SetReportFolder(DeliveredReports());
            MessagesRecorder messages;
            QVERIFY(run(command));
            QCOMPARE(messages.texts(), QStringList{kRefusal});
        }
        QVERIFY(designer.opened.isEmpty());
        // The right column named by the row is granted. The backquotes quote the name as a column
        // identifier.
        Execute(QStringLiteral("UPDATE operator SET `%1` = 1 WHERE czy = '无权限'").arg(column));
        MessagesRecorder messages;
        QVERIFY(run(command));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(designer.opened.size(), 1);
        // Only the file name is compared, because the folder path differs between runs.
        QCOMPARE(QFileInfo(designer.opened.first()).fileName(), file);
    }

    // Every declared field is a column of the query the template's caller runs, and every
    // field a template prints is declared.
    void declarationsMatchTheQueries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("queries"); // one per declared source, in order
        QStringList detailed = CurrentAssetSourceQueries();
        // Inserting AND 1 = 0 before ORDER BY keeps each query's columns but makes it return no
        // rows.
        for (QString &sql : detailed)
            sql.replace(QStringLiteral(" ORDER BY"), QStringLiteral(" AND 1 = 0 ORDER BY"));
        // All five attached templates share the one accessory query.
        const QStringList attached{AccessoryList::SelectSql()};
        QTest::newRow("current_zc1") << "current_zc1" << detailed;
        QTest::newRow("current_zc2") << "current_zc2" << detailed;
        for (const char *file :
             {"fszcinfo", "fszcsb_bqwtm", "fszcsb_barcode1", "fszcsb_barcode2", "fszcsb_barcode3"})
            QTest::newRow(file) << file << attached;
    }
    void declarationsMatchTheQueries()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, queries);
        // DeliveredReports() is joined directly with the file name, so it is expected to end with
        // a separator.
        const ReportTemplate report = LoadReportTemplate(DeliveredReports() + file + QStringLiteral(".rmf"));
        QCOMPARE(report.declaration.sources.size(), queries.size());
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const ReportDeclaredSource &source = report.declaration.sources.at(i);
            QCOMPARE(source.name, QStringLiteral("RMDBDataSet%1").arg(i + 1));
            // LIMIT 0 yields only the column list. Each query is run with the single bound value
            // Z1.
            const ReportRows rows =
                ReportRowsFromQuery(queries.at(i) + QStringLiteral(" LIMIT 0"), {QStringLiteral("Z1")});
            for (const QString &field : source.fields)
                QVERIFY2(rows.fieldIndex(field) >= 0, qPrintable(source.name + u'.' + field));
        }
        // An empty list means every field the template prints is declared.
        QCOMPARE(TemplateFieldProblems(report), QStringList{});
    }

    // Each print fills exactly the text objects its template declares.
    void printsFillWhatTheirTemplatesDeclare_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("①") << "Menu_tjbb_currentzc_one"
                           << "current_zc1";
        QTest::newRow("②") << "Menu_tjbb_currentzc_two"
                           << "current_zc2";
        QTest::newRow("list") << "TBtn_PrintFszc"
                              << "fszcinfo";
        QTest::newRow("card") << "pop_fszc_bq_wtm"
                              << "fszcsb_bqwtm";
        QTest::newRow("barcode ①") << "pop_fszc_bq_1"
                                   << "fszcsb_barcode1";
        QTest::newRow("barcode ②") << "pop_fszc_bq_2"
                                   << "fszcsb_barcode2";
        QTest::newRow("barcode ③") << "pop_fszc_bq_3"
                                   << "fszcsb_barcode3";
    }
    void printsFillWhatTheirTemplatesDeclare()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        ReportPreviewRecorder previews;
        const ReportDocument *document = printOnce(command, previews);
        QVERIFY(document);
        const ReportTemplate delivered =
            LoadReportTemplate(DeliveredReports() + file + QStringLiteral(".rmf"));
        QStringList declared = delivered.declaration.texts;
        // Sorted so the comparison with FilledTexts' list does not depend on declaration order.
        declared.sort();
        QCOMPARE(FilledTexts(delivered, document->reportTemplate()), declared);
    }

    // The main window's menu item, the grid's popup item and the attached panel's controls run
    // these prints.
    void theMainWindowOffersThePrints()
    {
        // The commands from init are removed so that the main window's own registrations are the
        // ones that run.
        for (const QString &command : std::as_const(m_commands))
            CommandTable::instance().remove(command);
        m_commands.clear();
        {
            MessagesRecorder messages;
            Session::instance().LoggedIn = false;
            TfrmMain main;
            Session::instance().LoggedIn = true;
            main.show();
            // QTRY_COMPARE polls until the window's register and panel have loaded.
            QTRY_COMPARE(main.FDQy_Zcinfo->rowCount(), 3);
            QTRY_COMPARE(main.FssbPanel->rowCount(), 2);
            // Each preview is titled as the menu names the print, never by its template file.
            const std::pair<const char *, const char *> prints[] = {
                {"Menu_tjbb_currentzc_one", "当前固定资产详细报表①"},
                {"pop_Print_Currentzc_Two", "当前固定资产详细报表②"},
                {"TBtn_PrintFszc", "附属资产设备清单"},
                {"pop_printfszc", "附属资产设备清单"},
                {"pop_fszc_bq_3", "附属资产设备条码标签卡③"}};
            for (const auto &[name, title] : prints) {
                // A fresh recorder for each print keeps every count at exactly one.
                ReportPreviewRecorder previews;
                QAction *action = main.command(QString::fromUtf8(name));
                QVERIFY2(action, name);
                action->trigger();
                QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
                QVERIFY2(previews.shown().size() == 1, name);
                QCOMPARE(previews.shown().first().title, QString::fromUtf8(title));
            }
            ReportDesignerRecorder designer;
            main.command(QStringLiteral("pop_designer_bqk_2"))->trigger();
            QCOMPARE(designer.opened.size(), 1);
        }
        // Once the window is destroyed, its registration of the prints is gone from the table.
        QVERIFY(!CommandTable::instance().contains(QStringLiteral("TBtn_PrintFszc")));
    }

    // Printed to PDF, report ① shows the accessories and the four movement dates.
    void detailedReportOnPaper()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without pdftotext the PDF text cannot be read, so the test is skipped.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ReportPreviewRecorder previews;
        const ReportDocument *document = printOnce(QStringLiteral("Menu_tjbb_currentzc_one"), previews);
        QVERIFY(document);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("current_zc1.pdf"));
        QVERIFY(WriteReportPdf(*document, path));
        // Both sides are NFKC-normalized, so compatibility forms in the extracted text still
        // match.
        const QString found = PdfText(pdftotext, path).normalized(QString::NormalizationForm_KC);
        for (const char *expected : {"当前固定资产详细报表", "FS-KB01", "FS-MS02", "键盘", "鼠标",
                                     "2025-03-04", "2025-02-06", "2025-04-07", "2025-05-08", "屏幕闪烁"}) {
            QVERIFY2(found.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)),
                     expected);
        }
        // The preview image of report ② is saved only when LUMORA_SHOTS_DIR is set.
        const QString shots = qEnvironmentVariable("LUMORA_SHOTS_DIR");
        if (!shots.isEmpty()) {
            ReportPreviewRecorder second;
            const ReportDocument *two = printOnce(QStringLiteral("Menu_tjbb_currentzc_two"), second);
            QVERIFY(two);
            RenderReportPage(*two, 0, 110)
                .save(QDir(shots).filePath(QStringLiteral("current_zc2-preview.png")));
        }
    }

    // The barcode card scans back to the attached assets' numbers.
    void barcodeCardScans()
    {
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // Without zbarimg the barcodes cannot be scanned, so the test is skipped.
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        ReportPreviewRecorder previews;
        const ReportDocument *document = printOnce(QStringLiteral("pop_fszc_bq_1"), previews);
        QVERIFY(document);
        // Page 0's band barcodes must decode to Z1's two szcbh values, in order.
        QCOMPARE(ScanBandBarcodes(zbarimg, *document, 0, 300), QStringList({"FS-KB01", "FS-MS02"}));
    }
};

QTEST_MAIN(TestCurrentAssetPrints)
#include "tst_currentassetprints.moc"
