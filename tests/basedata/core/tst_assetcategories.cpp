// The asset category tree: keys and haschild at every level, the code unique over the whole
// tree, the input checks, renames rewriting the children's keys and the register, deletes,
// clearing, rows gone meanwhile, two workstations adding at once, and the upgrade file.
#include "assetcategories.h"
#include "db.h"
#include "failingtrigger.h"
#include "numberseriesguard.h"
#include "refusaltext.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QScopeGuard>
#include <QTest>

using namespace lumora;

namespace {

// The root of the tree as a node: id 0, level 0 and the root text, with no parent text; the stored
// root row has id 0 and pid -1.
const CategoryNode kRoot{0, 0, kCategoryRootText, {}};

CategoryInput Input(const QString &code, const QString &name, const QString &searchCode = {})
{
    return {code, name, searchCode};
}

// Runs the add in a transaction and turns a refusal into CheckFailed, so a failing setup stops the
// case instead of handing back id 0.
int Add(const CategoryNode &parent, const QString &code, const QString &name, const QString &searchCode = {})
{
    int id = 0;
    const TransactionResult result =
        RunInTransaction([&] { id = AssetCategories::add(parent, Input(code, name, searchCode)); });
    if (!result.ok())
        throw CheckFailed(result.message);
    return id;
}

// The node of a stored row, as the window builds it from the tree.
CategoryNode NodeOf(int id)
{
    // The self-join brings the parent's code and name along, for the parent text of nodes below
    // level 1.
    SqlQuery row("SELECT c.lb_id, c.lb_name, c.pid, p.lb_id, p.lb_name, p.pid FROM zcfl c "
                 "LEFT JOIN zcfl p ON p.id = c.pid WHERE c.id = ?",
                 {id});
    row.exec();
    // A row that is gone still yields a node, with level 1 and a placeholder text, so cases can
    // pass it to calls that must then refuse.
    if (!row.next())
        return {id, 1, "x.x", {}};
    // Walks up the pid links until a pid of 0 or less: a top-level row has pid 0 and stays at
    // level 1; a child of it has that row's id as pid and counts 2.
    int level = 1;
    for (int pid = row.integer(2); pid > 0;
         pid = QueryValue("SELECT pid FROM zcfl WHERE id = ?", {pid}).toInt())
        ++level;
    CategoryNode node{id, level, AssetCategories::NodeText(row.text(0), row.text(1)), {}};
    // Only nodes from level 2 down carry a parent text; a level 1 node's parent is the root.
    if (level >= 2)
        node.parentText = AssetCategories::NodeText(row.text(3), row.text(4));
    return node;
}

// A chain of categories C1 > C2 > ... under the root; their ids, top first.
QList<int> Chain(int depth)
{
    // Each next parent is rebuilt from its stored row, so its text and level are what a window
    // would pass; on a reset database the ids come out 1 to depth.
    QList<int> ids;
    CategoryNode parent = kRoot;
    for (int level = 1; level <= depth; ++level) {
        ids << Add(parent, QString("C%1").arg(level), QString("类%1").arg(level));
        parent = NodeOf(ids.last());
    }
    return ids;
}

QString Stored(int id, const QString &column)
{
    // The column is pasted into the SQL, so callers can pass expressions such as CONCAT_WS; only
    // the id is bound.
    return QueryValue(QString("SELECT %1 FROM zcfl WHERE id = ?").arg(column), {id}).toString();
}

int Count(const QString &sql, std::initializer_list<QVariant> values = {})
{
    return QueryValue(sql, values).toInt();
}

// One workstation's add of a top-level category: its id, or the refusal's text.
QString AddOn(QSqlDatabase db, const QString &code)
{
    // Gives the new id as text, or the refusal's text, so the outcomes of two workstations compare
    // as one list of strings.
    return test::CommitOrRefusal(
        db, [&] { return QString::number(AssetCategories::add(kRoot, Input(code, "并发"), db)); });
}

} // namespace

class TestAssetCategories : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    // The connection outlives the case: a case that shortens its lock wait puts it back.
    void cleanup()
    {
        // Lock wait timeout as the case left it: a case that shortens its session's wait must have
        // put back the global default, or later cases would see it.
        QCOMPARE(QueryValue("SELECT @@SESSION.innodb_lock_wait_timeout").toInt(),
                 QueryValue("SELECT @@GLOBAL.innodb_lock_wait_timeout").toInt());
    }
    void cleanupTestCase() { m_database.drop(); }

    void nodeTextsAndKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // A node text is trimmed and split at its first dot only, so the name may contain dots
        // ("02.1.5匹" gives "02" and "1.5匹") and a text with no dot is all code with an empty name.
        QTest::newRow("plain") << "01.办公设备"
                               << "01"
                               << "办公设备";
        QTest::newRow("blanks around") << " 01.办公设备 "
                                       << "01"
                                       << "办公设备";
        QTest::newRow("dot in the name") << "02.1.5匹"
                                         << "02"
                                         << "1.5匹";
        QTest::newRow("no dot") << "资产分类"
                                << "资产分类"
                                << "";
    }
    void nodeTextsAndKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(AssetCategories::SplitNodeText(text), std::pair(code, name));
        // A key is the parent's key, a slash and the node's text; an empty parent key gives the
        // node text alone.
        QCOMPARE(AssetCategories::NodeKey({}, "01.a"), QString("01.a"));
        QCOMPARE(AssetCategories::NodeKey("01.a", "0101.b"), QString("01.a/0101.b"));
    }

    // A new category under the root, level 1, 2 and 3: pid, key, and haschild of the parent.
    void addKeepsKeysAndHaschild_data()
    {
        QTest::addColumn<int>("parentLevel");
        QTest::addColumn<QString>("key");
        // A stored key holds only the parent's text and the node's own, not the whole path: under
        // level 2 it is "C2.类2/N.新", with no "C1.类1" in front.
        QTest::newRow("under the root") << 0 << "N.新";
        QTest::newRow("under level 1") << 1 << "C1.类1/N.新";
        QTest::newRow("under level 2") << 2 << "C2.类2/N.新";
        QTest::newRow("under level 3") << 3 << "C3.类3/N.新";
    }
    void addKeepsKeysAndHaschild()
    {
        QFETCH(int, parentLevel);
        QFETCH(QString, key);
        // The chain takes ids 1 to 3 on the reset database, so the new category gets id 4.
        const QList<int> chain = Chain(3);
        const CategoryNode parent = parentLevel == 0 ? kRoot : NodeOf(chain[parentLevel - 1]);
        // Code, name and search code are stored trimmed; the expected "N|新|X'Y" shows the quote in
        // the search code kept.
        const int id = Add(parent, " N ", " 新 ", " X'Y ");
        QCOMPARE(id, 4);
        QCOMPARE(Stored(id, "CONCAT_WS('|', lb_id, lb_name, pyjm, pid, haschild, last_lb)"),
                 QString("N|新|X'Y|%1|0|%2").arg(parent.id).arg(key));
        if (parentLevel > 0)
            QCOMPARE(Stored(parent.id, "haschild"), QString("1"));
        // Adding under the root leaves the root row's haschild at 0.
        QCOMPARE(Count("SELECT haschild FROM zcfl WHERE id = 0"), 0);
    }

    void codeIsUniqueOverTheWholeTree()
    {
        // The chain takes ids 1 and 2 and this one id 3, so the count of 4 below means no refused
        // add wrote a row.
        const QList<int> chain = Chain(2);
        const int other = Add(kRoot, "X", "其他");
        // Taken under another parent, and in other letter case.
        QCOMPARE(test::RefusalText([&] { AssetCategories::add(NodeOf(other), Input("C2", "重")); }),
                 QString("所填写的资产分类代码已经存在！请检查。"));
        QCOMPARE(test::RefusalText([&] { AssetCategories::add(kRoot, Input("c1", "重")); }),
                 QString("所填写的资产分类代码已经存在！请检查。"));
        QCOMPARE(test::RefusalText([&] { AssetCategories::edit(NodeOf(other), Input("C2", "其他")); }),
                 QString("修改的资产分类代码已经存在！请检查。"));
        // Its own code, unchanged or in other letter case, is no duplicate.
        QCOMPARE(test::RefusalText([&] { AssetCategories::edit(NodeOf(other), Input("X", "其他二")); }),
                 QString());
        QCOMPARE(test::RefusalText([&] { AssetCategories::edit(NodeOf(other), Input("x", "其他二")); }),
                 QString());
        // The edit to its own code in lower case is stored as typed, and the key follows it.
        QCOMPARE(Stored(other, "last_lb"), QString("x.其他二"));
        QCOMPARE(Count("SELECT COUNT(*) FROM zcfl"), 4);
        // A refused add under other leaves its haschild at 0.
        QCOMPARE(Stored(chain[0], "haschild"), QString("1"));
        QCOMPARE(Stored(other, "haschild"), QString("0"));
    }

    void inputChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("field");
        // Fields are kept as int in the data table so QCOMPARE can compare them.
        const int code = int(CategoryField::Code);
        const int name = int(CategoryField::Name);
        // Rows fix the order of the checks: the code before the name, a quote before a dot, and a
        // dot allowed in the name; a row with no message expects no refusal, and its field column
        // is not looked at.
        QTest::newRow("code empty") << ""
                                    << "a"
                                    << "请填写资产分类代码！" << code;
        QTest::newRow("code blank, name empty") << "  "
                                                << ""
                                                << "请填写资产分类代码！" << code;
        QTest::newRow("quote in the code") << "0'1"
                                           << "a"
                                           << "资产分类代码中不能出现引号！" << code;
        QTest::newRow("dot in the code") << "01.1"
                                         << "a"
                                         << "资产分类代码中不能出现“.”！" << code;
        QTest::newRow("quote before the dot") << "0'.1"
                                              << "a"
                                              << "资产分类代码中不能出现引号！" << code;
        QTest::newRow("name blank") << "01"
                                    << " "
                                    << "请填写资产分类名称！" << name;
        QTest::newRow("quote in the name") << "01"
                                           << "O'N"
                                           << "资产分类名称中不能出现引号！" << name;
        QTest::newRow("dot in the name") << "01"
                                         << "1.5匹"
                                         << "" << code;
        QTest::newRow("fine") << "01"
                              << "办公设备"
                              << "" << code;
    }
    void inputChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, field);
        // The search code is never checked.
        const std::optional<CategoryRefusal> refusal = AssetCategories::CheckInput(Input(code, name, "'"));
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        if (refusal) {
            QCOMPARE(int(refusal->field), field);
            // Every refusal carries the caption 提示.
            QCOMPARE(refusal->message.caption, QString("提示"));
        }
    }

    // A rename rewrites its own key, its direct children's keys (nothing deeper) and the register,
    // never the disposal archive.
    void renameWithChildren_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("level 1") << 1;
        QTest::newRow("level 2") << 2;
    }
    void renameWithChildren()
    {
        QFETCH(int, level);
        // Renaming level L changes chain[L-1]; chain[L] is its direct child and chain[L+1] its
        // grandchild, which keeps "C(L+1).类(L+1)/C(L+2).类(L+2)" since a key holds only the
        // parent's text and its own.
        const QList<int> chain = Chain(4);
        const int renamed = chain[level - 1];
        const QString oldText = QString("C%1.类%1").arg(level);
        const QString newText = "N.新名";
        // Z1 holds the old text exactly, Z2 another category and Z3 the old text with a suffix;
        // only Z1 is rewritten, as the GROUP_CONCAT below expects.
        Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', ?), ('Z2', 'C9.类9'), ('Z3', ?)",
                {oldText, oldText + "/x"});
        // The disposal archive row holds the old text and must keep it.
        Execute("INSERT INTO qlzcinfo (zcbh, zcfl) VALUES ('Q1', ?)", {oldText});
        CategoryEdit edited;
        QVERIFY(RunInTransaction([&] {
                    edited = AssetCategories::edit(NodeOf(renamed), Input(" N ", " 新名 ", "XM"));
                }).ok());
        QCOMPARE(edited.text, newText);
        QVERIFY(edited.registerRewritten);
        QCOMPARE(Stored(renamed, "CONCAT_WS('|', lb_id, lb_name, pyjm)"), QString("N|新名|XM"));
        // At level 1 the key is the new text alone; at level 2 it starts with the parent's text.
        QCOMPARE(Stored(renamed, "last_lb"), level == 1 ? newText : "C1.类1/" + newText);
        QCOMPARE(Stored(chain[level], "last_lb"), QString("%1/C%2.类%2").arg(newText).arg(level + 1));
        QCOMPARE(Stored(chain[level + 1], "last_lb"),
                 QString("C%1.类%1/C%2.类%2").arg(level + 1).arg(level + 2));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(zcfl ORDER BY zcbh) FROM zcinfo").toString(),
                 QString("%1,C9.类9,%2/x").arg(newText, oldText));
        QCOMPARE(QueryValue("SELECT zcfl FROM qlzcinfo").toString(), oldText);
    }

    void unchangedTextRewritesNoAsset()
    {
        const int id = Add(kRoot, "01", "办公设备");
        Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', '01.办公设备')");
        CategoryEdit edited;
        QVERIFY(RunInTransaction([&] {
                    // Same code and name, only the search code changes: the text is unchanged, so
                    // no asset is rewritten, while the quote in the search code is stored.
                    edited = AssetCategories::edit(NodeOf(id), Input("01", "办公设备", "B'G"));
                }).ok());
        QVERIFY(!edited.registerRewritten);
        QCOMPARE(Stored(id, "pyjm"), QString("B'G"));
        // A category no asset uses: nothing rewritten either.
        const int unused = Add(kRoot, "03", "其他");
        QVERIFY(RunInTransaction([&] {
                    // The text changes from 03.其他 to 02.家具, but no asset holds the old text, so
                    // the flag stays false and Z1 keeps its text.
                    edited = AssetCategories::edit(NodeOf(unused), Input("02", "家具"));
                }).ok());
        QVERIFY(!edited.registerRewritten);
        QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo").toString(), QString("01.办公设备"));
    }

    void renameFailingLastStatementChangesNothing()
    {
        const QList<int> chain = Chain(2);
        Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', 'C1.类1')");
        // A trigger refuses every update of zcinfo, so the register rewrite fails after the
        // category keys were written; the checks below show the whole transaction rolled back.
        test::FailingTrigger refuse("zcinfo", test::RefusedWrite::Update, {}, "refused");
        const TransactionResult result =
            RunInTransaction([&] { AssetCategories::edit(NodeOf(chain[0]), Input("N", "新")); });
        // The trigger is dropped before the checks so nothing after the case is refused.
        refuse.remove();
        QVERIFY(!result.ok());
        QCOMPARE(Stored(chain[0], "last_lb"), QString("C1.类1"));
        QCOMPARE(Stored(chain[1], "last_lb"), QString("C1.类1/C2.类2"));
        QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo").toString(), QString("C1.类1"));
    }

    // Deleting the only child clears the parent's flag, at level 1 and deeper; one of two leaves it.
    void deleteFollowsHaschild_data()
    {
        QTest::addColumn<int>("parentLevel");
        QTest::addColumn<int>("children");
        QTest::addColumn<QString>("haschild");
        QTest::newRow("only child of level 1") << 1 << 1 << "0";
        QTest::newRow("only child of level 2") << 2 << 1 << "0";
        QTest::newRow("one of two of level 1") << 1 << 2 << "1";
        QTest::newRow("one of two of level 2") << 2 << 2 << "1";
    }
    void deleteFollowsHaschild()
    {
        QFETCH(int, parentLevel);
        QFETCH(int, children);
        QFETCH(QString, haschild);
        // The parent sits at the given level, and the last of its children K0, K1 is the one
        // deleted.
        const QList<int> chain = Chain(parentLevel);
        const CategoryNode parent = NodeOf(chain.last());
        int child = 0;
        for (int i = 0; i < children; ++i)
            child = Add(parent, QString("K%1").arg(i), "子");
        // An empty refusal text means the delete went through.
        QCOMPARE(test::RefusalText([&] { AssetCategories::remove(child); }), QString());
        QCOMPARE(Stored(parent.id, "haschild"), haschild);
        QCOMPARE(Count("SELECT COUNT(*) FROM zcfl WHERE id = ?", {child}), 0);
    }

    void deleteRefusesParentsAndRowsGone()
    {
        const QList<int> chain = Chain(2);
        Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', 'C2.类2')");
        QCOMPARE(test::RefusalText([&] { AssetCategories::remove(chain[0]); }),
                 QString("所删除的资产分类下还有子类别，不能被删除！"));
        // The assets go on holding the text of a deleted category.
        QCOMPARE(test::RefusalText([&] { AssetCategories::remove(chain[1]); }), QString());
        QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo").toString(), QString("C2.类2"));
        // A row another workstation deleted meanwhile, and the root, match nothing: a failure.
        QVERIFY(test::RefusalText([&] { AssetCategories::remove(chain[1]); }).contains("已不存在"));
        QVERIFY(test::RefusalText([&] { AssetCategories::remove(0); }).contains("已不存在"));
        QVERIFY(test::RefusalText([&] {
                    AssetCategories::edit({chain[1], 2, "C2.类2", "C1.类1"}, Input("E", "e"));
                }).contains("已不存在"));
        QVERIFY(test::RefusalText([&] {
                    AssetCategories::add(NodeOf(chain[1]), Input("E", "e"));
                }).contains("已不存在"));
        // Only the root and C1 remain.
        QCOMPARE(Count("SELECT COUNT(*) FROM zcfl"), 2);
        QCOMPARE(Stored(0, "lb_name"), QString("资产分类"));
    }

    void clearLeavesTheRootAndTheAssets()
    {
        Chain(3);
        Execute("INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', 'C3.类3')");
        QVERIFY(RunInTransaction([] { AssetCategories::clear(); }).ok());
        // Clearing keeps the one root row, id 0 with pid -1, and the assets keep their texts.
        QCOMPARE(QueryValue("SELECT CONCAT(id, pid, lb_name) FROM zcfl").toString(), QString("0-1资产分类"));
        QCOMPARE(QueryValue("SELECT zcfl FROM zcinfo").toString(), QString("C3.类3"));
        // After clearing, ids start again at 1.
        QCOMPARE(Add(kRoot, "C1", "重来"), 1);
    }

    // The second connection holds its add open: the first waits for it instead of taking the
    // same id; once it commits, its code is taken and the unique key guards it.
    void addWaitsForAnotherWorkstation()
    {
        const QString other = QStringLiteral("second");
        {
            // The cloned connection is a second session on the same database, acting as the other
            // workstation.
            QSqlDatabase second = QSqlDatabase::cloneDatabase(Db::database(), other);
            QVERIFY(second.open());
            // This session waits only one second for a lock, so the blocked add below fails
            // quickly; the guard puts the default back even if a check fails.
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            const auto restoreWait =
                qScopeGuard([] { Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT"); });
            QVERIFY(second.transaction());
            // The open transaction on the second session holds id 1 until it commits.
            QCOMPARE(AssetCategories::add(kRoot, Input("A", "甲"), second), 1);

            const TransactionResult waiting =
                RunInTransaction([] { AssetCategories::add(kRoot, Input("B", "乙")); });
            QVERIFY(!waiting.ok());
            // The add on this session waited for that lock and timed out with the series guard's
            // message, rather than taking id 1 as well.
            QCOMPARE(waiting.message.text, NumberSeriesGuard::lockTimeoutMessage().text);

            QVERIFY(second.commit());
            QCOMPARE(Add(kRoot, "B", "乙"), 2);
            QCOMPARE(test::RefusalText([] { AssetCategories::add(kRoot, Input("A", "丙")); }),
                     QString("所填写的资产分类代码已经存在！请检查。"));
            // A direct insert of code 'a' is refused by the unique key, as 'A' already exists in
            // another letter case.
            QVERIFY_THROWS_EXCEPTION(
                DbError, Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid) VALUES (7, 'a', 'x', 0)"));
            second.close();
        }
        // The block has ended, so no QSqlDatabase copy for this name is still held when Qt removes
        // the connection.
        QSqlDatabase::removeDatabase(other);
    }

    // Adds started at the same moment: different codes get different ids; one code is stored once.
    void twoWorkstationsAddingAtOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("outcomes");
        QTest::newRow("different codes") << "A"
                                         << "B" << QStringList{"1", "2"};
        QTest::newRow("same code") << "A"
                                   << "A" << QStringList{"1", "所填写的资产分类代码已经存在！请检查。"};
        QTest::newRow("same code, other case")
            << "A"
            << "a" << QStringList{"1", "所填写的资产分类代码已经存在！请检查。"};
    }
    void twoWorkstationsAddingAtOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, outcomes);
        // Five rounds, each starting from only the root (pid -1 is outside pid >= 0), give the two
        // workstations several chances to interleave.
        for (int round = 0; round < 5; ++round) {
            Execute("DELETE FROM zcfl WHERE pid >= 0");
            QStringList ended = test::RunAsWorkstations(m_database.name(),
                                                        {[&](QSqlDatabase db) { return AddOn(db, first); },
                                                         [&](QSqlDatabase db) { return AddOn(db, second); }});
            // Which workstation finishes first varies, so the outcomes are sorted before
            // comparing.
            ended.sort();
            QCOMPARE(ended, outcomes);
            // Two top-level rows when both adds succeeded, one when the second code was refused.
            QCOMPARE(Count("SELECT COUNT(*) FROM zcfl WHERE pid = 0"), outcomes.contains("2") ? 2 : 1);
        }
    }

    void upgradeAppliesTwice()
    {
        QString error;
        // Takes away the index and column the upgrade adds and sets the version back to 4, so
        // upgrade 0005 has work to do; it is then applied twice.
        Execute("ALTER TABLE zcfl DROP INDEX uq_zcfl_lb_id, DROP COLUMN lb_id_key");
        Execute("UPDATE schema_version SET version = 4");
        QVERIFY2(
            test::TestDatabase::applyUpgradeTwice(m_database.name(), "0005_category_code_unique.sql", &error),
            qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 5);
        // non_unique of 0 means the index the upgrade created is unique.
        QCOMPARE(
            QueryValue("SELECT non_unique FROM information_schema.statistics WHERE table_schema = DATABASE() "
                       "AND table_name = 'zcfl' AND index_name = 'uq_zcfl_lb_id'")
                .toInt(),
            0);
        // Rows without a code, such as the root's, stay outside the key.
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pid) VALUES (1, '', 'a', 0), (2, '', 'b', 0)");
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAssetCategories)
#include "tst_assetcategories.moc"
