// Lending against the database: the checks in their order, the quantity rules under the asset's
// row lock, one number per batch, what a refusal leaves behind, and two workstations at once.
#include "db.h"
#include "docnumbers.h"
#include "lendsave.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

using namespace lumora;

namespace {

// Lend date that lendInput stores. The batch check's "today" is derived from it: kDay plus two
// days, 2026-06-02.
const QDate kDay(2026, 5, 31);

// Adds a register row with a fixed model, the department 办公室 and the state 在用. The name is 名称 plus
// the number, so batch refusals quoting "ZC002", "名称ZC002" can be matched exactly. Returns the new
// row's id, which lend() takes as its asset argument.
qint64 insertAsset(const QString &zcbh, int zcsl, const QSqlDatabase &db = Db::database())
{
    // Placeholders bind in order: the number, the built name, then the asset's total quantity.
    SqlQuery insert(
        "INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, syqk, zcsl) VALUES (?, ?, 'T-1', '办公室', '在用', ?)",
        {zcbh, "名称" + zcbh, zcsl}, db);
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

// Writes an outstanding lend straight into zc_jc, dated the day before kDay and without a planned
// return date, to set up quantity already out. A second lend in the same test must pass its own
// jc_id, as modifyQuantities does.
void insertLend(const QString &zcbh, int jysl, const QString &jcId = "JC202605300001")
{
    Execute("INSERT INTO zc_jc (zcbh, jcrq, jybm, jysl, jc_id) VALUES (?, '2026-05-30', '财务部', ?, ?)",
            {zcbh, jysl, jcId});
}

// A complete input except for the quantity, which every test chooses. The lender and department
// carry blanks at both ends so a saved row can be checked for trimming. The planned return date
// stays a null QDate unless a test sets it.
LendInput lendInput(const QString &jysl)
{
    LendInput input;
    input.jcrq = kDay;
    input.jcr = " 张三 ";
    input.jybm = " 财务部 ";
    input.jysl = jysl;
    input.jyr = "李四";
    input.pzr = "王五";
    input.bz = "备注";
    return input;
}

// Reads the first column of the first row as an int. Used for row counts and SUM(jysl).
int count(const QString &sql)
{
    return QueryValue(sql).toInt();
}

// The outcome of one transaction: the refusal's text, or "saved".
QString outcome(const std::function<void()> &work)
{
    // Refusals surface as the transaction's message text, so every expectation compares against
    // the exact wording a user would see.
    const TransactionResult result = RunInTransaction(work);
    return result.ok() ? QStringLiteral("saved") : result.message.text;
}

} // namespace

// initTestCase creates the database once. init resets it before each test, so counts such as
// "zc_jc has 0 rows" start from empty, and cleanupTestCase drops it.
class TestLendSave : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Each row makes one check the first to fail. A department of " " counts as empty and is
    // reported even though the quantity is empty too. A return date equal to the lend date is
    // refused, while the next day or no date at all passes. focus names the field the refusal
    // points at.
    void singleChecksInOrder_data()
    {
        QTest::addColumn<QString>("jybm");
        QTest::addColumn<QString>("jysl");
        QTest::addColumn<QDate>("nhrq");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        QTest::newRow("department first") << " "
                                          << "" << kDay << "请填写借用部门！"
                                          << "Edtjybm";
        QTest::newRow("quantity empty") << "财务部"
                                        << " " << kDay << "请填写借用数量！"
                                        << "Edtjysl";
        QTest::newRow("quantity 0") << "财务部"
                                    << "0" << kDay << "借用数量不能为0！"
                                    << "Edtjysl";
        QTest::newRow("return on the lend date") << "财务部"
                                                 << "1" << kDay << "拟还日期不能小于和等于借出日期！"
                                                 << "DTnhrq";
        QTest::newRow("return the next day") << "财务部"
                                             << "1" << kDay.addDays(1) << ""
                                             << "";
        QTest::newRow("no return date") << "财务部"
                                        << "1" << QDate() << ""
                                        << "";
    }
    // A null optional maps to empty text and focus, so the passing rows expect two empty strings.
    void singleChecksInOrder()
    {
        QFETCH(QString, jybm);
        QFETCH(QString, jysl);
        QFETCH(QDate, nhrq);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        LendInput input = lendInput(jysl);
        input.jybm = jybm;
        input.nhrq = nhrq;
        const std::optional<EntryRefusal> refusal = CheckLend(input);
        QCOMPARE(refusal ? refusal->message.text : QString(), text);
        QCOMPARE(refusal ? refusal->focus : QString(), focus);
    }

    // The expected texts fix the batch order: the empty list is checked first, then department,
    // quantity, and the return date against today. The ticked count comes last, so "nothing
    // ticked" only appears once the return date is valid.
    void batchChecksInOrder_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("jybm");
        QTest::addColumn<QString>("jysl");
        QTest::addColumn<QDate>("nhrq");
        QTest::addColumn<QString>("text");

        // Passed as CheckBatchLend's fourth argument; return dates are compared against this
        // value.
        const QDate today = kDay.addDays(2);
        QTest::newRow("empty list first") << 0 << 0 << ""
                                          << "" << QDate() << "表格内没有要准备借出的资产！";
        QTest::newRow("department") << 2 << 0 << ""
                                    << "" << QDate() << "请填写借用部门！";
        QTest::newRow("quantity empty") << 2 << 0 << "财务部"
                                        << "" << QDate() << "请填写借用数量！";
        QTest::newRow("quantity 0") << 2 << 0 << "财务部"
                                    << "0" << QDate() << "借用数量不能为0！";
        QTest::newRow("return yesterday") << 2 << 0 << "财务部"
                                          << "1" << today.addDays(-1) << "拟还日期不能小于当前日期！";
        QTest::newRow("nothing ticked") << 2 << 0 << "财务部"
                                        << "1" << today << "表格内还没有选取准备借出的资产，请选取！";
        // Passes with a return date of today although the lend date is three days later. So the
        // batch check compares against today only, never against the lend date.
        QTest::newRow("return today, before the lend date too") << 2 << 1 << "财务部"
                                                                << "1" << today << "";
    }
    void batchChecksInOrder()
    {
        QFETCH(int, listed);
        QFETCH(int, ticked);
        QFETCH(QString, jybm);
        QFETCH(QString, jysl);
        QFETCH(QDate, nhrq);
        QFETCH(QString, text);
        LendInput input = lendInput(jysl);
        input.jybm = jybm;
        // The lend date is 2026-06-05, after every return date in the rows. Any comparison against
        // it would refuse the last row.
        input.jcrq = kDay.addDays(5); // after the planned return date: only today counts
        input.nhrq = nhrq;
        // listed is the number of rows in the table and ticked the number selected, both given as
        // plain counts.
        const std::optional<EntryRefusal> refusal = CheckBatchLend(input, listed, ticked, kDay.addDays(2));
        QCOMPARE(refusal ? refusal->message.text : QString(), text);
    }

    // Columns are the asset total, the quantity already out, and the requested quantity. With 3
    // out, 2 gives 3+2=5, not above 5, so it is saved. 3 gives 6 and the sum message. With nothing
    // out, 6 > 5 gets the shorter message. So does 99999999999, which does not fit in 32 bits.
    void quantityTable_data()
    {
        QTest::addColumn<int>("zcsl");
        QTest::addColumn<int>("outstanding");
        QTest::addColumn<QString>("jysl");
        QTest::addColumn<QString>("text");

        QTest::newRow("5/3/2 passes") << 5 << 3 << "2"
                                      << "saved";
        QTest::newRow("5/3/3 refused")
            << 5 << 3 << "3"
            << "本次借用数量：3，该资产未还数量：3，两者之和\n\n已超过资产总数量：5，不能借出！";
        QTest::newRow("5/0/5 passes") << 5 << 0 << "5"
                                      << "saved";
        QTest::newRow("5/0/6 refused") << 5 << 0 << "6"
                                       << "本次借用数量大于资产数量，不能借出！";
        QTest::newRow("past 32 bits refused") << 5 << 0 << "99999999999"
                                              << "本次借用数量大于资产数量，不能借出！";
    }
    void quantityTable()
    {
        QFETCH(int, zcsl);
        QFETCH(int, outstanding);
        QFETCH(QString, jysl);
        QFETCH(QString, text);
        const qint64 asset = insertAsset("ZC001", zcsl);
        if (outstanding > 0)
            insertLend("ZC001", outstanding);
        // A refusal must leave zc_jc as it was; a success adds exactly one row.
        const int before = count("SELECT COUNT(*) FROM zc_jc");
        LendSave::Saved saved;
        QCOMPARE(outcome([&] { saved = LendSave().lend(asset, lendInput(jysl), "JC202605310001"); }), text);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_jc"), before + (text == "saved" ? 1 : 0));
    }

    // No planned return date is set, so the stored nhrq is NULL (the IS NULL column reads 1). The
    // lender and department come back trimmed, and the proposed number is kept because nothing
    // holds it yet.
    void newLendStoresTrimmedValuesAndNoReturnDate()
    {
        const qint64 asset = insertAsset("ZC001", 5);
        LendSave::Saved saved;
        QCOMPARE(outcome([&] { saved = LendSave().lend(asset, lendInput("2"), "JC202605310001"); }),
                 QString("saved"));
        QCOMPARE(saved.jcId, QString("JC202605310001"));
        // value(0) yields 0 if no id came back, so the query finds no row and QVERIFY fails
        // instead of indexing past the end.
        SqlQuery row("SELECT zcbh, jcrq, jcr, jybm, jysl, nhrq IS NULL, jc_id FROM zc_jc WHERE id = ?",
                     {saved.ids.value(0)});
        row.exec();
        QVERIFY(row.next());
        QCOMPARE(row.text(0), QString("ZC001"));
        QCOMPARE(row.text(1), QString("2026-05-31"));
        QCOMPARE(row.text(2), QString("张三"));
        QCOMPARE(row.text(3), QString("财务部"));
        QCOMPARE(row.integer(4), 2);
        QCOMPARE(row.integer(5), 1);
        QCOMPARE(row.text(6), QString("JC202605310001"));
    }

    // The asset is deleted before lending, so lend() is refused with LentAssetGone's text and
    // writes no lend row.
    void assetGoneIsRefused()
    {
        const qint64 asset = insertAsset("ZC001", 5);
        Execute("DELETE FROM zcinfo WHERE id = ?", {asset});
        QCOMPARE(outcome([&] { LendSave().lend(asset, lendInput("1"), "JC202605310001"); }),
                 LentAssetGone().message.text);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_jc"), 0);
    }

    // Asset total 5; the lend being modified holds 2. In the first row the other lend of 4 already
    // makes 2+4=6, yet keeping 2 saves, because an unchanged quantity is not checked. With another
    // lend of 2, raising to 3 gives 5 and passes, while 4 gives 6, the sum named in the refusal.
    void modifyQuantities_data()
    {
        QTest::addColumn<int>("other"); // another outstanding lend of the asset (0: none)
        QTest::addColumn<QString>("jysl");
        QTest::addColumn<QString>("text");

        // Asset quantity 5, the modified lend holds 2.
        QTest::newRow("unchanged skips the check") << 4 << "2"
                                                   << "saved";
        QTest::newRow("only lend: up to the asset's quantity") << 0 << "5"
                                                               << "saved";
        QTest::newRow("only lend: past it") << 0 << "6"
                                            << "准备修改的借用数量大于资产数量，不能修改！";
        QTest::newRow("with another: sum equal") << 2 << "3"
                                                 << "saved";
        QTest::newRow("with another: sum past")
            << 2 << "4"
            << "准备修改的借用数量与未还数量之和：6，已超过资产总数量：5，不能修改！";
    }
    void modifyQuantities()
    {
        QFETCH(int, other);
        QFETCH(QString, jysl);
        QFETCH(QString, text);
        insertAsset("ZC001", 5);
        insertLend("ZC001", 2);
        // Taken before the other lend is inserted, so MAX(id) is the lend under modification.
        const qint64 lend = QueryValue("SELECT MAX(id) FROM zc_jc").toLongLong();
        if (other > 0)
            insertLend("ZC001", other, "JC202605300002");
        LendInput input = lendInput(jysl);
        QCOMPARE(outcome([&] { LendSave().modify(lend, input); }), text);
        SqlQuery row("SELECT jysl, nhrq, jc_id FROM zc_jc WHERE id = ?", {lend});
        row.exec();
        QVERIFY(row.next());
        // A refused modify leaves the held quantity at 2.
        QCOMPARE(row.text(0), text == "saved" ? jysl : QString("2"));
        if (text == "saved") {
            // A modify without a return date stores empty text; the number stays.
            QVERIFY(!row.value(1).isNull());
            QCOMPARE(row.text(1), QString());
            QCOMPARE(row.text(2), QString("JC202605300001"));
        }
    }

    // After the reset zc_jc is empty, so id 4711 names no lend and modify() fails with
    // ModifiedLendGone's text.
    void modifyOfAGoneLendFails()
    {
        insertAsset("ZC001", 5);
        QCOMPARE(outcome([&] { LendSave().modify(4711, lendInput("1")); }), ModifiedLendGone().message.text);
    }

    // ZC009 is not in the register; its row only occupies JC202605310001. The batch therefore
    // stores JC202605310002 for all three rows, each with quantity 2 and nhrq as empty text, not
    // NULL as a single lend stores it. Rows are inserted in the list's order, not sorted by asset
    // number.
    void batchOfThreeSharesOneNumber()
    {
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            insertAsset(zcbh, 5);
        Execute("INSERT INTO zc_jc (zcbh, jc_id) VALUES ('ZC009', 'JC202605310001')");
        const QList<LendItem> items = {
            {"ZC003", "名称ZC003"}, {"ZC001", "名称ZC001"}, {"ZC002", "名称ZC002"}};
        LendSave::Saved saved;
        // The proposal was made before another workstation took it: the next number is stored.
        QCOMPARE(outcome([&] { saved = LendSave().lendBatch(items, lendInput("2"), "JC202605310001"); }),
                 QString("saved"));
        QCOMPARE(saved.jcId, QString("JC202605310002"));
        QCOMPARE(saved.ids.size(), 3);
        QCOMPARE(
            count("SELECT COUNT(*) FROM zc_jc WHERE jc_id = 'JC202605310002' AND jysl = 2 AND nhrq = ''"), 3);
        SqlQuery order("SELECT zcbh FROM zc_jc WHERE jc_id = 'JC202605310002' ORDER BY id");
        order.exec();
        QStringList numbers;
        while (order.next())
            numbers << order.text(0);
        QCOMPARE(numbers, QStringList({"ZC003", "ZC001", "ZC002"}));
    }

    // ZC002 fails either way. With 4 out of 5, the sum is 2+4=6. Without outstanding lends its
    // total is 1, below the 2 requested. The message quotes the number and name from the LendItem.
    void batchWithOneOverLentWritesNothing_data()
    {
        QTest::addColumn<int>("outstanding");
        QTest::addColumn<QString>("text");
        QTest::newRow("with outstanding")
            << 4
            << "本次借用数量：2，该资产未还数量：4，两者之和已超过资产\n\n“ZC002”，“名称ZC002”的总资产数量：5"
               "，不能借出！\n\n请取消选择或移除该资产！";
        QTest::newRow("without")
            << 0 << "本次借用数量大于“ZC002”，“名称ZC002”的资产数量，不能借出！\n\n请取消选择或移除该资产！";
    }
    void batchWithOneOverLentWritesNothing()
    {
        QFETCH(int, outstanding);
        QFETCH(QString, text);
        insertAsset("ZC001", 5);
        insertAsset("ZC002", outstanding > 0 ? 5 : 1);
        insertAsset("ZC003", 5);
        if (outstanding > 0)
            insertLend("ZC002", outstanding);
        const QList<LendItem> items = {
            {"ZC001", "名称ZC001"}, {"ZC002", "名称ZC002"}, {"ZC003", "名称ZC003"}};
        // checkBatch returns the same text lendBatch refuses with. value_or gives an empty
        // refusal, so a batch that passes fails this comparison.
        QCOMPARE(LendSave().checkBatch(items, lendInput("2")).value_or(EntryRefusal{}).message.text, text);
        const int before = count("SELECT COUNT(*) FROM zc_jc");
        QCOMPARE(outcome([&] { LendSave().lendBatch(items, lendInput("2"), "JC202605310001"); }), text);
        // The whole batch is refused: neither ZC001 before the bad asset nor ZC003 after it gets a
        // row.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_jc"), before);
        // Without it the rest go through.
        QCOMPARE(outcome([&] {
                     // Only the first and third items; with ZC002 out of the list, both are lent.
                     LendSave().lendBatch({items[0], items[2]}, lendInput("2"), "JC202605310001");
                 }),
                 QString("saved"));
    }

    // ZC404 is not in the register. The batch is refused naming its number and name, and ZC001 is
    // not written either.
    void batchRefusesAnAssetGone()
    {
        insertAsset("ZC001", 5);
        const QList<LendItem> items = {{"ZC001", "名称ZC001"}, {"ZC404", "不在了"}};
        QCOMPARE(outcome([&] { LendSave().lendBatch(items, lendInput("1"), "JC202605310001"); }),
                 BatchAssetGone("ZC404", "不在了").message.text);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_jc"), 0);
    }

    // Each workstation asks for 3 of 5, which together make 6. The sleep keeps each transaction
    // open after its lend, so the two overlap. The expected outcome is one saved number and the
    // sum refusal, with 3 out and 3 asked.
    void twoWorkstationsLendingThreeOfFiveAtOnce()
    {
        insertAsset("ZC001", 5);
        auto lendThree = [](QSqlDatabase db) {
            // Looked up on the workstation's own connection; a missing asset becomes id 0.
            const qint64 asset = AssetRepository(db).idOf("ZC001").value_or(0);
            return test::CommitOrRefusal(db, [&] {
                LendSave save(db);
                const LendSave::Saved saved = save.lend(asset, lendInput("3"), "JC202605310001");
                QThread::msleep(300); // the other one arrives meanwhile
                return saved.jcId;
            });
        };
        // One result string per function. Finish order varies, hence the sort before comparing.
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {lendThree, lendThree});
        outcomes.sort();
        QCOMPARE(
            outcomes,
            QStringList({"JC202605310001",
                         "本次借用数量：3，该资产未还数量：3，两者之和\n\n已超过资产总数量：5，不能借出！"}));
        // Only the successful lend's 3 is stored.
        QCOMPARE(count("SELECT SUM(jysl) FROM zc_jc"), 3);
    }

    // A lend's quantity raised and a new lend of the same asset at once: together they would lend
    // more than the asset holds, so one of them is refused.
    void raisedLendAndNewLendAtOnce()
    {
        insertAsset("ZC001", 5);
        insertLend("ZC001", 2);
        // The only lend row is the one being raised from 2 to 4.
        const qint64 lendId = QueryValue("SELECT id FROM zc_jc").toLongLong();
        const auto raise = [&](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                // Whichever commits first wins. If the lend of 3 goes first, 2+3=5 passes, and
                // raising to 4 then gives 4+3=7 and is refused. If the raise goes first, 4+3=7
                // refuses the lend.
                LendSave(db).modify(lendId, lendInput("4"));
                QThread::msleep(300);
                return QStringLiteral("raised");
            });
        };
        const auto lendThree = [](QSqlDatabase db) {
            const qint64 asset = AssetRepository(db).idOf("ZC001").value_or(0);
            return test::CommitOrRefusal(db, [&] {
                LendSave(db).lend(asset, lendInput("3"), "JC202605310001");
                QThread::msleep(300);
                return QStringLiteral("lent");
            });
        };
        const QStringList outcomes = test::RunAsWorkstations(m_database.name(), {raise, lendThree});
        // Exactly one of the two transactions commits.
        QCOMPARE(outcomes.count("raised") + outcomes.count("lent"), 1);
        // The outcomes are joined into the failure text to show which side won.
        QVERIFY2(count("SELECT SUM(jysl) FROM zc_jc") <= 5, qPrintable(outcomes.join(" / ")));
    }

    // Lends of two different assets at once, each reading its asset's outstanding quantity before
    // either has its number: neither read may hold up the other's insert (a gap lock would, and
    // the server would then refuse one as a deadlock).
    void lendsOfDifferentAssetsDoNotHoldEachOtherUp()
    {
        insertAsset("ZC001", 5);
        insertAsset("ZC002", 5);
        // INSERT IGNORE creates the series' lock row if it is missing, without failing when it
        // already exists, so the trigger below has a row whose update it can slow.
        Execute("INSERT IGNORE INTO number_series_lock (series) VALUES ('document.JC')");
        // Each update of the lock row sleeps 0.4 s. This widens the time between a lend reading
        // its outstanding quantity and claiming its number, so both lends sit in that window
        // together.
        Execute("CREATE TRIGGER slow_claim BEFORE UPDATE ON number_series_lock FOR EACH ROW DO SLEEP(0.4)");
        // Drops the trigger when the test leaves, whether or not a comparison fails first.
        const auto dropTrigger = qScopeGuard([] { Execute("DROP TRIGGER IF EXISTS slow_claim"); });
        const auto lendOne = [](const QString &zcbh) {
            return [zcbh](QSqlDatabase db) {
                const qint64 asset = AssetRepository(db).idOf(zcbh).value_or(0);
                return test::CommitOrRefusal(db, [&] {
                    LendSave(db).lend(asset, lendInput("1"), "JC202605310001");
                    return QStringLiteral("saved");
                });
            };
        };
        QCOMPARE(test::RunAsWorkstations(m_database.name(), {lendOne("ZC001"), lendOne("ZC002")}),
                 (QStringList{"saved", "saved"}));
        // Both lends saved, each with its own number.
        QCOMPARE(count("SELECT COUNT(DISTINCT jc_id) FROM zc_jc"), 2);
    }

    // Totals of 10 keep quantity from limiting anything. Each batch lends 1 of each asset.
    void twoBatchesAtOnceGetTwoNumbers()
    {
        insertAsset("ZC001", 10);
        insertAsset("ZC002", 10);
        auto batch = [](QSqlDatabase db) {
            // Each workstation proposes a number outside its transaction, so both can propose the
            // same one. The expected pair shows the second is moved on to the next number.
            const QString proposed = DocID_Add(LendSave::Series(), kDay, db).value_or(QString());
            QThread::msleep(150);
            return test::CommitOrRefusal(db, [&] {
                const LendSave::Saved saved = LendSave(db).lendBatch(
                    {{"ZC002", "名称ZC002"}, {"ZC001", "名称ZC001"}}, lendInput("1"), proposed);
                QThread::msleep(150);
                return saved.jcId;
            });
        };
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {batch, batch});
        outcomes.sort();
        QCOMPARE(outcomes, QStringList({"JC202605310001", "JC202605310002"}));
    }

    // Two identical rows, except for their ids. VoucherRows must return only the row with the
    // given id, and the quote must survive as text. jcbm is expected to be the asset's department
    // 办公室, not the lend's 财务部.
    void voucherIsTheSavedLendAlone()
    {
        insertAsset("ZC001", 5);
        // An identical lend, values with a quote: the voucher reads the row by its id.
        const QString quoted = "O'Brien";
        for (int i = 0; i < 2; ++i)
            Execute("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, jc_id) VALUES"
                    " ('ZC001', '2026-05-31', ?, '财务部', ?, 1, '', 'JC202605310001')",
                    {quoted, quoted});
        const qint64 id = QueryValue("SELECT MAX(id) FROM zc_jc").toLongLong();
        const ReportRows rows = LendSave::VoucherRows(id);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("id"))), QString::number(id));
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("jcr"))), quoted);
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("jcbm"))), QString("办公室"));
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("zcmc"))), QString("名称ZC001"));
    }
};

QTEST_GUILESS_MAIN(TestLendSave)
#include "tst_lendsave.moc"
