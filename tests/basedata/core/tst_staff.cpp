// Staff rows: the number proposal, the checks and saves of the custodian dialog, the name
// carried into every person column, and the delete of chosen rows.
#include "db.h"
#include "failingtrigger.h"
#include "recorddeletion.h"
#include "serialid.h"
#include "staff.h"
#include "staffsearch.h"
#include "refusaltext.h"
#include "testdatabase.h"

#include <QHash>
#include <QTest>

using namespace lumora;

// Registering the criteria type lets search_data use StaffSearchCriteria as a QTest column and
// lets search read it back with QFETCH.
Q_DECLARE_METATYPE(lumora::StaffSearchCriteria)

namespace {

// Every column that stores a staff member's name, written out here so that a column missing from
// the rename shows as a name left behind.
const QList<QPair<QString, QString>> kPersonColumns = {
    {"ckd", "lyr"},  {"ckd", "jsr"},   {"gysyfkinfo", "jsr"}, {"gysytkinfo", "jsr"}, {"pdd", "pdr"},
    {"rkd", "jsr"},  {"zc_db", "ybgry"}, {"zc_db", "xbgry"}, {"zc_pd_info", "pdr"}, {"zcinfo", "bgry"},
};

// Sets only the number and the name and leaves every other field at its default, so each test sets
// the fields it exercises on the returned copy.
StaffRecord Person(const QString &number, const QString &name)
{
    StaffRecord r;
    r.ygbh = number;
    r.ygxm = name;
    return r;
}

} // namespace

class TestStaff : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // QtTest calls init before every test function and every data row, so the rows one case
    // inserts never reach the next case.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void serialIdProposal_data()
    {
        QTest::addColumn<QString>("last"); // "<none>": empty table
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("proposal"); // "<none>": nothing proposed
        // Worked example: 99 plus one is 100, which has three digits and gets one zero of padding
        // to reach the width of 4, giving "0100".
        QTest::newRow("0099 width 4") << "0099" << 4 << "0100";
        // The width is a minimum, not a limit: 9999 plus one gives 10000, and all five digits are
        // kept rather than cut to four.
        QTest::newRow("9999 outgrows") << "9999" << 4 << "10000";
        QTest::newRow("letters") << "A12" << 4 << "<none>";
        // With no last code the proposal starts at 1 and is padded to the width, so width 6 gives
        // five zeros and then a 1.
        QTest::newRow("empty table width 6") << "<none>" << 6 << "000001";
        QTest::newRow("empty table width 1") << "<none>" << 1 << "1";
        QTest::newRow("empty table width 10") << "<none>" << 10 << "0000000001";
        // Width 10 is the largest accepted; 11 proposes nothing, and so does a width of 0 in the
        // next row.
        QTest::newRow("empty table width 11") << "<none>" << 11 << "<none>";
        QTest::newRow("empty table width 0") << "<none>" << 0 << "<none>";
        // The width limit also holds when there is a last code: "1" at width 11 proposes nothing,
        // while at width 10 it gives nine zeros and then a 2.
        QTest::newRow("ten zeros needed") << "1" << 11 << "<none>";
        QTest::newRow("nine zeros") << "1" << 10 << "0000000002";
        // The last code must fit a signed 32-bit integer, but the proposal may go past that range:
        // 2147483647 is read and yields 2147483648, while 2147483648 itself is not read.
        QTest::newRow("largest 32-bit") << "2147483647" << 4 << "2147483648";
        QTest::newRow("beyond 32 bits") << "2147483648" << 4 << "<none>";
        // The padding goes in front of the sign: -5 plus one is -4, which is two characters, and
        // one zero brings it to the width of 3 as "0-4".
        QTest::newRow("negative") << "-5" << 3 << "0-4";
        // Item codes: the examples of the item dialog.
        QTest::newRow("item: empty table width 5") << "<none>" << 5 << "00001";
        QTest::newRow("item: 00012 width 5") << "00012" << 5 << "00013";
        QTest::newRow("item: 99999 width 5") << "99999" << 5 << "100000";
        // The proposal follows the given last code, not the largest stored one, so 00003 yields
        // 00004 even when 00010 exists.
        QTest::newRow("item: 00003 after 00010") << "00003" << 5 << "00004";
        QTest::newRow("width 1") << "5" << 1 << "6";
        QTest::newRow("width 1 outgrown") << "9" << 1 << "10";
        QTest::newRow("width 10") << "12" << 10 << "0000000013";
        // Read strictly: only a sign and ASCII digits make a number.
        QTest::newRow("blank before") << " 12" << 4 << "<none>";
        QTest::newRow("blank after") << "12 " << 4 << "<none>";
        QTest::newRow("empty code") << "" << 4 << "<none>";
        QTest::newRow("full-width digits") << "１２" << 4 << "<none>";
        QTest::newRow("sign alone") << "+" << 4 << "<none>";
        // A leading plus is read as a sign and does not appear in the result: +12 gives 13, padded
        // to "0013".
        QTest::newRow("plus sign") << "+12" << 4 << "0013";
        // The smallest signed 32-bit value can still be read; one below it cannot.
        QTest::newRow("smallest 32-bit") << "-2147483648" << 1 << "-2147483647";
        QTest::newRow("below 32 bits") << "-2147483649" << 1 << "<none>";
    }
    void serialIdProposal()
    {
        QFETCH(QString, last);
        QFETCH(int, length);
        QFETCH(QString, proposal);
        const std::optional<QString> lastCode = last == "<none>" ? std::nullopt : std::optional<QString>(last);
        QCOMPARE(SerialID_Add(lastCode, length).value_or("<none>"), proposal);
    }

    // Shows that the proposal comes from the surviving row inserted last, not from the largest
    // number in the table.
    void proposalFollowsTheRowInsertedLast()
    {
        QCOMPARE(LastInsertedCode("bgry", "ygbh"), std::nullopt);
        Staff::add(Person("0007", "a"));
        Staff::add(Person("0005", "b"));
        Staff::add(Person("0006", "c"));
        // After this delete the last surviving insert is 0005, so the proposal is 0006 rather than
        // 0008, which the largest number 0007 would give.
        Execute("DELETE FROM bgry WHERE ygbh = '0006'");
        QCOMPARE(SerialID_Add(LastInsertedCode("bgry", "ygbh"), 4), std::optional<QString>("0006"));
        // A deleted number can be used again, but adding that same number a second time is refused
        // with the duplicate message.
        Staff::add(Person("0006", "d"));
        QCOMPARE(test::RefusalText([] { Staff::add(Person("0006", "e")); }), QString("该编号已存在！请重新输入。"));
    }

    // Each row gives the dialog's input, the expected refusal text and the field that should get
    // focus; an empty message together with StaffField::None means no refusal.
    void checks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // A number made only of a blank counts as empty, so values are trimmed before the
        // emptiness check.
        QTest::newRow("no number") << " " << "n" << "编号不能为空！" << int(StaffField::Number);
        // A quote is refused in the number, but the last row shows it is accepted in the name.
        QTest::newRow("quote in number") << "1'" << "n" << "编号中不能出现引号！" << int(StaffField::Number);
        QTest::newRow("no name") << "1" << " " << "姓名不能为空！" << int(StaffField::Name);
        QTest::newRow("quote in name is fine") << "1" << "O'Neil" << "" << int(StaffField::None);
    }
    void checks()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const std::optional<StaffRefusal> refusal = Staff::Check(Person(number, name));
        // When nothing is refused, both comparisons fall back to an empty message and None, which
        // is what the accepted row expects.
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        QCOMPARE(refusal ? int(refusal->focus) : int(StaffField::None), focus);
    }

    void addStoresTrimmedValuesAndDates()
    {
        // Both the number and the name carry blanks on each side, and the stored values must have
        // lost them.
        StaffRecord r = Person(" 01 ", " 张三 ");
        r.bmmc = "A/B";
        r.lysj = QDate(2020, 3, 1);
        r.lzsj = QDate(2021, 1, 1); // not departed: not stored
        const qint64 id = Staff::add(r);
        const StaffRecord stored = *Staff::load(id);
        QCOMPARE(stored.ygbh, QString("01"));
        QCOMPARE(stored.ygxm, QString("张三"));
        QCOMPARE(stored.lysj, std::optional<QDate>(QDate(2020, 3, 1)));
        QCOMPARE(stored.lzsj, std::nullopt);
    }

    // Each row edits a stored, departed person whose employment date the edit always empties, then
    // reads both dates back from the table; the message is the expected refusal, empty when the
    // edit goes through.
    void editNumberAndDates_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("departed");
        QTest::addColumn<bool>("giveLeaving");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lysj");
        QTest::addColumn<QString>("lzsj");
        QTest::newRow("number of another row") << "2" << true << false << "该编号已存在！请重新输入。" << "2019-01-01"
                                               << "2020-01-01";
        // An emptied leaving date on a departed person keeps the stored date instead of clearing
        // it.
        QTest::newRow("number kept, date emptied keeps it") << "1" << true << false << "" << "2019-01-01"
                                                            << "2020-01-01";
        QTest::newRow("new leaving date") << "1" << true << true << "" << "2019-01-01" << "2022-02-02";
        QTest::newRow("not departed keeps the stored date") << "1" << false << false << "" << "2019-01-01"
                                                            << "2020-01-01";
    }
    void editNumberAndDates()
    {
        QFETCH(QString, number);
        QFETCH(bool, departed);
        QFETCH(bool, giveLeaving);
        QFETCH(QString, message);
        QFETCH(QString, lysj);
        QFETCH(QString, lzsj);
        // Row 1 is departed and has both dates set; row 2 exists only to own the number "2" that
        // the first data row tries to take.
        Execute("INSERT INTO bgry (ygbh, ygxm, sflz, lysj, lzsj) VALUES ('1', 'a', 1, '2019-01-01', '2020-01-01'), "
                "('2', 'b', 0, '', '')");
        const StaffRecord old = *Staff::load(QueryValue("SELECT id FROM bgry WHERE ygbh = '1'").toLongLong());
        StaffRecord edited = old;
        edited.ygbh = number;
        edited.sflz = departed;
        // Every row empties the employment date and still expects 2019-01-01 back, so an empty
        // date in the edit never clears the stored one in these cases.
        edited.lysj.reset();
        edited.lzsj = giveLeaving ? std::optional<QDate>(QDate(2022, 2, 2)) : std::nullopt;
        QCOMPARE(test::RefusalText([&] { Staff::edit(old, edited); }), message);
        // The dates are read from the table by id, so they are checked whether or not the edit was
        // refused.
        QCOMPARE(QueryValue("SELECT lysj FROM bgry WHERE id = ?", {QVariant(old.id)}).toString(), lysj);
        QCOMPARE(QueryValue("SELECT lzsj FROM bgry WHERE id = ?", {QVariant(old.id)}).toString(), lzsj);
    }

    // Another workstation deleted the row after the dialog read it: the edit says so and
    // carries no name anywhere.
    void editOfARowAnotherWorkstationDeleted()
    {
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('1', 'a')");
        // An asset held under the old name; it must keep that name because the edit fails.
        Execute("INSERT INTO zcinfo (zcbh, bgry) VALUES ('Z', 'a')");
        const StaffRecord old = *Staff::load(QueryValue("SELECT id FROM bgry").toLongLong());
        // The row is loaded first and deleted afterwards, so the edit starts from a record whose
        // row no longer exists.
        Execute("DELETE FROM bgry");
        StaffRecord edited = old;
        edited.ygxm = "b";
        // RunInTransaction reports the refusal as a status carrying its message, so the caption
        // can be checked as well as the text.
        const TransactionResult result = RunInTransaction([&] { Staff::edit(old, edited); });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString("准备修改的这条保管人员记录不存在，可能已经被其它客户端删除！"));
        QCOMPARE(result.message.caption, QString("提醒"));
        QCOMPARE(QueryValue("SELECT bgry FROM zcinfo").toString(), QString("a"));
        // The failed edit did not insert the deleted row again.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry").toInt(), 0);
    }

    // Puts one value holding the old name and one holding another name into each person column,
    // renames the person, and expects exactly one renamed value per column with the other value
    // untouched.
    void renameCoversTheTenPersonColumns()
    {
        // Both the old name and the new one contain a quote, so each column's rename has to match
        // and write quoted text.
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('1', 'O''Neil')");
        // Document tables keep their numbers unique.
        const QHash<QString, QString> numbers{{"zcinfo", "zcbh"}, {"pdd", "pddh"}, {"rkd", "rkdh"}, {"ckd", "ckdh"}};
        // One counter shared by all tables keeps document numbers unique even though ckd appears
        // twice in kPersonColumns: its lyr rows get K0 and K1, and its jsr rows get K2 and K3.
        int next = 0;
        for (const auto &[table, column] : kPersonColumns) {
            // A table with no entry in numbers gets an empty string here and is filled through its
            // person column alone.
            const QString number = numbers.value(table);
            if (number.isEmpty()) {
                Execute(QString("INSERT INTO %1 (%2) VALUES ('O''Neil'), ('other')").arg(table, column));
            } else {
                Execute(QString("INSERT INTO %1 (%2, %3) VALUES (?, 'O''Neil'), (?, 'other')").arg(table, number, column),
                        {QString("K%1").arg(next), QString("K%1").arg(next + 1)});
                next += 2;
            }
        }
        const StaffRecord old = *Staff::load(QueryValue("SELECT id FROM bgry").toLongLong());
        StaffRecord edited = old;
        edited.ygxm = "D'Arcy";
        // An empty refusal text means the edit went through.
        QCOMPARE(test::RefusalText([&] { Staff::edit(old, edited); }), QString());
        for (const auto &[table, column] : kPersonColumns) {
            // QVERIFY2 prints the table and column on failure, so a column the rename missed is
            // reported by name.
            QVERIFY2(QueryValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'D''Arcy'").arg(table, column)).toInt() == 1,
                     qPrintable(table + '.' + column));
            // Rows holding another name keep it, so the rename changes only values equal to the
            // old name.
            QCOMPARE(QueryValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'other'").arg(table, column)).toInt(), 1);
        }
    }

    void departmentChangeTouchesOnlyTheRow()
    {
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', 'a', 'X')");
        Execute("INSERT INTO zcinfo (zcbh, bgry, sybm) VALUES ('Z', 'a', 'X')");
        const StaffRecord old = *Staff::load(QueryValue("SELECT id FROM bgry").toLongLong());
        StaffRecord edited = old;
        edited.bmmc = "Y";
        QVERIFY(RunInTransaction([&] { Staff::edit(old, edited); }).ok());
        QCOMPARE(QueryValue("SELECT bmmc FROM bgry").toString(), QString("Y"));
        QCOMPARE(QueryValue("SELECT sybm FROM zcinfo").toString(), QString("X"));
    }

    void renameFailingTheLastStatementChangesNothing()
    {
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('1', 'a')");
        Execute("INSERT INTO zcinfo (zcbh, bgry) VALUES ('Z', 'a')");
        Execute("INSERT INTO ckd (lyr, jsr) VALUES ('a', 'a')");
        // The trigger refuses any update of bgry with the text "refused", so the edit fails when
        // it updates the staff row itself.
        test::FailingTrigger refuse("bgry", test::RefusedWrite::Update, {}, "refused");
        const StaffRecord old = *Staff::load(QueryValue("SELECT id FROM bgry").toLongLong());
        StaffRecord edited = old;
        edited.ygxm = "b";
        const QString refusal = test::RefusalText([&] { Staff::edit(old, edited); });
        // The trigger is removed before the checks, because a failing check returns early.
        refuse.remove();
        QVERIFY(refusal.contains("refused"));
        // The asset and both ckd person columns still hold 'a', so whatever the edit wrote to them
        // before the refused update was undone along with it.
        QCOMPARE(QueryValue("SELECT bgry FROM zcinfo").toString(), QString("a"));
        QCOMPARE(QueryValue("SELECT CONCAT(lyr, jsr) FROM ckd").toString(), QString("aa"));
        QCOMPARE(QueryValue("SELECT ygxm FROM bgry").toString(), QString("a"));
    }

    // Each row picks three of the four staff rows for deletion; oneGone removes one of them after
    // it was picked, and workRefuses makes the work done under the locks throw.
    void deleteOfChosenRows_data()
    {
        QTest::addColumn<bool>("oneGone");
        QTest::addColumn<bool>("workRefuses");
        QTest::newRow("all present") << false << false;
        QTest::newRow("one gone meanwhile") << true << false;
        QTest::newRow("locked-rows work refuses") << false << true;
    }
    void deleteOfChosenRows()
    {
        QFETCH(bool, oneGone);
        QFETCH(bool, workRefuses);
        // Two rows share an imported number: only the chosen one goes.
        Execute("INSERT INTO bgry (ygbh, ygxm) VALUES ('', 'a'), ('', 'b'), ('3', 'c'), ('4', 'd')");
        QList<RecordToDelete> rows;
        // The query leaves out 'b', so of the two rows with an empty number only 'a' is picked,
        // and the delete has to go by id.
        SqlQuery query("SELECT id, ygbh FROM bgry WHERE ygxm <> 'b' ORDER BY id");
        query.exec();
        while (query.next())
            rows.append({query.value(0).toLongLong(), query.text(1)});
        // The row numbered 3 disappears between the pick and the delete, as if another workstation
        // had removed it.
        if (oneGone)
            Execute("DELETE FROM bgry WHERE ygbh = '3'");
        QStringList seenByWork;
        // The work sees every chosen row still there, and its refusal undoes its own writes too.
        const LockedRowsWork work = [&](const QList<RecordToDelete> &locked) {
            // Records the name of each locked row by its id, then renames the row that was not
            // picked, so what happens to 'b' shows whether the work's writes were kept.
            for (const RecordToDelete &row : locked)
                seenByWork << QueryValue("SELECT ygxm FROM bgry WHERE id = ?", {QVariant(row.id)}).toString();
            Execute("UPDATE bgry SET ygxm = 'changed' WHERE ygxm = 'b'");
            if (workRefuses)
                throw CheckFailed(MessageText{"提示", "refused"});
        };
        const QString refusal = test::RefusalText([&] {
            // missingOfSeveral builds the refusal for a picked row that is gone; the oneGone
            // branch expects it to name number 3.
            DeleteRecordsById("bgry", rows, [](const RecordToDelete &r) { return Staff::missingOfSeveral(r); },
                              Db::database(), work);
        });
        // After a refused work all four rows are back with their old names, 'b' included, so both
        // the deletes and the work's update were undone.
        if (workRefuses) {
            QCOMPARE(refusal, QString("refused"));
            QCOMPARE(seenByWork, QStringList({"a", "c", "d"}));
            QCOMPARE(QueryValue("SELECT GROUP_CONCAT(ygxm ORDER BY id) FROM bgry").toString(), QString("a,b,c,d"));
        } else if (oneGone) {
            // With a row gone the work never runs and nothing is deleted: three rows remain, the
            // four inserted minus the one removed beforehand.
            QVERIFY(seenByWork.isEmpty());
            QCOMPARE(refusal, QString("所选择员工编号为：3 的保管人员不存在，可能已被其它客户端删除！"));
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM bgry").toInt(), 3);
        } else {
            QCOMPARE(refusal, QString());
            QCOMPARE(seenByWork, QStringList({"a", "c", "d"}));
            // After a run with no refusal only the row that was not picked remains, carrying the
            // name the work gave it.
            QCOMPARE(QueryValue("SELECT GROUP_CONCAT(ygxm) FROM bgry").toString(), QString("changed"));
        }
    }

    // One criteria object is built up step by step and cleared with c = {} before each new group,
    // so a row carries over the settings of the rows just above it.
    void search_data()
    {
        QTest::addColumn<StaffSearchCriteria>("criteria");
        QTest::addColumn<QString>("names");
        StaffSearchCriteria c;
        QTest::newRow("nothing: everyone") << c << "张三,张三丰,李四,王五";
        c.ygxm = "张三";
        // Fuzzy matching finds the text inside a longer value, so 张三 also matches 张三丰.
        QTest::newRow("fuzzy name") << c << "张三,张三丰";
        c.exact = true;
        QTest::newRow("exact name") << c << "张三";
        c = {};
        c.bmmc = "A/B";
        // A fuzzy department matches A/B, A/B/C and A/BC, because the text may appear anywhere in
        // the value and need not be a path prefix.
        QTest::newRow("fuzzy department: the text anywhere") << c << "张三,张三丰,李四";
        c.exact = true;
        QTest::newRow("exact department") << c << "张三";
        c = {};
        c.xb = "女";
        // The sex is matched exactly even though exact is off.
        QTest::newRow("sex exact in fuzzy mode") << c << "李四";
        c = {};
        c.departed = StaffSearchCriteria::Departed::Yes;
        QTest::newRow("departed") << c << "王五";
        c.departed = StaffSearchCriteria::Departed::No;
        QTest::newRow("not departed") << c << "张三,张三丰,李四";
        c = {};
        c.lysj = qMakePair(QDate(2020, 3, 1), QDate(2020, 3, 31));
        // Both ends of the range are inclusive: people hired on 2020-03-01 and on 2020-03-31 both
        // match.
        QTest::newRow("employment range, both ends") << c << "张三,李四";
        c.lysj = qMakePair(QDate(2020, 3, 31), QDate(2020, 3, 1));
        // A range whose start lies after its end matches nothing, because the ends are not
        // swapped.
        QTest::newRow("reversed range") << c << "";
        c = {};
        c.lzsj = qMakePair(QDate(2021, 1, 1), QDate(2021, 12, 31));
        QTest::newRow("leaving range") << c << "王五";
        c = {};
        c.bz = "it's";
        QTest::newRow("a quote") << c << "王五";
        c.bz = "%";
        // The percent sign is searched for as itself, and since no remark contains it, nothing
        // matches.
        QTest::newRow("a percent sign is itself") << c << "";
    }
    void search()
    {
        QFETCH(StaffSearchCriteria, criteria);
        QFETCH(QString, names);
        // 王五 is the only departed person, has no employment date, and is the only one with a
        // remark, which contains a quote.
        Execute("INSERT INTO bgry (ygbh, ygxm, xb, bmmc, lysj, sflz, lzsj, bz) VALUES "
                "('1', '张三', '男', 'A/B', '2020-03-01', 0, '', ''), "
                "('2', '张三丰', '男', 'A/B/C', '2019-01-01', 0, '', ''), "
                "('3', '李四', '女', 'A/BC', '2020-03-31', 0, '', ''), "
                "('4', '王五', '男', 'X', '', 1, '2021-06-01', 'it''s')");
        const SqlCondition condition = StaffSearchCondition(criteria);
        // GROUP_CONCAT folds the matches into one comma-separated row in id order, and an empty
        // condition adds no WHERE.
        SqlQuery query("SELECT GROUP_CONCAT(ygxm ORDER BY id) FROM bgry" +
                       (condition.isEmpty() ? QString() : " WHERE " + condition.sql));
        // Values are bound in order, one for each placeholder in condition.sql.
        for (const QVariant &value : condition.values)
            query.bind(value);
        query.exec();
        // The aggregate always returns one row; when nothing matches, its text is expected to be
        // empty, as the reversed-range row shows.
        QVERIFY(query.next());
        QCOMPARE(query.text(0), names);
    }
};

QTEST_GUILESS_MAIN(TestStaff)
#include "tst_staff.moc"
