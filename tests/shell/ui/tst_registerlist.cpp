// The asset list behind the main grid: reloads by condition, footers from the same condition,
// and the attached list following the current asset.
#include "accessorypanel.h"
#include "assetregisterquery.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "navigationtree.h"
#include "queryrowsmodel.h"
#include "registerlist.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lumora;

namespace {

// The zcbh of each model row, in the model's current row order.
QStringList listed(const QueryRowsModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.value(row, model.columnOf("zcbh")).toString();
    return result;
}

} // namespace

class TestRegisterList : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Z3 has empty ggxh, gzrq and bgry and money values of 0.0001, so the footer sums are
        // checked at that precision. zc_fssb gives Z1 one attached row, Z2 two and Z3 none, and
        // bmfl provides the paths A/B and C/B.
        const char *sql =
            "INSERT INTO zcinfo (zcbh, zcmc, ggxh, gzrq, sybm, bgry, zcsl, yz, ljzj, jz, zdysz2) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?)";
        Execute(sql, {"Z1", "电脑", "T1", "2025-01-01", "A/B", "张三", 2, "100.5", "10", "90.5", "1"});
        Execute(sql, {"Z2", "打印机", "P2", "2025-02-01", "C/B", "李四", 3, "200", "20", "180", "2"});
        Execute(sql, {"Z3", "椅子", "", "", "A/BC", "", 1, "0.0001", "0", "0.0001", "0"});
        Execute(
            "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('Z1', 'F1', '键盘'), ('Z2', 'F2', '硒鼓'), "
            "('Z2', 'F3', '纸盒')");
        Execute(
            "INSERT INTO bmfl (id, bm_name, pid) VALUES (1, 'A', 0), (2, 'B', 1), (3, 'C', 0), (4, 'B', 3)");
    }
    void cleanupTestCase() { m_database.drop(); }

    void attachedListFollowsTheCurrentAsset()
    {
        DataGrid grid;
        QueryRowsModel model;
        RegisterList list(&grid, &model);
        AccessoryPanel panel;
        QObject::connect(&list, &RegisterList::currentAssetChanged, &panel, &AccessoryPanel::setCurrentAsset);
        QSignalSpy followed(&list, &RegisterList::currentAssetChanged);

        // An empty condition lists every asset. Opening makes the first row current, which emits
        // currentAssetChanged once and loads Z1's attached row into the panel.
        QVERIFY(list.open({}));
        QCOMPARE(followed.count(), 1); // one reload of the attached list per opening
        QCOMPARE(listed(model), QStringList({"Z1", "Z2", "Z3"}));
        QCOMPARE(list.currentAsset()->zcbh, QString("Z1"));
        QCOMPARE(panel.currentAsset()->bgry, QString("张三"));
        QCOMPARE(panel.rows().first().szcmc, QString("键盘"));

        grid.goToId(model.rowId(1));
        QCOMPARE(panel.currentAsset()->zcbh, QString("Z2"));
        QCOMPARE(panel.rowCount(), 2);
        // Z3 has no attached rows: the panel stays open with zero rows. Only an empty list, below,
        // closes it.
        grid.goToId(model.rowId(2));
        QVERIFY(panel.isOpen());
        QCOMPARE(panel.rowCount(), 0);

        // A condition that finds nothing closes the attached list.
        QVERIFY(list.open(AssetRegisterQuery::WholeText("zcbh", "none")));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!panel.currentAsset());
        QVERIFY(!panel.isOpen());
    }

    void footersComeFromTheSameCondition_data()
    {
        QTest::addColumn<SqlCondition>("condition");
        QTest::newRow("all") << SqlCondition{};
        // DepartmentAndBelow("A") takes both A/B and A/BC, so this row sums Z1 and Z3 only.
        QTest::newRow("department A") << AssetRegisterQuery::DepartmentAndBelow("A");
        QTest::newRow("nothing") << AssetRegisterQuery::Nothing();
    }

    void footersComeFromTheSameCondition()
    {
        QFETCH(SqlCondition, condition);
        DataGrid grid;
        QueryRowsModel model;
        RegisterList list(&grid, &model);
        QVERIFY(list.open(condition));
        // The grid's footers are loaded after open, so their count and sums must come from the
        // same condition as the rows. For "nothing", both the rows and the sums are empty.
        QVERIFY(grid.LoadGirdView("zcinfo"));
        const FooterTotals totals = grid.footerTotals();
        QCOMPARE(totals.count, qint64(model.rowCount()));
        for (const char *field : {"zcsl", "yz", "ljzj", "jz", "zdysz2"}) {
            // Sums each field row by row as Money, so Z3's 0.0001 values are added exactly rather
            // than as floating point.
            Money sum;
            for (int row = 0; row < model.rowCount(); ++row)
                sum += model.money(row, model.columnOf(field));
            QCOMPARE(totals.sum(field), sum);
        }
        QCOMPARE(grid.footerText(model.columnOf("zcbh")), QString("数据记录："));
    }

    void treeNodesReloadTheList()
    {
        DataGrid grid;
        QueryRowsModel model;
        RegisterList list(&grid, &model);
        NavigationTree tree;
        // Each node the tree selects opens the list with that node's condition; loading selects
        // the root, so all three assets show.
        QObject::connect(&tree, &NavigationTree::registerQueryRequested, &list, &RegisterList::open);
        tree.LoadTree_Zcfl();
        QCOMPARE(listed(model), QStringList({"Z1", "Z2", "Z3"}));
        QTreeWidgetItem *departments = tree.findItem("使用部门", NavNodeKind::DepartmentBranch);
        tree.setCurrentItem(departments->child(0)->child(0)); // A/B
        // A/B matches Z1 only; Z3's A/BC is a different department, not one below A/B.
        QCOMPARE(listed(model), QStringList({"Z1"}));
        tree.setCurrentItem(departments->child(1)); // C
        // The top-level C covers C/B, so Z2 is listed.
        QCOMPARE(listed(model), QStringList({"Z2"}));
    }
};

QTEST_MAIN(TestRegisterList)
#include "tst_registerlist.moc"
