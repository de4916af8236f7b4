// The subsystems as the program registers them: their grid settings name only fields of the
// delivered layouts, and every command they register is one the main window offers.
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
    }

    // "新增资产", "复制新增" and "编辑资产" reach the asset card.
    void theAssetCardIsProvided() { QVERIFY(CommandTable::instance().provides<AssetCardRequest>()); }
};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
