// The single-column lists on the real database: a rename rewrites exactly its member's copy
// columns with the row, in one transaction; refusals and failures write nothing; the duplicate
// test leaves the renamed row out; values are trimmed and bound.
#include "db.h"
#include "dictionarymembers.h"
#include "dictionaryvalues.h"
#include "failingtrigger.h"
#include "singlecolumnlist.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QtTest>

using namespace lumora;

namespace {

// Every copy starts as kOld, so a rename to kNew shows exactly which columns were rewritten.
const QString kOld = QStringLiteral("旧值");
const QString kNew = QStringLiteral("新值");

// What each list is and which copies a rename of its values rewrites, written out here rather
// than read from the members, so a copy column dropped from a member shows as a copy left behind.
struct ListCopies {
    // The list table and its value column; rewritten names the copy columns in other tables that a
    // rename must update.
    const char *table;
    const char *column;
    QList<CopyColumn> rewritten;
};

// Twelve lists, each paired with the copy columns its rename updates; cfdd_set has three, spread
// over zcinfo and zc_db.
const QList<ListCopies> kLists = {
    {"cfdd_set", "cfdd", {{"zcinfo", "cfdd"}, {"zc_db", "ycfdd"}, {"zc_db", "xcfdd"}}},
    {"syqk_set", "syqk", {{"zcinfo", "syqk"}}},
    {"zcmc_set", "zcmc", {{"zcinfo", "zcmc"}}},
    {"zjfs_set", "zjfs", {{"zcinfo", "zjfs"}}},
    {"jldw_set", "jldw", {{"zcinfo", "jldw"}, {"dzyhp", "dw"}}},
    {"qlfs_set", "qlfs", {{"zc_ql", "qlfs"}}},
    {"rklx_set", "rklx", {{"rkd", "rklx"}, {"gysyfkinfo", "rklx"}}},
    {"cklx_set", "cklx", {{"ckd", "cklx"}, {"gysytkinfo", "cklx"}}},
    {"zdy1", "zdy1", {{"zcinfo", "zdylb1"}}},
    {"zdy2", "zdy2", {{"zcinfo", "zdylb2"}}},
    {"zdy3", "zdy3", {{"zcinfo", "zdylb3"}}},
    {"zdy4", "zdy4", {{"zcinfo", "zdylb4"}}},
};

// Copies that keep the text they were written with: the disposed-asset archive, the accessory
// unit and the document-line units.
const QList<CopyColumn> kKeptCopies = {
    {"qlzcinfo", "cfdd"},   {"qlzcinfo", "syqk"},   {"qlzcinfo", "zcmc"},   {"qlzcinfo", "zjfs"},
    {"qlzcinfo", "jldw"},   {"qlzcinfo", "zdylb1"}, {"qlzcinfo", "zdylb2"}, {"qlzcinfo", "zdylb3"},
    {"qlzcinfo", "zdylb4"}, {"zc_fssb", "sjldw"},   {"rkinfo", "dw"},       {"ckinfo", "dw"},
};

// An unknown table ends the whole run through qFatal instead of failing a single test.
const ListCopies &Copies(const QString &table)
{
    for (const ListCopies &list : kLists)
        if (table == QLatin1String(list.table))
            return list;
    qFatal("no such list table");
}

// Every column that holds list texts anywhere, copies kept on a rename included.
QList<CopyColumn> AllCopyColumns()
{
    // Rewritten columns are collected once each and the kept copies are appended, so Snapshot also
    // watches the columns a rename must leave alone.
    QList<CopyColumn> columns;
    for (const ListCopies &list : kLists)
        for (const CopyColumn &column : list.rewritten)
            if (!columns.contains(column))
                columns.append(column);
    return columns + kKeptCopies;
}

QList<SingleColumnListMember> AllMembers()
{
    // The members under test: each dictionary member's list part plus custom lists 1 to 4.
    QList<SingleColumnListMember> members;
    for (const DictionaryMember &member : DictionaryMembers())
        members.append(member.list);
    for (int n = 1; n <= 4; ++n)
        members.append(CustomListMember(n));
    return members;
}

SingleColumnListMember Member(const QString &table)
{
    // A default member is returned when no table matches, which is why the rename test first
    // checks the found member's table.
    for (const SingleColumnListMember &member : AllMembers())
        if (member.table == table)
            return member;
    return {};
}

// One row in each table holding copies, every copy column set to text.
void FillCopies(const QString &text)
{
    // Groups the columns by table so each copy table gets a single row with all its copy columns
    // set to the text; zc_db, for one, gets ycfdd and xcfdd in the same row.
    QHash<QString, QStringList> byTable;
    for (const CopyColumn &column : AllCopyColumns())
        if (!byTable[column.table].contains(column.column))
            byTable[column.table].append(column.column);
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        // One placeholder per column, each bound below to the same text in column order.
        SqlQuery insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(it.key(), it.value().join(u','), QStringList(it.value().size(), QStringLiteral("?")).join(u',')));
        for (int i = 0; i < it.value().size(); ++i)
            insert.bind(text);
        insert.exec();
    }
}

QString Column(const QString &table, const QString &column)
{
    // Joins all values of a column in id order with '|', for example 新值|其他 for a list with two
    // rows. An empty table gives a null, which is read as an empty string.
    return QueryValue(QStringLiteral("SELECT GROUP_CONCAT(%2 ORDER BY id SEPARATOR '|') FROM %1").arg(table, column))
        .toString();
}

// Every copy column and every list table.
QMap<QString, QString> Snapshot()
{
    // Copies are keyed table.column and list tables by their bare name, so a single map comparison
    // covers every list's values and every copy.
    QMap<QString, QString> state;
    for (const CopyColumn &column : AllCopyColumns())
        state.insert(column.table + u'.' + column.column, Column(column.table, column.column));
    for (const ListCopies &list : kLists)
        state.insert(QString::fromUtf8(list.table), Column(QString::fromUtf8(list.table), QString::fromUtf8(list.column)));
    return state;
}

qint64 Insert(const QString &table, const QString &text)
{
    // Inserts straight into the list table, bypassing SingleColumnList's checks, and returns the
    // new row's id.
    SqlQuery insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, QString::fromUtf8(Copies(table).column)),
                    {text});
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

void AddMemberColumn()
{
    // One data row per list, named after its table.
    QTest::addColumn<QString>("table");
    for (const ListCopies &list : kLists)
        QTest::newRow(list.table) << QString::fromUtf8(list.table);
}

} // namespace

class TestSingleColumnList : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // Drops any trigger named list_refuses before the reset, so neither the reset nor the next
        // test runs with it.
        Execute(QStringLiteral("DROP TRIGGER IF EXISTS list_refuses"));
        LUMORA_RESET_TEST_DATABASE(m_database);
    }
    void cleanupTestCase()
    {
        // Skipped when no connection is open.
        if (Db::isOpen())
            Execute(QStringLiteral("DROP TRIGGER IF EXISTS list_refuses"));
        m_database.drop();
    }

    void renameRewritesTheMembersColumnsOnly_data() { AddMemberColumn(); }
    void renameRewritesTheMembersColumnsOnly()
    {
        QFETCH(QString, table);
        // Member returns an empty member on a miss; this check stops the test from running against
        // one.
        QCOMPARE(Member(table).table, table);
        const SingleColumnList list(Member(table));
        FillCopies(kOld);
        const qint64 id = Insert(table, kOld);
        Insert(table, QStringLiteral("其他"));
        // The expected state is the snapshot before the rename, with only this list's rewritten
        // copies turned to kNew and its own row renamed. The second row, the other lists and every
        // kept copy stay unchanged. The blanks in ' 新值 ' are trimmed away.
        QMap<QString, QString> expected = Snapshot();
        for (const CopyColumn &target : Copies(table).rewritten)
            expected[target.table + u'.' + target.column] = kNew;
        expected[table] = kNew + QStringLiteral("|其他");

        QVERIFY(list.rename(id, kOld, QStringLiteral(" 新值 ")));
        QCOMPARE(Snapshot(), expected);
    }

    // The row update runs last: its failure takes back every copy already rewritten.
    void aFailingRowUpdateLeavesEveryTable_data() { AddMemberColumn(); }
    void aFailingRowUpdateLeavesEveryTable()
    {
        QFETCH(QString, table);
        const SingleColumnList list(Member(table));
        FillCopies(kOld);
        const qint64 id = Insert(table, kOld);
        // Refuses every update of the list table, so the rename fails at its row update after the
        // copies have been rewritten; the snapshot is taken with the trigger already in place.
        test::FailingTrigger refuse(table, test::RefusedWrite::Update, {}, QStringLiteral("refused"));
        const QMap<QString, QString> before = Snapshot();
        QVERIFY_THROWS_EXCEPTION(DbError, list.rename(id, kOld, kNew));
        // An unchanged snapshot shows that the copies written before the failure were rolled back
        // with it.
        QCOMPARE(Snapshot(), before);
    }

    void unchangedTextRunsNoStatement()
    {
        const SingleColumnList list(Member(QStringLiteral("cfdd_set")));
        const qint64 id = Insert(QStringLiteral("cfdd_set"), QStringLiteral("Room A"));
        // A cascade would rewrite this copy, equal to the value by the database's comparison.
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, cfdd) VALUES ('1', 'room a')"));
        // With the trigger in place, any update would throw. The false return and the untouched
        // copy therefore show that nothing was written, because the trimmed new text equals the
        // old.
        test::FailingTrigger refuse(QStringLiteral("cfdd_set"), test::RefusedWrite::Update, {}, QStringLiteral("refused"));
        QCOMPARE(list.rename(id, QStringLiteral("Room A"), QStringLiteral("  Room A ")), false);
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("cfdd")), QStringLiteral("room a"));
    }

    void letterCaseAloneIsARename()
    {
        const SingleColumnList list(Member(QStringLiteral("jldw_set")));
        const qint64 id = Insert(QStringLiteral("jldw_set"), QStringLiteral("pcs"));
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, jldw) VALUES ('1', 'pcs')"));
        // Only the letter case differs, yet the rename goes through and rewrites the copy. Since
        // the duplicate test ignores case, this works only because it leaves the renamed row
        // itself out.
        QVERIFY(list.rename(id, QStringLiteral("pcs"), QStringLiteral("PCS")));
        QCOMPARE(Column(QStringLiteral("jldw_set"), QStringLiteral("jldw")), QStringLiteral("PCS"));
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("jldw")), QStringLiteral("PCS"));
    }

    void duplicates_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("onAdd");
        QTest::addColumn<QString>("onEdit");
        // Add and rename report different messages, and the messages differ per list. ROOM clashes
        // with the stored room and ' 仓库 ' with 仓库, so the comparison ignores letter case and
        // surrounding blanks.
        QTest::newRow("same text") << "cfdd_set" << "仓库" << "该存放地点名称重复！请检查。" << "该存放地点名称重复！请检查。";
        QTest::newRow("other letter case") << "cfdd_set" << "ROOM" << "该存放地点名称重复！请检查。"
                                           << "该存放地点名称重复！请检查。";
        QTest::newRow("blanks around") << "syqk_set" << " 仓库 " << "所填写的这个使用情况名称已经存在！"
                                       << "该使用情况名称重复，请检查！";
        QTest::newRow("unit of measure") << "jldw_set" << "仓库" << "添加的计量单位名称重复！" << "所修改的计量单位名称重复！";
        QTest::newRow("custom list 1") << "zdy1" << "仓库" << "自定义列表一字段名称重复，请检查！"
                                       << "自定义一字段名称重复，请检查！";
        QTest::newRow("custom list 3") << "zdy3" << "仓库" << "自定义三字段名称重复，请检查！"
                                       << "自定义列表三字段名称重复，请检查！";
    }
    void duplicates()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(QString, onAdd);
        QFETCH(QString, onEdit);
        const SingleColumnList list(Member(table));
        // Two rows to clash with, and 其他 as the row a rename moves onto their text. The copies
        // hold 其他, so a cascade that slipped through would show.
        Insert(table, QStringLiteral("仓库"));
        Insert(table, QStringLiteral("room"));
        const qint64 other = Insert(table, QStringLiteral("其他"));
        FillCopies(QStringLiteral("其他"));
        const QMap<QString, QString> before = Snapshot();
        try {
            list.add(text);
            QFAIL("a duplicate was added");
        } catch (const CheckFailed &refused) {
            QCOMPARE(refused.message().text, onAdd);
            QCOMPARE(refused.message().icon, MessageIcon::Critical);
        }
        try {
            list.rename(other, QStringLiteral("其他"), text);
            QFAIL("a rename onto another row's text was saved");
        } catch (const CheckFailed &refused) {
            QCOMPARE(refused.message().text, onEdit);
        }
        // Neither refusal wrote anything.
        QCOMPARE(Snapshot(), before);
        // The same text may stand in another list.
        QVERIFY(SingleColumnList(Member(table == QLatin1String("zdy1") ? QStringLiteral("zdy2") : QStringLiteral("zdy1")))
                    .add(text) > 0);
    }

    void checksAndTrimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused with refusal
        QTest::addColumn<QString>("refusal");
        // Blanks, tabs, line ends and ideographic spaces are trimmed from both ends, while inner
        // blanks are kept. Backslash, percent and underscore are stored as typed. A quote is
        // refused even when the rest of the text is blank.
        QTest::newRow("blanks around") << "  仓库  " << "仓库" << "";
        QTest::newRow("tabs and line ends") << "\t仓库\r\n" << "仓库" << "";
        QTest::newRow("ideographic spaces") << "\u3000仓库\u3000" << "仓库" << "";
        QTest::newRow("inner blank kept") << " 一号 仓库 " << "一号 仓库" << "";
        QTest::newRow("backslash kept") << "C:\\库房\\" << "C:\\库房\\" << "";
        QTest::newRow("percent and underscore") << "50%_库" << "50%_库" << "";
        QTest::newRow("empty") << "" << "" << "请填写存放地点名称！";
        QTest::newRow("blanks only") << " \t\u3000 " << "" << "请填写存放地点名称！";
        QTest::newRow("quote") << "一号'库" << "" << "存放地点名称中不能出现引号！";
        QTest::newRow("quote behind blanks") << "'  " << "" << "存放地点名称中不能出现引号！";
    }
    void checksAndTrimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        const SingleColumnList list(Member(QStringLiteral("cfdd_set")));
        if (!refusal.isEmpty()) {
            // check returns the refusal message, or nothing when the text is accepted. add throws
            // CheckFailed on the same text and stores nothing.
            QCOMPARE(list.check(text)->text, refusal);
            QVERIFY_THROWS_EXCEPTION(CheckFailed, list.add(text));
            QCOMPARE(list.values(), QStringList());
            return;
        }
        QVERIFY(!list.check(text));
        const qint64 id = list.add(text);
        QCOMPARE(list.values(), QStringList{stored});
        // The stored text renames its copies, whatever characters it holds.
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, cfdd) VALUES ('1', ?)"), {stored});
        QVERIFY(list.rename(id, stored, QStringLiteral("新库")));
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("cfdd")), QStringLiteral("新库"));
        QVERIFY(list.rename(id, QStringLiteral("新库"), text));
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("cfdd")), stored);
    }

    void aRowGoneMeanwhileIsAFailure()
    {
        const SingleColumnList list(Member(QStringLiteral("zjfs_set")));
        const qint64 id = list.add(QStringLiteral("购入"));
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zjfs) VALUES ('1', '购入')"));
        // Once the row is gone, renaming to new or identical text and removing again all throw
        // DbError: a missing row is a failure, not a no-op.
        list.remove(id);
        QVERIFY_THROWS_EXCEPTION(DbError, list.rename(id, QStringLiteral("购入"), QStringLiteral("调入")));
        QVERIFY_THROWS_EXCEPTION(DbError, list.rename(id, QStringLiteral("购入"), QStringLiteral("购入")));
        QVERIFY_THROWS_EXCEPTION(DbError, list.remove(id));
        // Deleting a value leaves the records holding it.
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("zjfs")), QStringLiteral("购入"));
    }

    // Another workstation renamed the row after the list was read: the copies follow what the row
    // holds now, not the text the operator saw.
    void theCascadeStartsFromTheStoredText()
    {
        const SingleColumnList list(Member(QStringLiteral("syqk_set")));
        const qint64 id = list.add(QStringLiteral("在用"));
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, syqk) VALUES ('1', '使用中')"));
        // Another workstation's edit, made behind the list's back: the row and the copy now hold
        // 使用中, not the 在用 that is passed as the old text.
        Execute(QStringLiteral("UPDATE syqk_set SET syqk = '使用中' WHERE id = ?"), {QVariant(id)});
        QVERIFY(list.rename(id, QStringLiteral("在用"), QStringLiteral("正常使用")));
        QCOMPARE(Column(QStringLiteral("zcinfo"), QStringLiteral("syqk")), QStringLiteral("正常使用"));
    }

    void valuesInEntryOrder()
    {
        const SingleColumnList list(Member(QStringLiteral("zdy2")));
        for (const char *text : {"乙", "甲", "丙"})
            list.add(QString::fromUtf8(text));
        // Values come back in entry order, not sorted.
        QCOMPARE(list.values(), (QStringList{"乙", "甲", "丙"}));
    }

    // The drop-down values of every list table, in entry order; any other table is refused
    // before a statement is built from its name.
    void dictionaryValuesOfEachListTable_data() { AddMemberColumn(); }
    void dictionaryValuesOfEachListTable()
    {
        QFETCH(QString, table);
        // The table is emptied first so that only the two rows inserted here are read.
        Execute(QStringLiteral("DELETE FROM %1").arg(table));
        for (const char *text : {"乙", "甲"})
            Insert(table, QString::fromUtf8(text));
        QCOMPARE(DictionaryValues(table), (QStringList{"乙", "甲"}));
    }

    void dictionaryValuesRefuseOtherTables()
    {
        // bgry is not a list table, zdy5 and zdy0 fall outside 1 to 4, and the empty name is
        // refused as well.
        for (const char *table : {"bgry", "zdy5", "zdy0", ""})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DictionaryValues(QString::fromUtf8(table)));
    }

    // Two workstations adding one value (or one renaming onto what the other adds) at the same
    // moment: the list's lock makes one of them wait and then refuse; the value is stored once.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<bool>("secondRenames");
        QTest::newRow("both add") << false;
        QTest::newRow("one renames onto the other's add") << true;
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(bool, secondRenames);
        const SingleColumnListMember member = Member(QStringLiteral("cfdd_set"));
        // Wraps one workstation's work so its outcome becomes a string. It is "stored" when the
        // work ran through, the refusal text of a CheckFailed, or the message of any other
        // exception. Each call uses the connection that RunAsWorkstations passes in.
        const auto outcome = [&member](const std::function<void(const SingleColumnList &, QSqlDatabase)> &work) {
            return [&member, work](QSqlDatabase db) {
                try {
                    work(SingleColumnList(member), db);
                    return QStringLiteral("stored");
                } catch (const CheckFailed &refused) {
                    return refused.message().text;
                } catch (const std::exception &failure) {
                    return QString::fromUtf8(failure.what());
                }
            };
        };
        // Five rounds, each with a fresh list, since which workstation wins can change from run to
        // run.
        for (int round = 0; round < 5; ++round) {
            Execute(QStringLiteral("DELETE FROM cfdd_set"));
            const qint64 other = SingleColumnList(member).add(QStringLiteral("其他"));
            QStringList outcomes = test::RunAsWorkstations(
                m_database.name(),
                {outcome([](const SingleColumnList &list, QSqlDatabase db) { list.add(QStringLiteral("库房"), db); }),
                 outcome([&](const SingleColumnList &list, QSqlDatabase db) {
                     if (secondRenames)
                         list.rename(other, QStringLiteral("其他"), QStringLiteral("库房"), db);
                     else
                         list.add(QStringLiteral("库房"), db);
                 })});
            outcomes.sort();
            // A rename that loses is refused with duplicateOnEdit, but if it wins, the add is
            // refused with duplicateOnAdd, so either message passes. Only one row may hold 库房.
            const QString refusal = secondRenames ? member.duplicateOnEdit.text : member.duplicateOnAdd.text;
            QVERIFY2(outcomes.contains(QStringLiteral("stored")), qPrintable(outcomes.join(u'|')));
            QVERIFY2(outcomes.contains(refusal) || outcomes.contains(member.duplicateOnAdd.text),
                     qPrintable(outcomes.join(u'|')));
            QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM cfdd_set WHERE cfdd = '库房'")).toInt(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleColumnList)
#include "tst_singlecolumnlist.moc"
