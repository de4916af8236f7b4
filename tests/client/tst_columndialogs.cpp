// The column dialogs of the register's two grids in the composed client: a column hidden in the
// asset grid ("zcinfo") or in the attached-equipment grid ("fszc") is stored in `fieldshow`,
// leaves the grid at once, and the dialog says so in its own words.
#include "accessorypanel.h"
#include "assetscommands.h"
#include "basedatacommands.h"
#include "commandtable.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "messages.h"
#include "movementscommands.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmfieldviewset.h"
#include "tfrmmain.h"
#include "valuationcommands.h"
#include "windowtesting.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

// Each test resets the database in init and starts the fixture, so every data row begins with no
// hidden columns, one asset Z1 and one attached item F1 under it.
class TestColumnDialogs : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        // The commands of the five subsystems go into the shared CommandTable once for the whole
        // run; init does not register them again.
        CommandTable &table = CommandTable::instance();
        RegisterBasedataCommands(table);
        RegisterAssetsCommands(table);
        RegisterMovementsCommands(table);
        RegisterValuationCommands(table);
        RegisterConsumablesCommands(table);
    }

    void init()
    {
        // The reset comes before start, so the fixture opens a database without rows or fieldshow
        // entries left by the previous data row.
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        Execute("INSERT INTO zcinfo (zcbh, zcmc, sybm) VALUES ('Z1', '电脑', '行政部')");
        Execute(
            "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, sggxh, `ssl`) VALUES ('Z1', 'F1', '键盘', 'K-1', 1)");
    }

    void cleanup() { m_fx.stop(); }
    void cleanupTestCase() { m_db.drop(); }

    // Each row gives the grid key as fieldshow stores it in table_name, the caption the dialog
    // lists, the field behind that caption, and the title and message the dialog must show.
    void hiddenColumnReachesTableAndGrid_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("asset grid") << "zcinfo"
                                    << "使用部门"
                                    << "sybm"
                                    << "固定资产管理表格显示字段设置"
                                    << "固定资产管理表格显示字段显示设置成功！";
        QTest::newRow("attached equipment grid") << "fszc"
                                                 << "规格型号"
                                                 << "sggxh"
                                                 << "附属资产表格显示字段设置"
                                                 << "附属资产表格字段显示设置成功！";
    }
    void hiddenColumnReachesTableAndGrid()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        DataGrid *grid = key == u"zcinfo" ? main.DBGridEh1 : main.FssbPanel->DBGridEh_Fssb;
        QCOMPARE(grid->gridKey(), key);
        const int column = grid->model()->columnOf(field);
        QVERIFY(column >= 0);
        QVERIFY(!grid->view()->horizontalHeader()->isSectionHidden(column));

        QString title;
        // The handler is set up before the action is triggered, so it acts inside the dialog while
        // the dialog is open. It records the title, hides the one caption and confirms.
        OnModal<TfrmFieldViewSet>([&](TfrmFieldViewSet *dialog) {
            title = dialog->windowTitle();
            // Exactly one list item may carry the caption, so the column that gets hidden is the
            // intended one.
            const QList<QListWidgetItem *> found = dialog->ListBox1->findItems(caption, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            found.first()->setSelected(true);
            dialog->BitBtn2Click();
            dialog->Btnok->click();
        });
        grid->fieldViewSetAction()->trigger();
        QTEST(title, "title");
        // The confirmation produces a single message, the subsystem's own success text for this
        // key.
        QCOMPARE(messages.texts().size(), 1);
        QTEST(messages.texts().first(), "message");
        // GROUP_CONCAT joins every hidden field of the key, so equality with the one field also
        // proves that no other column was hidden with it.
        QCOMPARE(
            QueryValue("SELECT GROUP_CONCAT(field_name) FROM fieldshow WHERE table_name = ? AND is_show = 0",
                       {key})
                .toString(),
            field);
        // The grid hides the section at once, without being reopened.
        QVERIFY(grid->view()->horizontalHeader()->isSectionHidden(column));
        // The other grid keeps its columns.
        const QString other = key == u"zcinfo" ? QStringLiteral("fszc") : QStringLiteral("zcinfo");
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM fieldshow WHERE table_name = ? AND is_show = 0", {other})
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(TestColumnDialogs)
#include "tst_columndialogs.moc"
