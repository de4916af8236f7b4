// The consumables category tree on the real database: adds under the root and under a category,
// renames carried into the items, the refusals of the root and of a branch, names unique also
// for two workstations at once.
#include "consumablecategories.h"
#include "db.h"
#include "pidtree.h"
#include "refusaltext.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// Id of the root row "所有分类". Each test's database holds it already, and top categories hang under
// it.
constexpr int kRoot = 0;

// A refusal is logged as a warning instead of failing here. The id then stays -1, so the caller's
// QCOMPARE on the id exposes it.
int Add(int parent, const QString &name, const QString &searchCode = {})
{
    int id = -1;
    const QString refusal = test::RefusalText([&] {
        id = ConsumableCategories::add(parent, {name, searchCode});
    });
    if (!refusal.isEmpty())
        qWarning("%s", qPrintable(refusal));
    return id;
}

// Codes of the items whose category name is exactly the given text, joined with commas in id order
// (e.g. "1,3"). Returns an empty string when no item carries that name.
QString Items(const QString &category)
{
    SqlQuery query("SELECT wpbh FROM dzyhp WHERE wpfl = ? ORDER BY id", {category});
    query.exec();
    QStringList codes;
    while (query.next())
        codes << query.text(0);
    return codes.join(u',');
}

} // namespace

class TestConsumableCategories : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Resetting before every test lets ids start again after the root, as the expected ids 1, 2, 3
    // rely on.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // Names are trimmed before checking. Two spaces count as empty, while " 纸张 " passes.
        QTest::newRow("empty") << "  "
                               << "请填写分类名称！";
        QTest::newRow("quote") << "纸'张"
                               << "分类名称中不能出现引号！";
        QTest::newRow("fine") << " 纸张 "
                              << "";
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const auto outcome = ConsumableCategories::CheckInput({name, {}});
        // CheckInput gives an empty optional when the input passes, which is compared as an empty
        // refusal text.
        QCOMPARE(outcome ? outcome->text : QString(), refusal);
    }

    // A new row takes the highest id + 1 and hangs under the chosen node, so the tree reads back
    // nested in id order.
    void addsUnderRootAndCategory()
    {
        // Each new id is the highest id plus one. With only the root at 0, the three adds get 1, 2
        // and 3, whatever their parent.
        const int office = Add(kRoot, "办公用品", "BGYP");
        QCOMPARE(office, 1);
        const int paper = Add(office, "纸张");
        QCOMPARE(paper, 2);
        const int a4 = Add(paper, "A4纸");
        QCOMPARE(a4, 3);
        const PidTree tree = LoadPidTree("dzyhpfl", {"fl_name"});
        QVERIFY(!tree.error);
        QCOMPARE(tree.tops.size(), 1);
        QCOMPARE(tree.tops[0].values, QStringList{"所有分类"});
        QCOMPARE(tree.tops[0].children[0].values, QStringList{"办公用品"});
        // The path root → 办公用品 → 纸张 → A4纸 shows each add hung under the id returned by the add
        // before it.
        QCOMPARE(tree.tops[0].children[0].children[0].children[0].values, QStringList{"A4纸"});
        QCOMPARE(QueryValue("SELECT pyjm FROM dzyhpfl WHERE id = 1").toString(), QString("BGYP"));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("refusal");
        const QString taken = "所填写的分类名称已经存在！请检查。";
        // The name must be unique across the whole table, not only among siblings. "纸张" under 办公用品
        // blocks a top-level "纸张". "ab" clashes with "AB", so letter case is ignored. The root's
        // own name is taken as well.
        QTest::newRow("name of another branch") << "纸张" << 0 << taken;
        QTest::newRow("name in other letter case") << "ab" << 0 << taken;
        QTest::newRow("the root's name") << "所有分类" << 1 << taken;
        // No row has id 99, which stands in for a parent removed by another client before the add.
        QTest::newRow("parent deleted meanwhile")
            << "新" << 99 << "上级分类不存在，可能已经被其它客户端删除！";
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(int, parent);
        QFETCH(QString, refusal);
        const int office = Add(kRoot, "办公用品");
        Add(office, "纸张");
        Add(kRoot, "AB");
        QCOMPARE(test::RefusalText([&] { ConsumableCategories::add(parent, {name, {}}); }), refusal);
        // The root plus the three adds make 4 rows. So no refused add left a row behind.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhpfl").toInt(), 4);
    }

    // A rename carries the new name into the items of the old one only.
    void renameCarriesIntoItems()
    {
        const int office = Add(kRoot, "办公用品");
        Add(kRoot, "清洁用品");
        Execute("INSERT INTO dzyhp (wpbh, wpmc, wpfl) VALUES ('1', 'a', '办公用品'), ('2', 'b', '清洁用品'), "
                "('3', 'c', '办公用品')");
        bool rewritten = false;
        QCOMPARE(test::RefusalText([&] {
                     // The rename reports through its return value that item rows were rewritten.
                     // Only items carrying the old name 办公用品 move to 文具.
                     rewritten = ConsumableCategories::rename(office, {"文具", "WJ"});
                 }),
                 QString());
        QVERIFY(rewritten);
        QCOMPARE(Items("文具"), QString("1,3"));
        QCOMPARE(Items("清洁用品"), QString("2"));
        QCOMPARE(QueryValue("SELECT pyjm FROM dzyhpfl WHERE id = ?", {office}).toString(), QString("WJ"));
    }

    void renameRefusals_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("name of another category") << 1 << "清洁用品"
                                                  << "所填写的分类名称已经存在！请检查。";
        // Id 0 is the root; renaming it is refused whatever the new name.
        QTest::newRow("the root") << 0 << "全部"
                                  << "【所有分类】为系统默认，不能被修改！";
        QTest::newRow("gone meanwhile") << 42 << "新"
                                        << "准备修改的物品分类不存在，可能已经被其它客户端删除！";
        // The own row does not count: a change of the search code or letter case alone is saved.
        QTest::newRow("same name") << 1 << "办公用品"
                                   << "";
        // Id 3 is "AB", so "ab" changes only the letter case of the row's own name, and the save
        // goes through.
        QTest::newRow("own name, other case") << 3 << "ab"
                                              << "";
    }
    void renameRefusals()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        Add(kRoot, "办公用品");
        Add(kRoot, "清洁用品");
        Add(kRoot, "AB");
        QCOMPARE(test::RefusalText([&] { ConsumableCategories::rename(id, {name, "X"}); }), refusal);
        // A saved rename leaves the search code "X" on its row. A refused one must not have
        // written "X" anywhere.
        if (refusal.isEmpty())
            QCOMPARE(QueryValue("SELECT pyjm FROM dzyhpfl WHERE id = ?", {id}).toString(), QString("X"));
        else
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhpfl WHERE pyjm = 'X'").toInt(), 0);
    }

    void removeRules_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("refusal");
        // Id 2 is 纸张. It has no child, so it may be deleted even though item '1' still names it.
        QTest::newRow("leaf carried by items") << 2 << "";
        QTest::newRow("with a child") << 1 << "准备删除的分类下还有子分类，不能被删除！";
        QTest::newRow("the root") << 0 << "【所有分类】为系统默认，不能被删除！";
        QTest::newRow("gone meanwhile") << 9 << "准备删除的物品分类不存在，可能已经被其它客户端删除！";
    }
    void removeRules()
    {
        QFETCH(int, id);
        QFETCH(QString, refusal);
        const int office = Add(kRoot, "办公用品");
        Add(office, "纸张");
        Execute("INSERT INTO dzyhp (wpbh, wpmc, wpfl) VALUES ('1', 'a', '纸张')");
        QCOMPARE(test::RefusalText([&] { ConsumableCategories::remove(id); }), refusal);
        // The root, 办公用品 and 纸张 make 3 rows. A successful delete leaves 2.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhpfl").toInt(), refusal.isEmpty() ? 2 : 3);
        // Items keep the name of a deleted category.
        QCOMPARE(Items("纸张"), QString("1"));
    }

    // The quick find: search code or name containing the text literally, first by id.
    void findFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // The search code matches regardless of letter case: "zz" finds ZZ. "用品" is in both 办公用品
        // (id 1) and 清洁用品 (id 2), and the lower id wins.
        QTest::newRow("initials") << "zz"
                                  << "纸张";
        QTest::newRow("part of a name, first by id") << "用品"
                                                     << "办公用品";
        // % and _ are pattern characters for LIKE. Here they must match only themselves, so only
        // the names that literally contain them are found.
        QTest::newRow("percent matches itself") << "%"
                                                << "100%棉";
        QTest::newRow("underscore matches itself") << "_"
                                                   << "a_b";
        QTest::newRow("nothing") << "无此"
                                 << "<none>";
        // A lone quote is passed as a bound value. It finds nothing instead of breaking the
        // statement.
        QTest::newRow("quote is bound") << "'"
                                        << "<none>";
    }
    void findFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        Add(kRoot, "办公用品", "BGYP");
        Add(kRoot, "清洁用品", "QJYP");
        Add(kRoot, "纸张", "ZZ");
        Add(kRoot, "100%棉", "M");
        Add(kRoot, "a_b", "AB");
        QCOMPARE(ConsumableCategories::findFirst(text).value_or("<none>"), found);
        // The name list is expected to open with 办公用品, the first category added.
        QCOMPARE(ConsumableCategories::names().first(), QString("办公用品"));
    }

    // Two workstations adding at once, under one parent or two: distinct ids, both rows kept,
    // each child above its parent.
    void twoWorkstationsAddingChildrenAtOnce_data()
    {
        QTest::addColumn<bool>("sameParent");
        QTest::newRow("under one parent") << true;
        QTest::newRow("under two parents") << false;
    }
    void twoWorkstationsAddingChildrenAtOnce()
    {
        QFETCH(bool, sameParent);
        // The race is repeated five times to give the two connections several chances to overlap.
        for (int round = 0; round < 5; ++round) {
            // Removes the categories of the previous round. The root must stay, since the adds
            // that follow hang under it.
            Execute("DELETE FROM dzyhpfl WHERE pid >= 0");
            const int first = Add(kRoot, "上级甲");
            const int second = sameParent ? first : Add(kRoot, "上级乙");
            // Top is the highest id before the race. With one parent, first = second = 1 and the
            // children must get 2 and 3. With two parents, second = 2 and the children get 3 and
            // 4.
            const int top = second;
            const auto addUnder = [](int parent, const QString &name) {
                // Each closure runs on the connection its workstation hands in. CommitOrRefusal
                // turns it into the new id as text, or into the refusal text.
                return [parent, name](QSqlDatabase db) {
                    return test::CommitOrRefusal(db, [&] {
                        return QString::number(ConsumableCategories::add(parent, {name, {}}, db));
                    });
                };
            };
            QStringList ended =
                test::RunAsWorkstations(m_database.name(), {addUnder(first, "甲"), addUnder(second, "乙")});
            ended.sort();
            QCOMPARE(ended, (QStringList{QString::number(top + 1), QString::number(top + 2)}));
            // Both rows were kept, and each child's id is above its parent's id.
            QCOMPARE(
                QueryValue("SELECT COUNT(*) FROM dzyhpfl WHERE pid IN (?, ?) AND id > pid", {first, second})
                    .toInt(),
                2);
        }
    }

    void twoWorkstationsAddingOneNameAtOnce()
    {
        QStringList ended = test::RunAsWorkstations(
            m_database.name(),
            {[&](QSqlDatabase db) {
                 return test::CommitOrRefusal(db, [&] {
                     return QString::number(ConsumableCategories::add(kRoot, {"甲", {}}, db));
                 });
             },
             [&](QSqlDatabase db) {
                 return test::CommitOrRefusal(db, [&] {
                     return QString::number(ConsumableCategories::add(kRoot, {"甲", {}}, db));
                 });
             }});
        ended.sort();
        // One add gets id 1. The other is refused by the name rule, not by a database error.
        QCOMPARE(ended, (QStringList{"1", "所填写的分类名称已经存在！请检查。"}));
    }

    // The key itself refuses a second name, whatever writes it.
    void nameKeyAndUpgrade()
    {
        Add(kRoot, "甲");
        // A raw insert bypasses the application's checks. It still throws because the database key
        // itself refuses a second "甲".
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 Execute("INSERT INTO dzyhpfl (id, fl_name, pid) VALUES (7, '甲', 0)"));
        QString error;
        Execute("ALTER TABLE dzyhpfl DROP INDEX uq_dzyhpfl_fl_name");
        // The index is dropped and the version set back to 7, so the 0008 upgrade has to build the
        // key again. The helper is expected to apply the script successfully.
        Execute("UPDATE schema_version SET version = 7");
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(),
                                                       "0008_consumable_category_name_unique.sql", &error),
                 qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 8);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 Execute("INSERT INTO dzyhpfl (id, fl_name, pid) VALUES (7, '甲', 0)"));
        // A name held twice already refuses the upgrade, naming it, and changes nothing.
        Execute("ALTER TABLE dzyhpfl DROP INDEX uq_dzyhpfl_fl_name");
        // With the index gone, the second "甲" goes in, and the upgrade then meets a name that is
        // already duplicated.
        Execute("INSERT INTO dzyhpfl (id, fl_name, pid) VALUES (7, '甲', 0)");
        Execute("UPDATE schema_version SET version = 7");
        QVERIFY(!test::TestDatabase::applyUpgradeTwice(m_database.name(),
                                                       "0008_consumable_category_name_unique.sql", &error));
        QVERIFY2(error.contains("物品分类“甲”重复"), qPrintable(error));
        // The refused upgrade leaves the version at 7, and its error names the duplicated
        // category.
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(TestConsumableCategories)
#include "tst_consumablecategories.moc"
