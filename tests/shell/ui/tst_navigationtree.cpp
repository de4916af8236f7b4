// The navigation tree over a small base data set: its shape, the assets each kind of node lists,
// a broken category order, and the saved width.
#include "assetregisterquery.h"
#include "db.h"
#include "messages.h"
#include "navigationtree.h"
#include "testdatabase.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeWidgetItem>
#include <QtTest>

#include <functional>

using namespace lumora;

namespace {

// Runs AssetRegisterQuery::Open with the condition and collects each row's zcbh as text, in the
// order the query returns them. The comparisons against this list are exact, order included.
QStringList numbers(const SqlCondition &condition)
{
    QStringList result;
    SqlQuery query = AssetRegisterQuery::Open(condition);
    while (query.next())
        result << query.value("zcbh").toString();
    return result;
}

// Only the direct children's column-0 texts, in child order; grandchildren are not included.
QStringList captions(const QTreeWidgetItem *item)
{
    QStringList result;
    for (int i = 0; i < item->childCount(); ++i)
        result << item->child(i)->text(0);
    return result;
}

// Depth-first, pre-order search: the item itself is checked first on both KindRole and ValueRole,
// then each child subtree in order. The first match wins, so if two nodes share a kind and value,
// the earlier one in the tree is returned. Returns null when nothing matches.
QTreeWidgetItem *findByValue(QTreeWidgetItem *item, NavNodeKind kind, const QString &value)
{
    if (NavNodeKind(item->data(0, NavigationTree::KindRole).toInt()) == kind &&
        item->data(0, NavigationTree::ValueRole).toString() == value)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = findByValue(item->child(i), kind, value))
            return found;
    }
    return nullptr;
}

// The zcfl rows give '0101' pid 1, so it nests under '01'. '010' is a separate top-level code that
// shares the '01' prefix. The bmfl rows repeat the names B and C at different places (A/B/C and
// C/B), put 'BC' beside 'B' under A, and add a top-level 'B%' holding a percent sign.
void seedBaseData()
{
    Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid) VALUES (1, '01', '电子设备', 0), "
            "(2, '0101', '计算机', 1), (3, '02', '家具', 0), (4, '010', '办公', 0)");
    Execute("INSERT INTO bmfl (id, bm_name, pid) VALUES (1, 'A', 0), (2, 'B', 1), (3, 'C', 2), "
            "(4, 'C', 0), (5, 'B', 4), (6, 'BC', 1), (7, 'B%', 0)");
    Execute("INSERT INTO zjfs_set (zjfs) VALUES ('购入'), ('调入')");
    Execute("INSERT INTO syqk_set (syqk) VALUES ('在用'), ('闲置')");
    Execute("INSERT INTO bgry (ygxm) VALUES ('张三'), ('李四')");
}

// zcfl is stored as "code.name" and sybm as a slash-separated path. Z4's custodian 王五 is not in
// bgry. Z5's 张三四 begins with 张三, and Z6 has a department 'BX' that is absent from bmfl and an
// empty bgry. These are the near misses that the per-node rows must exclude.
void seedAssets()
{
    const char *sql =
        "INSERT INTO zcinfo (zcbh, zcfl, sybm, zjfs, syqk, cfdd, bgry, zjff) VALUES (?,?,?,?,?,?,?,?)";
    Execute(sql, {"Z1", "01.电子设备", "A/B", "购入", "在用", "一楼", "张三", "平均年限法"});
    Execute(sql, {"Z2", "0101.计算机", "A/B/C", "调入", "闲置", "二楼", "李四", "不计提折旧"});
    Execute(sql, {"Z3", "010.办公", "C/B", "购入", "在用", "一楼", "张三", "不计提折旧"});
    Execute(sql, {"Z4", "02.家具", "A/BC", "调入", "在用", "", "王五", "年数总和法"});
    Execute(sql, {"Z5", "02.家具", "B%", "购入", "在用", "", "张三四", "不计提折旧"});
    Execute(sql, {"Z6", "02.家具", "BX", "购入", "在用", "", "", "不计提折旧"});
}

} // namespace

class TestNavigationTree : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // The database is created once per run. init resets and reseeds it before every case, so no
    // case sees another's inserts or updates.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        seedBaseData();
        seedAssets();
    }
    void cleanupTestCase() { m_database.drop(); }

    void buildsEveryBranchInOrder()
    {
        // BuildNavigationTree returns plain NavNode data with an error flag, with no widgets, so
        // the shape can be checked without a QTreeWidget.
        const NavigationTreeBuild build = BuildNavigationTree();
        QVERIFY(!build.error);
        QCOMPARE(build.root.caption, QString("所有资产"));
        QStringList branches;
        for (const NavNode &node : build.root.children)
            branches << node.caption;
        QCOMPARE(branches, QStringList({"资产分类", "折旧方法", "增加方式", "使用情况", "存放地点",
                                        "使用部门", "保管人员"}));
        const NavNode &categories = build.root.children.at(0);
        // The three top-level categories are 01, 02 and 010; 0101 is not counted here because its
        // pid puts it under 01.
        QCOMPARE(categories.children.size(), 3);
        QCOMPARE(categories.children.at(0).caption, QString("01.电子设备"));
        QCOMPARE(categories.children.at(0).children.at(0).caption, QString("0101.计算机"));
        // The depreciation-method branch has four children, although the seeded assets use only
        // three methods (双倍余额递减法 appears on none).
        QCOMPARE(build.root.children.at(1).children.size(), 4);
        QVERIFY(build.root.children.at(4).children.isEmpty()); // no storage locations yet
        const NavNode &departments = build.root.children.at(5);
        QCOMPARE(departments.kind, NavNodeKind::DepartmentBranch);
        // A department node's value is its whole slash path built down the tree: A, then B under
        // it, then C under that, gives 'A/B/C'.
        QCOMPARE(departments.children.at(0).children.at(0).children.at(0).value, QString("A/B/C"));
    }

    void eachNodeListsExactlyItsAssets_data()
    {
        // The kind is carried as int and cast back with NavNodeKind(kind) in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6"};
        auto row = [](const char *name, NavNodeKind kind, const QString &value, const QStringList &expected) {
            QTest::newRow(name) << int(kind) << value << expected;
        };
        row("root", NavNodeKind::Root, "所有资产", all);
        row("a branch node", NavNodeKind::MethodBranch, "折旧方法", all);
        row("department branch", NavNodeKind::DepartmentBranch, "使用部门", all);
        row("category and sub-categories by code prefix", NavNodeKind::Category, "01", {"Z1", "Z2", "Z3"});
        row("sub-category", NavNodeKind::Category, "0101", {"Z2"});
        row("depreciation method", NavNodeKind::Method, "不计提折旧", {"Z2", "Z3", "Z5", "Z6"});
        row("acquisition way", NavNodeKind::AcquisitionWay, "调入", {"Z2", "Z4"});
        row("usage state", NavNodeKind::UsageState, "闲置", {"Z2"});
        // Z5's custodian 张三四 starts with 张三 but must not be listed, so the custodian match is on
        // the whole name.
        row("custodian, whole name only", NavNodeKind::Custodian, "张三", {"Z1", "Z3"});
        row("top department A", NavNodeKind::Department, "A", {"Z1", "Z2", "Z4"});
        // A/B lists Z1 (A/B) and Z2 (A/B/C) but not Z4 (A/BC). A match on the bare text prefix
        // would take A/BC too, so the boundary has to be the slash.
        row("department A/B: own path and below", NavNodeKind::Department, "A/B", {"Z1", "Z2"});
        row("department C/B: not A/B", NavNodeKind::Department, "C/B", {"Z3"});
        row("department A/BC: not A/B", NavNodeKind::Department, "A/BC", {"Z4"});
        row("third level A/B/C", NavNodeKind::Department, "A/B/C", {"Z2"});
        // If 'B%' were used as a LIKE pattern unescaped, it would also match Z6's 'BX'; Z6 is the
        // asset that tells the two apart.
        row("percent in a name is no wildcard", NavNodeKind::Department, "B%", {"Z5"});
    }

    void eachNodeListsExactlyItsAssets()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        NavigationTree tree;
        QSignalSpy chosen(&tree, &NavigationTree::registerQueryRequested);
        // Loading selects the root, which emits registerQueryRequested exactly once, with an empty
        // condition that lists every asset.
        tree.LoadTree_Zcfl();
        QCOMPARE(chosen.count(), 1); // the root is selected: every asset
        QVERIFY(chosen.takeFirst().at(0).value<SqlCondition>().isEmpty());

        QTreeWidgetItem *item = findByValue(tree.topLevelItem(0), NavNodeKind(kind), value);
        QVERIFY(item);
        tree.setCurrentItem(item);
        // setCurrentItem on the item that is already current changes nothing and emits no new
        // request. The root row is therefore checked through conditionOf instead of the spy.
        if (item != tree.topLevelItem(0)) {
            QCOMPARE(chosen.count(), 1);
            QCOMPARE(numbers(chosen.takeFirst().at(0).value<SqlCondition>()), expected);
        } else {
            QCOMPARE(numbers(tree.conditionOf(item)), expected);
        }
    }

    void rootAndCategoryRootAreExpanded()
    {
        NavigationTree tree;
        // After loading, the root is current and expanded, the category branch is expanded, and
        // the department branch (child 5) stays collapsed.
        tree.LoadTree_Zcfl();
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QCOMPARE(tree.currentItem(), root);
        QVERIFY(root->isExpanded());
        QVERIFY(root->child(0)->isExpanded());
        QVERIFY(!root->child(5)->isExpanded());
        QCOMPARE(root->child(5)->text(0), QString("使用部门"));
        QCOMPARE(captions(root->child(1)),
                 QStringList({"不计提折旧", "平均年限法", "年数总和法", "双倍余额递减法"}));
    }

    void categoriesFilterWhateverTheirRootIsCalled()
    {
        // Renames the zcfl row with pid -1, a row this file's seed does not insert. The category
        // branch's caption follows that row's lb_name, and filtering by category must not depend
        // on the caption.
        Execute("UPDATE zcfl SET lb_name = '固定资产类别' WHERE pid = -1");
        NavigationTree tree;
        tree.LoadTree_Zcfl();
        QTreeWidgetItem *category = tree.findItem("0101.计算机", NavNodeKind::Category);
        QVERIFY(category);
        QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QString("固定资产类别"));
        QCOMPARE(numbers(tree.conditionOf(category)), QStringList({"Z2"}));
    }

    void nodesOfALevelShareOnePicture()
    {
        // One picture per level, made once per build: making one per node decoded its image files
        // for every department, person and place, and slowed the window's first show.
        // Without a theme every picture is the style's, made anew on each request.
        const QString theme = QIcon::themeName();
        // The guard restores the theme on every exit from this function, including an early return
        // from a failing check.
        const auto restore = qScopeGuard([&] { QIcon::setThemeName(theme); });
        // A theme name with no theme behind it, so every icon falls back to the style's own.
        QIcon::setThemeName("lumora-no-such-theme");
        NavigationTree tree;
        tree.buildTree();
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QVERIFY(!root->icon(0).isNull());
        QMap<int, QSet<qint64>> keysByLevel;
        const std::function<void(QTreeWidgetItem *, int)> collect = [&](QTreeWidgetItem *item, int level) {
            QVERIFY(!item->icon(0).isNull());
            // Levels 2 and deeper are pooled into one bucket. The buckets are therefore the root,
            // the branches, and every node below the branches. Equal cacheKey values mean the same
            // QIcon data.
            keysByLevel[std::min(level, 2)].insert(item->icon(0).cacheKey());
            for (int i = 0; i < item->childCount(); ++i)
                collect(item->child(i), level + 1);
        };
        collect(root, 0);
        QCOMPARE(keysByLevel.size(), 3);
        for (auto it = keysByLevel.cbegin(); it != keysByLevel.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(QString("level %1").arg(it.key())));
        // Three distinct keys across the three buckets means that no two levels share a picture.
        QCOMPARE(QSet<qint64>(keysByLevel[0]).unite(keysByLevel[1]).unite(keysByLevel[2]).size(), 3);
        // A rebuild (a base-data change) shows the same pictures without making them again.
        tree.buildTree();
        QMap<int, QSet<qint64>> rebuilt;
        // swap moves the first build's keys into rebuilt and leaves keysByLevel empty for the
        // second walk.
        keysByLevel.swap(rebuilt);
        collect(tree.topLevelItem(0), 0);
        // Equal keys per level after the rebuild show that the same icons were reused rather than
        // made again.
        QCOMPARE(keysByLevel, rebuilt);
    }

    void rebuildSelectsTheRootAgain()
    {
        NavigationTree tree;
        QSignalSpy chosen(&tree, &NavigationTree::registerQueryRequested);
        tree.LoadTree_Zcfl();
        // Moves the selection off the root before reloading; clearing the spy leaves only the
        // reload's emission to count.
        tree.setCurrentItem(tree.findItem("调入", NavNodeKind::AcquisitionWay));
        chosen.clear();
        tree.LoadTree_Zcfl();
        QCOMPARE(chosen.count(), 1);
        QVERIFY(chosen.first().at(0).value<SqlCondition>().isEmpty());
        QCOMPARE(tree.currentItem(), tree.topLevelItem(0));
    }

    void childBeforeItsParentStopsTheBuild()
    {
        // Row id 5 has pid 9, but the row with id 9 comes after it. When the build reaches id 5,
        // its parent is not yet in the tree, and the build stops with an error.
        Execute(
            "INSERT INTO zcfl (id, lb_id, lb_name, pid) VALUES (5, '03', '车辆', 9), (9, '09', '其他', 0)");
        MessagesRecorder messages;
        NavigationTree tree;
        QSignalSpy chosen(&tree, &NavigationTree::registerQueryRequested);
        tree.LoadTree_Zcfl();
        // Exactly one critical message, titled 错误, whose text begins with the read-failure prefix.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("错误"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QVERIFY(messages.last().message.text.startsWith("读取数据失败：\n"));
        // The branches built so far stay, and the root still lists every asset.
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QCOMPARE(captions(root), QStringList({"资产分类"}));
        // Category 09 never appears because the build stopped at id 5. The order follows the
        // seeded ids 1, 3, 4; sorting lb_id as text would have put 010 before 02.
        QCOMPARE(captions(root->child(0)), QStringList({"01.电子设备", "02.家具", "010.办公"}));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(tree.currentItem(), root);
    }

    void savesItsWidthForEveryWorkstation()
    {
        MessagesRecorder messages;
        NavigationTree tree;
        // Only the width, 321, is stored; triggering the action writes it to baseset.left_width, a
        // database table rather than local settings.
        tree.resize(321, 400);
        tree.pop_save_left_width->trigger();
        QCOMPARE(QueryValue("SELECT left_width FROM baseset").toInt(), 321);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("提醒"));
        QCOMPARE(messages.last().message.text, QString("左侧导航树宽度保存成功！"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Information);
    }

    void widthWithoutSettingsRowIsAFailure()
    {
        // With the baseset row gone, there is no row for the save to update, and the handler,
        // called directly here, reports a critical save failure.
        Execute("DELETE FROM baseset");
        MessagesRecorder messages;
        NavigationTree tree;
        tree.pop_save_left_widthClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QVERIFY(messages.last().message.text.startsWith("保存数据失败：\n"));
    }
};

QTEST_MAIN(TestNavigationTree)
#include "tst_navigationtree.moc"
