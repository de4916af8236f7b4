// The subsystems as the program registers them: their grid settings name only fields of the
// delivered layouts and give each column dialog its texts, and every command they register is
// one the main window offers.
#include "assetscommands.h"
#include "basedatacommands.h"
#include "commandtable.h"
#include "consumablescommands.h"
#include "db.h"
#include "gridlayout.h"
#include "gridsettings.h"
#include "messages.h"
#include "movementscommands.h"
#include "shellfixture.h"
#include "tfrmmain.h"
#include "valuationcommands.h"
#include "assetrequests.h"
#include "windowrequests.h"

#include <QtTest>

using namespace lumora;
using namespace lumora::test;

class TestComposition : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        CommandTable &table = CommandTable::instance();
        RegisterBasedataCommands(table);
        RegisterAssetsCommands(table);
        RegisterMovementsCommands(table);
        RegisterValuationCommands(table);
        RegisterConsumablesCommands(table);
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
    }

    void cleanup() { m_fx.stop(); }
    void cleanupTestCase() { m_db.drop(); }

    void gridSettingsNameFieldsOfTheDeliveredLayouts()
    {
        const QStringList owned = {"bgry", "dzyhpgl",  "dzrkinfo", "dzckinfo", "dzpdinfo",
                                   "zcpd", "zcpdinfo", "zczj",     "zcql",     "zcjc",
                                   "zcgh", "zcdb",     "zcwx",     "zcinfo",   "fszc"};
        for (const QString &key : owned)
            QVERIFY2(GridSettingsKeys().contains(key), qPrintable(key));
        for (const QString &key : GridSettingsKeys()) {
            const GridLayout layout = GridLayout::load(key);
            if (layout.isEmpty())
                continue; // not delivered
            const GridSettings settings = GridSettingsFor(key);
            QVERIFY2(!settings.saveMessage.isEmpty(), qPrintable(key));
            QStringList fields = settings.leftAligned + settings.footerSumFields();
            for (const auto &format : settings.formats)
                fields << format.first;
            for (const QString &field : fields)
                QVERIFY2(layout.find(field), qPrintable(key + "." + field));
        }
    }

    // Each list's column dialog has the title and message its subsystem registered for its key.
    void columnDialogTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const char *const rows[][3] = {
            {"zcinfo", "固定资产管理表格显示字段设置", "固定资产管理表格显示字段显示设置成功！"},
            {"fszc", "附属资产表格显示字段设置", "附属资产表格字段显示设置成功！"},
            {"bgry", "保管人员资料显示字段设置", "保管人员资料表格字段显示设置成功！"},
            {"dzyhpgl", "物品资料显示字段设置", "物品资料表格字段显示设置成功！"},
            {"zcpd", "资产盘点情况表格显示字段设置", "资产盘点表格字段显示设置成功！"},
            {"zcpdinfo", "资产盘点记录表格显示字段设置", "资产盘点表格字段显示设置成功！"},
            {"zczj", "资产折旧情况表格显示字段设置", "资产折旧表格字段显示设置成功！"},
            {"dzrkinfo", "入库详单表格显示字段设置", "入库详单表格字段显示设置成功！"},
            {"dzckinfo", "出库详单表格显示字段设置", "出库详单表格字段显示设置成功！"},
            {"dzpdinfo", "盘点详单表格显示字段设置", "盘点详单表格字段显示设置成功！"},
            {"zcql", "资产清理情况表格显示字段设置", "资产清理表格字段显示设置成功！"},
            {"zcjc", "资产借出情况表格显示字段设置", "资产借出表格字段显示设置成功！"},
            {"zcgh", "资产归还情况表格显示字段设置", "资产归还表格字段显示设置成功！"},
            {"zcdb", "资产调拨情况表格显示字段设置", "资产调拨表格字段显示设置成功！"},
            {"zcwx", "资产维修情况表格显示字段设置", "资产维修表格字段显示设置成功！"},
            {"no_such_list", "表格显示字段设置", "表格字段显示设置成功！"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
    }
    void columnDialogTexts()
    {
        QFETCH(QString, key);
        const GridSettings settings = GridSettingsFor(key);
        QTEST(settings.columnDialogCaption, "caption");
        QTEST(settings.columnDialogMessage, "message");
    }

    // A registered name the main window never offers would be a command nobody can reach.
    void everyRegisteredCommandIsOffered()
    {
        MessagesRecorder messages;
        TfrmMain main;
        const QStringList offeredElsewhere = {"Btnzuhe_search"}; // the search bar's button
        for (const QString &name : CommandTable::instance().names())
            QVERIFY2(main.command(name) || offeredElsewhere.contains(name), qPrintable(name));
    }

    // The main window's report management commands reach the windows of their subsystem.
    void reportManagementWindowsAreProvided()
    {
        QVERIFY(CommandTable::instance().provides<ReportDesignerRequest>());
        QVERIFY(CommandTable::instance().provides<ReportRestoreRequest>());
        QVERIFY(CommandTable::instance().provides<StatisticsChartRequest>());
    }

    // "新增资产", "复制新增" and "编辑资产" reach the asset card.
    void theAssetCardIsProvided() { QVERIFY(CommandTable::instance().provides<AssetCardRequest>()); }

    // "组合查询(&Z)" reaches the combined search.
    void theCombinedSearchIsProvided() { QVERIFY(CommandTable::instance().provides<CombinedSearchRequest>()); }
    // "Excel导入(&I)" and "资产导入" reach the asset import.
    void theAssetImportIsProvided() { QVERIFY(CommandTable::instance().provides<AssetImportRequest>()); }
};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
