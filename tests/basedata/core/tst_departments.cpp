// The department tree: both duplicate rules, haschild, deletes, clearing, two workstations
// adding at once, and renames rewriting whole path components only.
#include "db.h"
#include "departments.h"
#include "failingtrigger.h"
#include "numberseriesguard.h"
#include "refusaltext.h"
#include "testdatabase.h"

#include <QScopeGuard>
#include <QTest>

using namespace lumora;

namespace {

// Root node with id 0 and level 0; adding under it makes a top-level department, whose stored key
// then carries the root text before the slash, as "部门列表/A" below shows.
const DepartmentNode kRoot{0, 0, kDepartmentRootText, {}, {}};

// The fields go in the order id, level, name, parentName, path, so each test spells out the node a
// screen would pass for an existing department.
DepartmentNode Node(int id, int level, const QString &name, const QString &parentName, const QString &path)
{
    return {id, level, name, parentName, path};
}

// Runs the add in its own committed transaction and throws CheckFailed with the failed result's
// message, so a refused add fails the calling case instead of quietly returning id 0.
int Add(const DepartmentNode &parent, const QString &name)
{
    int id = 0;
    // The lambda returns nothing, so the new id comes back through the captured reference.
    const TransactionResult result = RunInTransaction([&] { id = Departments::add(parent, name); });
    if (!result.ok())
        throw CheckFailed(result.message);
    return id;
}

} // namespace

class TestDepartments : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    // The connection outlives the case: a case that shortens its lock wait puts it back.
    void cleanup()
    {
        // Session and global lock waits differ only when a case left its shortened wait in place,
        // and later cases on this same connection would then time out early.
        QCOMPARE(QueryValue("SELECT @@SESSION.innodb_lock_wait_timeout").toInt(),
                 QueryValue("SELECT @@GLOBAL.innodb_lock_wait_timeout").toInt());
    }
    void cleanupTestCase() { m_database.drop(); }

    // After the reset, ids start at 1 and grow by one. The key is parent name "/" name: the top
    // level carries the root text, and B carries only "A/B". The parent's haschild turns to 1 on
    // its first child, and a new row starts at 0.
    void addKeepsKeysAndHaschild()
    {
        const int a = Add(kRoot, "A");
        const int b = Add(Node(a, 1, "A", "部门列表", "A"), "B");
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = 1").toString(), QString("部门列表/A"));
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = 2").toString(), QString("A/B"));
        QCOMPARE(QueryValue("SELECT pid FROM bmfl WHERE id = 2").toInt(), 1);
        QCOMPARE(QueryValue("SELECT haschild FROM bmfl WHERE id = 1").toInt(), 1);
        QCOMPARE(QueryValue("SELECT haschild FROM bmfl WHERE id = 2").toInt(), 0);
    }

    // Five rows remain: the root, A, B, C under A, and the C that went in under B; the refused
    // adds and the refused rename wrote nothing.
    void duplicateRules()
    {
        const int a = Add(kRoot, "A");
        const DepartmentNode nodeA = Node(a, 1, "A", "部门列表", "A");
        const int b = Add(nodeA, "B");
        Add(nodeA, "C");
        const DepartmentNode nodeB = Node(b, 2, "B", "A", "A/B");
        // A top-level name used at any level; a key used under the same parent.
        QCOMPARE(test::RefusalText([&] { Departments::add(kRoot, "B"); }), QString("所填写的部门名称已经存在！请检查。"));
        QCOMPARE(test::RefusalText([&] { Departments::add(nodeA, "B"); }), QString("所填写的部门名称已经在该级中存在！请检查。"));
        // The same name under another parent is fine.
        QVERIFY(test::RefusalText([&] { Departments::add(nodeB, "C"); }).isEmpty());
        // C already exists under A, the parent B shares, so renaming B to C is refused with the
        // rename's own wording.
        QCOMPARE(test::RefusalText([&] { Departments::rename(Node(b, 2, "B", "A", "A/B"), "C"); }),
                 QString("所修改的部门名称已经存在！请检查。"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl").toInt(), 5);
    }

    // D gives B a child row, so removing B is refused, while the leaf C goes.
    void deleteFollowsHaschildAndRefusesParents()
    {
        const int a = Add(kRoot, "A");
        const DepartmentNode nodeA = Node(a, 1, "A", "部门列表", "A");
        const int b = Add(nodeA, "B");
        const int c = Add(nodeA, "C");
        Add(Node(b, 2, "B", "A", "A/B"), "D"); // never expanded on any screen
        QCOMPARE(test::RefusalText([&] { Departments::remove(b); }), QString("准备删除的部门下还有子部门，不能被删除！"));
        QCOMPARE(test::RefusalText([&] { Departments::remove(c); }), QString());
        // B is still under A, so A keeps haschild 1 after C's removal.
        QCOMPARE(QueryValue("SELECT haschild FROM bmfl WHERE id = ?", {a}).toInt(), 1);
        // The raw delete goes around Departments; once no row has B as pid, B's removal is
        // accepted and A's haschild drops to 0.
        Execute("DELETE FROM bmfl WHERE pid = ?", {b});
        QCOMPARE(test::RefusalText([&] { Departments::remove(b); }), QString());
        QCOMPARE(QueryValue("SELECT haschild FROM bmfl WHERE id = ?", {a}).toInt(), 0);
    }

    void deleteOfATopLevelDepartmentTakesOnlyItsRow()
    {
        // Y gets id 3, so the directly inserted row 9 is another A, placed under Y with path Y/A.
        // Removing top-level A must leave that one, which the count of 1 shows.
        const int a = Add(kRoot, "A");
        const int x = Add(kRoot, "X");
        Add(Node(x, 1, "X", "部门列表", "X"), "Y");
        Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES (9, 'A', 3, 0, 'Y/A')");
        QCOMPARE(test::RefusalText([&] { Departments::remove(a); }), QString());
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl WHERE bm_name = 'A'").toInt(), 1);
    }

    void clearLeavesTheRootAndIdsStartAgain()
    {
        Add(kRoot, "A");
        Add(kRoot, "B");
        // Only the root row survives, and the id series starts again, so the next add gets 1.
        Departments::clear();
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl").toInt(), 1);
        QCOMPARE(Add(kRoot, "C"), 1);
    }

    void twoWorkstationsAddingAtOnce()
    {
        // The second connection holds its add open; the first waits for it instead of taking
        // the same id, and the key cannot be taken twice.
        const QString other = QStringLiteral("second");
        {
            // A second named connection with the same settings stands in for another workstation;
            // it must be closed and destroyed before removeDatabase at the end of the block.
            QSqlDatabase second = QSqlDatabase::cloneDatabase(Db::database(), other);
            QVERIFY(second.open());
            // One second instead of the server default makes the blocked add below fail quickly;
            // the guard restores it even when a QVERIFY returns early.
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            const auto restoreWait = qScopeGuard([] { Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT"); });
            QVERIFY(second.transaction());
            // The second connection holds A with id 1 uncommitted, so its locks stay held.
            QCOMPARE(Departments::add(kRoot, "A", second), 1);

            // The first connection's add of B blocks on those locks and fails with the
            // lock-timeout message instead of also taking id 1.
            const TransactionResult waiting = RunInTransaction([] { Departments::add(kRoot, "B"); });
            QVERIFY(!waiting.ok());
            QCOMPARE(waiting.message.text, NumberSeriesGuard::lockTimeoutMessage().text);

            // Once A is committed, B gets id 2, and adding A again is refused as a duplicate.
            QVERIFY(second.commit());
            QCOMPARE(Add(kRoot, "B"), 2);
            // A raw insert of the same key then throws DbError from the unique key itself.
            QCOMPARE(test::RefusalText([] { Departments::add(kRoot, "A"); }), QString("所填写的部门名称已经存在！请检查。"));
            // A key inserted behind the tests' back still meets the unique key.
            QVERIFY_THROWS_EXCEPTION(DbError, Execute("INSERT INTO bmfl (id, bm_name, pid, last_bm) VALUES (7, 'A', 0, '部门列表/A')"));
            second.close();
        }
        // Called after the block so that no QSqlDatabase copy of the connection is left alive.
        QSqlDatabase::removeDatabase(other);
    }

    void upgradeAppliesTwice()
    {
        QString error;
        // Drops the unique index and key column and winds the version back, so the upgrade script
        // meets the old schema; it is then applied twice.
        Execute("ALTER TABLE bmfl DROP INDEX uq_bmfl_last_bm, DROP COLUMN last_bm_key");
        Execute("UPDATE schema_version SET version = 1");
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(), "0004_department_key_unique.sql", &error),
                 qPrintable(error));
        // The version ends at 4, and non_unique 0 means the index exists and is unique.
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 4);
        QCOMPARE(QueryValue("SELECT non_unique FROM information_schema.statistics WHERE table_schema = DATABASE() "
                            "AND table_name = 'bmfl' AND index_name = 'uq_bmfl_last_bm'")
                     .toInt(),
                 0);
    }

    void staffConditionTakesWholeComponents_data()
    {
        // Staff rows belong to A/B when bmmc is A/B itself or starts with "A/B/". A/BC, X/A/B and
        // the parent A do not match, and "_" is taken literally rather than as a LIKE wildcard.
        QTest::addColumn<QString>("bmmc");
        QTest::addColumn<bool>("listed");
        QTest::newRow("itself") << "A/B" << true;
        QTest::newRow("below") << "A/B/C" << true;
        QTest::newRow("longer name") << "A/BC" << false;
        QTest::newRow("elsewhere") << "X/A/B" << false;
        QTest::newRow("parent") << "A" << false;
        QTest::newRow("wildcard in the name") << "A/B_" << false;
    }
    void staffConditionTakesWholeComponents()
    {
        QFETCH(QString, bmmc);
        QFETCH(bool, listed);
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', 'n', ?)", {bmmc});
        const SqlCondition condition = Departments::StaffCondition("A/B");
        // Both placeholders are bound; QList::value gives a null QVariant if the condition carries
        // fewer values.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry WHERE " + condition.sql,
                            {condition.values.value(0), condition.values.value(1)})
                     .toInt(),
                 listed ? 1 : 0);
    }

    void renameRewritesWholePaths_data()
    {
        // Only whole leading components A/B are rewritten to A/N, so A/BC and X/A/B stay as they
        // are, and a quote in the rest of the path passes through.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("itself") << "A/B" << "A/N";
        QTest::newRow("below") << "A/B/C" << "A/N/C";
        QTest::newRow("longer name") << "A/BC" << "A/BC";
        QTest::newRow("imported elsewhere") << "X/A/B" << "X/A/B";
        QTest::newRow("with a quote") << "A/B/O'Neil" << "A/N/O'Neil";
    }
    void renameRewritesWholePaths()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const int a = Add(kRoot, "A");
        const int b = Add(Node(a, 1, "A", "部门列表", "A"), "B");
        Add(Node(b, 2, "B", "A", "A/B"), "C");
        // Two staff rows sharing one number each keep their own path.
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('', 'p', ?), ('', 'q', 'Z')", {before});
        Execute("INSERT INTO zcinfo (zcbh, sybm) VALUES ('Z1', ?)", {before});
        DepartmentRename renamed;
        QVERIFY(RunInTransaction([&] { renamed = Departments::rename(Node(b, 2, "B", "A", "A/B"), "N"); }).ok());
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry WHERE ygxm = 'p'").toString(), after);
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry WHERE ygxm = 'q'").toString(), QString("Z"));
        QCOMPARE(QueryValue("SELECT sybm FROM zcinfo").toString(), after);
        // rename reports the asset rows it rewrote: one when the path changed, none when it did
        // not.
        QCOMPARE(renamed.assetIds.size(), before == after ? 0 : 1);
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {b}).toString(), QString("A/N"));
        // B's key becomes A/N, and its child's key carries the new name as N/C.
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE pid = ?", {b}).toString(), QString("N/C"));
    }

    void renameOfATopLevelDepartment()
    {
        const int a = Add(kRoot, "A");
        const int b = Add(Node(a, 1, "A", "部门列表", "A"), "B");
        Add(Node(b, 2, "B", "A", "A/B"), "C");
        // Staff row '2' holds AA, which starts with A but is a different first component, so it
        // must stay.
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', 'p', 'A/B/C'), ('2', 'q', 'AA')");
        QVERIFY(RunInTransaction([&] { Departments::rename(Node(a, 1, "A", "部门列表", "A"), "M"); }).ok());
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry WHERE ygbh = '1'").toString(), QString("M/B/C"));
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry WHERE ygbh = '2'").toString(), QString("AA"));
        // A's key keeps the root prefix; B's key takes the new name as M/B.
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {a}).toString(), QString("部门列表/M"));
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {b}).toString(), QString("M/B"));
        // Deeper keys hold no level-1 name.
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE pid = ?", {b}).toString(), QString("B/C"));
    }

    // A name that fits its own column can still make the key (parent/name) or a stored path
    // too long: refused before anything is written, in characters (𠀀 counts once).
    void keysAndPathsLongerThanTheirColumnsAreRefused()
    {
        // Top-level key is "部门列表/" plus the name: 251 characters make 256 and are refused, while
        // 250 make exactly 255 and are accepted.
        const QString tooLong = QStringLiteral("部门名称连同上级部门名称最多只能保存255个字！");
        QCOMPARE(test::RefusalText([&] { Departments::add(kRoot, QString(251, QChar(u'部'))); }), tooLong);
        // The refused add wrote no department row.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bmfl WHERE pid >= 0").toInt(), 0);
        QVERIFY(test::RefusalText([&] { Departments::add(kRoot, QString(250, QChar(u'部'))); }).isEmpty());
        // 𠀀 is two UTF-16 units, so this name is 251 units but 250 characters, and it is accepted.
        const QString rare = QStringLiteral("𠀀") + QString(249, QChar(u'x'));
        QVERIFY(test::RefusalText([&] { Departments::add(kRoot, rare); }).isEmpty());

        const int a = Add(kRoot, "A");
        const DepartmentNode nodeA = Node(a, 1, "A", "部门列表", "A");
        // "A/" plus 254 characters makes 256 characters.
        QCOMPARE(test::RefusalText([&] { Departments::add(nodeA, QString(254, QChar(u'b'))); }), tooLong);
        const int b = Add(nodeA, "B");
        const DepartmentNode nodeB = Node(b, 2, "B", "A", "A/B");
        // CCC gives B a child, so renaming B below grows the key of that child: 252 characters
        // plus "/CCC" makes 256. Under B, a 252-character name gives the key "B/" plus 252, which
        // is 254, but the path "A/B/" plus 252 is 256.
        Add(nodeB, "CCC");
        // The path A/B/<name> is longer than the key B/<name>.
        QCOMPARE(test::RefusalText([&] { Departments::add(nodeB, QString(252, QChar(u'c'))); }), tooLong);
        // Renames: the children's keys hold the new name, the stored paths grow with it.
        QCOMPARE(test::RefusalText([&] { Departments::rename(nodeB, QString(252, QChar(u'n'))); }), tooLong);
        // The staff path is exactly 255 characters; renaming A to AB makes it 256, so the rename
        // is refused and both keys stay as they were.
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', 'p', ?)", {QStringLiteral("A/B/") + QString(251, u'x')});
        QCOMPARE(test::RefusalText([&] { Departments::rename(nodeA, "AB"); }), tooLong);
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {a}).toString(), QString("部门列表/A"));
        QCOMPARE(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {b}).toString(), QString("A/B"));
        // M keeps the path at 255, so the rename goes through and the staff path is rewritten.
        QVERIFY(test::RefusalText([&] { Departments::rename(nodeA, "M"); }).isEmpty());
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry").toString(), QStringLiteral("M/B/") + QString(251, u'x'));
    }

    void renameFailingLastStatementChangesNothing()
    {
        const int a = Add(kRoot, "A");
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', 'p', 'A')");
        Execute("INSERT INTO zcinfo (zcbh, sybm) VALUES ('Z1', 'A/B')");
        // The trigger refuses any update of zcinfo, so the rename's asset step fails after its
        // department and staff steps have run.
        test::FailingTrigger refuse("zcinfo", test::RefusedWrite::Update, {}, "refused");
        const TransactionResult result =
            RunInTransaction([&] { Departments::rename(Node(a, 1, "A", "部门列表", "A"), "M"); });
        // Removed right after the run, before any check below can return early.
        refuse.remove();
        QVERIFY(!result.ok());
        // The name, the staff path and the asset path are all back to their old values, so the
        // whole rename was rolled back.
        QCOMPARE(QueryValue("SELECT bm_name FROM bmfl WHERE id = ?", {a}).toString(), QString("A"));
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry").toString(), QString("A"));
        QCOMPARE(QueryValue("SELECT sybm FROM zcinfo").toString(), QString("A/B"));
    }

    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Blanks alone count as an empty name.
        QTest::newRow("blank") << "  " << "请填写部门名称！";
        QTest::newRow("quote") << "a'b" << "部门名称中不能出现引号！";
        QTest::newRow("fine") << "财务部" << "";
    }
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const std::optional<MessageText> refusal = Departments::CheckName(name);
        // An accepted name gives no refusal and compares as an empty message.
        QCOMPARE(refusal ? refusal->text : QString(), message);
    }
};

QTEST_GUILESS_MAIN(TestDepartments)
#include "tst_departments.moc"
