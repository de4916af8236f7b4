// Transfers against the database: the checks in their order, the record and the asset written
// together, a modify writing its values into the asset again, one number per batch, an asset
// renamed or gone refusing everything, a failing last statement leaving nothing, the voucher's
// one row.
#include "db.h"
#include "failingtrigger.h"
#include "testdatabase.h"
#include "transfersave.h"
#include "workstations.h"

#include <QTest>
#include <QThread>

using namespace lumora;

namespace {

// Transfer date of every input that transferInput builds. The modify test moves it three days on,
// and the record then shows 2026-06-03.
const QDate kDay(2026, 5, 31);

// Writes one in-use asset at department 办公室, location 一楼 and custodian 张三, named "名称" plus its
// number. It returns the row id, which transfer and PlaceNow take as the asset key. placeOf reads
// that place back as "办公室|一楼|张三" wherever an asset must stay untouched.
qint64 insertAsset(const QString &zcbh, const QSqlDatabase &db = Db::database())
{
    SqlQuery insert("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, cfdd, bgry, syqk, zcsl)"
                    " VALUES (?, ?, 'T-1', '办公室', '一楼', '张三', '在用', 1)",
                    {zcbh, "名称" + zcbh}, db);
    // The statement has to run before lastInsertId can give the new id.
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

// Matches the name and place that insertAsset wrote, so a transfer sees the asset where the window
// showed it.
TransferItem item(const QString &zcbh)
{
    return {zcbh, "名称" + zcbh, "办公室", "一楼", "张三"};
}

// Department, location and transferred-by are padded with spaces, and the record test expects them
// trimmed, as in "财务部", "二楼" and "O'Neil". The apostrophe in the name also goes through the insert
// unchanged. drbm lets a test pick the destination department.
TransferInput transferInput(const QString &drbm = " 财务部 ")
{
    TransferInput input;
    input.dbrq = kDay;
    input.drbm = drbm;
    input.xcfdd = " 二楼 ";
    input.xbgry = "李四";
    input.dbr = " O'Neil ";
    input.pzr = "王五";
    input.bz = "备注";
    return input;
}

// Reads the first value of the query's result as an int, for the COUNT(*) checks.
int count(const QString &sql)
{
    return QueryValue(sql).toInt();
}

// Department, location and custodian of an asset, "|"-joined.
QString placeOf(const QString &zcbh, const QSqlDatabase &db = Db::database())
{
    return QueryValue("SELECT CONCAT_WS('|', sybm, cfdd, bgry) FROM zcinfo WHERE zcbh = ?", {zcbh}, db)
        .toString();
}

// Runs work inside RunInTransaction and folds the result into one string. Success gives "saved",
// and a refusal or a database error gives its message text, so a test compares both with a single
// QCOMPARE.
QString outcome(const std::function<void()> &work)
{
    const TransactionResult result = RunInTransaction(work);
    return result.ok() ? QStringLiteral("saved") : result.message.text;
}

// Every claim of a number holds its series' lock a while before it goes on, so that two saves
// arriving together both have taken their first locks before either goes further.
class SlowNumberClaims {
public:
    // The two series rows must exist beforehand, because a BEFORE UPDATE trigger fires only on
    // rows that are actually updated. INSERT IGNORE keeps rows that are already there.
    SlowNumberClaims()
    {
        Execute("INSERT IGNORE INTO number_series_lock (series) VALUES ('document.DB'), ('document.JC')");
        // Each update of a series row sleeps 0.4 s while it holds that row's lock, which widens
        // the window in which two saves overlap.
        Execute("CREATE TRIGGER slow_claim BEFORE UPDATE ON number_series_lock FOR EACH ROW DO SLEEP(0.4)");
    }
    // The trigger lasts only as long as the object. IF EXISTS keeps the drop harmless if the
    // trigger was never created.
    ~SlowNumberClaims() { Execute("DROP TRIGGER IF EXISTS slow_claim"); }
};

} // namespace

// The database is created once for the program, and init resets it before every test. Counts over
// zc_db therefore start from only the rows a test inserts itself.
class TestTransferSave : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The single transfer's four checks, then the batch's: list empty first, nothing ticked last.
    void checksInOrder_data()
    {
        // listed is -1 for CheckTransfer. Otherwise it is the number of rows in the batch list,
        // and ticked is how many of them are ticked.
        QTest::addColumn<int>("listed"); // -1: the single transfer
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("emptied"); // the fields left empty, comma-separated
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        // Each row blanks the checked field together with every field checked after it, and keeps
        // the fields before it filled. The expected message therefore proves the order.
        // "location", for example, keeps drbm filled, so the department check passes and the
        // location message is the one that comes.
        QTest::newRow("department first") << -1 << 0 << "drbm,xcfdd,xbgry,dbr"
                                          << "请填写调入部门！"
                                          << "Edtdrbm";
        QTest::newRow("location") << -1 << 0 << "xcfdd,xbgry,dbr"
                                  << "请填写现存放地点！"
                                  << "Cmbxcfdd";
        QTest::newRow("custodian") << -1 << 0 << "xbgry,dbr"
                                   << "请填写现保管人员！"
                                   << "Cmbxbgry";
        QTest::newRow("transferred by, blanks only") << -1 << 0 << "dbr"
                                                     << "请填写调拨人！"
                                                     << "Edtdbr";
        // With only the optional fields blanked, no refusal comes, and nullopt compares as the
        // empty strings of this row.
        QTest::newRow("approver and remark may stay empty") << -1 << 0 << "pzr,bz"
                                                            << ""
                                                            << "";
        // Zero rows listed and drbm blanked still give the empty-list message, so the list is
        // checked before the fields.
        QTest::newRow("batch: empty list before the fields") << 0 << 0 << "drbm"
                                                             << "表格内没有要准备调拨的资产！"
                                                             << "ListView1";
        // Three rows, none ticked, and dbr blanked give the field message, so the fields are
        // checked before the ticks.
        QTest::newRow("batch: the fields before the ticks") << 3 << 0 << "dbr"
                                                            << "请填写调拨人！"
                                                            << "Edtdbr";
        QTest::newRow("batch: nothing ticked") << 3 << 0 << ""
                                               << "表格内还没有选取准备调拨的资产，请选取！"
                                               << "ListView1";
        QTest::newRow("batch: one ticked") << 3 << 1 << ""
                                           << ""
                                           << "";
    }
    void checksInOrder()
    {
        QFETCH(int, listed);
        QFETCH(int, ticked);
        QFETCH(QString, emptied);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TransferInput input = transferInput();
        // SkipEmptyParts lets an empty "emptied" column blank nothing.
        for (const QString &field : emptied.split(',', Qt::SkipEmptyParts)) {
            // Any name not matched falls to bz, and the only such name the data uses is "bz".
            QString *value = field == "drbm"    ? &input.drbm
                             : field == "xcfdd" ? &input.xcfdd
                             : field == "xbgry" ? &input.xbgry
                             : field == "dbr"   ? &input.dbr
                             : field == "pzr"   ? &input.pzr
                                                : &input.bz;
            *value = "  ";
        }
        const std::optional<EntryRefusal> refusal =
            listed < 0 ? CheckTransfer(input) : CheckBatchTransfer(input, listed, ticked);
        QCOMPARE(refusal ? refusal->message.text : QString(), text);
        QCOMPARE(refusal ? refusal->focus : QString(), focus);
    }

    void newTransferWritesRecordAndAsset()
    {
        // Only ZC001 is transferred. ZC002 is there to show that other assets are left alone.
        const qint64 asset = insertAsset("ZC001");
        insertAsset("ZC002");
        // The proposed number was taken meanwhile: the next one.
        Execute("INSERT INTO zc_db (zcbh, db_id) VALUES ('ZC009', 'DB202605310001')");
        // The proposed DB202605310001 is already on another record, so the save hands back
        // DB202605310002 in saved.dbId.
        TransferSave::Saved saved;
        QCOMPARE(outcome([&] {
                     saved =
                         TransferSave().transfer(asset, {" ZC001 ", "名称ZC001", "办公室 ", "一楼", "张三"},
                                                 transferInput(), "DB202605310001");
                 }),
                 QString("saved"));
        QCOMPARE(saved.dbId, QString("DB202605310002"));
        // saved.ids.value(0) is the id of the one record this transfer wrote.
        SqlQuery row(
            "SELECT CONCAT_WS('|', zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, dbr, pzr, bz, db_id)"
            " FROM zc_db WHERE id = ?",
            {saved.ids.value(0)});
        row.exec();
        QVERIFY(row.next());
        // dcbm, ycfdd and ybgry come from the item, which is the place before the move. drbm,
        // xcfdd and xbgry come from the input, which is the place after it.
        QCOMPARE(
            row.text(0),
            QString("ZC001|2026-05-31|办公室|财务部|一楼|二楼|张三|李四|O'Neil|王五|备注|DB202605310002"));
        // The asset now carries the input's department, location and custodian.
        QCOMPARE(placeOf("ZC001"), QString("财务部|二楼|李四"));
        QCOMPARE(placeOf("ZC002"), QString("办公室|一楼|张三"));
    }

    // A modify keeps the asset and the old values and its number, even on another day, and
    // writes its new values into the asset although a later transfer moved it on.
    void modifyWritesItsValuesIntoTheAssetAgain()
    {
        const qint64 asset = insertAsset("ZC001");
        TransferSave::Saved first;
        QCOMPARE(outcome([&] {
                     first = TransferSave().transfer(asset, item("ZC001"), transferInput(), "DB202605310001");
                 }),
                 QString("saved"));
        // The second transfer moves the asset on to 技术部 and 三楼. The custodian stays 李四, because
        // transferInput sets that by default.
        TransferInput later = transferInput("技术部");
        later.xcfdd = "三楼";
        const TransferItem movedOn{"ZC001", "名称ZC001", "财务部", "二楼", "李四"};
        QCOMPARE(outcome([&] { TransferSave().transfer(asset, movedOn, later, "DB202605310002"); }),
                 QString("saved"));
        QCOMPARE(placeOf("ZC001"), QString("技术部|三楼|李四"));

        TransferInput changed = transferInput("销售部");
        changed.dbrq = kDay.addDays(3);
        changed.xbgry = "赵六";
        qint64 modified = 0;
        QCOMPARE(outcome([&] { modified = TransferSave().modify(first.ids.value(0), changed); }),
                 QString("saved"));
        QCOMPARE(modified, asset);
        QCOMPARE(placeOf("ZC001"), QString("销售部|二楼|赵六"));
        // The record keeps its old-side values 办公室 and 一楼 and its number DB202605310001, while its
        // date and new-side values follow the modify.
        QCOMPARE(
            QueryValue(
                "SELECT CONCAT_WS('|', zcbh, dbrq, dcbm, drbm, ycfdd, xbgry, db_id) FROM zc_db WHERE id = ?",
                {first.ids.value(0)})
                .toString(),
            QString("ZC001|2026-06-03|办公室|销售部|一楼|赵六|DB202605310001"));
    }

    // Whatever a save would change that is gone refuses it and leaves everything as it was.
    void goneRowsRefuseEverything_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("text");
        QTest::newRow("new transfer, asset deleted")
            << "asset"
            << "资产“ZC001”已不在资产表中（可能已被删除或清理），不能调拨！";
        QTest::newRow("modify, transfer deleted") << "transfer"
                                                  << "该调拨记录已不存在（可能已被删除），不能修改！";
        QTest::newRow("modify, asset disposed")
            << "modified asset"
            << "资产“ZC001”已不在资产表中（可能已被删除或清理），不能调拨！";
    }
    void goneRowsRefuseEverything()
    {
        QFETCH(QString, gone);
        QFETCH(QString, text);
        const qint64 asset = insertAsset("ZC001");
        // An earlier transfer record for the modify rows to edit. MAX(id) on the next line finds
        // it, because the reset left zc_db empty.
        Execute("INSERT INTO zc_db (zcbh, dbrq, drbm, db_id) VALUES ('ZC001', '2026-05-30', '旧部门', "
                "'DB202605300001')");
        const qint64 transfer = QueryValue("SELECT MAX(id) FROM zc_db").toLongLong();
        // "transfer" deletes that record. The other two rows delete every asset, so both the new
        // transfer and the modify lose ZC001.
        if (gone == "transfer")
            Execute("DELETE FROM zc_db");
        else
            Execute("DELETE FROM zcinfo");
        const int before = count("SELECT COUNT(*) FROM zc_db");
        QCOMPARE(outcome([&] {
                     // The "asset" row runs a new transfer, and both other rows run the modify.
                     if (gone == "asset")
                         TransferSave().transfer(asset, item("ZC001"), transferInput(), "DB202605310001");
                     else
                         TransferSave().modify(transfer, transferInput());
                 }),
                 text);
        // No record was added.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db"), before);
        // The existing record was not rewritten with the input's department, which trims to 财务部.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db WHERE drbm = '财务部'"), 0);
    }

    void batchWritesOneNumberAndMovesEachAsset()
    {
        // ZC001 stays out of the batch and serves as the control.
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            insertAsset(zcbh);
        Execute("INSERT INTO zc_db (zcbh, db_id) VALUES ('ZC009', 'DB202605310001')");
        TransferSave::Saved saved;
        TransferItem second = item("ZC002");
        second.dcbm = " 办公室 "; // the record holds the asset's own values
        QCOMPARE(outcome([&] {
                     saved = TransferSave().transferBatch({item("ZC003"), second}, transferInput(),
                                                          "DB202605310001");
                 }),
                 QString("saved"));
        QCOMPARE(saved.dbId, QString("DB202605310002"));
        QCOMPARE(saved.ids.size(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db WHERE db_id = 'DB202605310002'"), 2);
        QCOMPARE(QueryValue("SELECT dcbm FROM zc_db WHERE id = ?", {saved.ids.value(1)}).toString(),
                 QString("办公室"));
        QCOMPARE(placeOf("ZC003"), QString("财务部|二楼|李四"));
        QCOMPARE(placeOf("ZC002"), QString("财务部|二楼|李四"));
        QCOMPARE(placeOf("ZC001"), QString("办公室|一楼|张三"));
    }

    // Another workstation renames the second asset after the basket was filled: the batch is
    // refused naming it, and the first asset and every record stay as they were.
    void batchOfARenamedAssetRollsBackEverything()
    {
        for (const char *zcbh : {"ZC001", "ZC002"})
            insertAsset(zcbh);
        // Runs on another connection and commits the rename there before the batch starts. The
        // batch's ZC002 item still carries the old name 名称ZC002.
        const auto rename = [](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                Execute("UPDATE zcinfo SET zcmc = '新名称' WHERE zcbh = 'ZC002'", {}, db);
                return QStringLiteral("renamed");
            });
        };
        QCOMPARE(test::RunAsWorkstations(m_database.name(), {rename}), QStringList{"renamed"});
        QCOMPARE(outcome([&] {
                     TransferSave().transferBatch({item("ZC001"), item("ZC002")}, transferInput(), "DB202605310001");
                 }),
                 QString("资产“ZC002”，“名称ZC002”已不在资产表中（可能已被删除、清理或改名），不能调拨！\n\n"
                         "请取消选择或移除该资产！"));
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db"), 0);
        QCOMPARE(placeOf("ZC001"), QString("办公室|一楼|张三"));
        QCOMPARE(placeOf("ZC002"), QString("办公室|一楼|张三"));
    }

    // Two workstations transfer one asset from where both windows showed it: the one that comes
    // second finds it moved, writes nothing and says where it is now; confirmed from there, its
    // record says so. The history stays true.
    void secondTransferOfOneAssetFindsItMoved()
    {
        const qint64 asset = insertAsset("ZC001");
        // Builds one workstation job that transfers the asset from the place item shows to drbm.
        // Both jobs propose the same number.
        const auto transferTo = [asset](const QString &drbm) {
            return [asset, drbm](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] {
                    TransferSave(db).transfer(asset, item("ZC001"), transferInput(drbm), "DB202605310001");
                    return QStringLiteral("saved");
                });
            };
        };
        QStringList outcomes =
            test::RunAsWorkstations(m_database.name(), {transferTo("财务部"), transferTo("技术部")});
        // The finishing order is not fixed, so the list is sorted. "saved" sorts before a message
        // that starts with a CJK character, so first is the winner and last is the refused save.
        outcomes.sort();
        QCOMPARE(outcomes.size(), 2);
        QCOMPARE(outcomes.first(), QString("saved"));
        QVERIFY2(outcomes.last().startsWith("资产“ZC001”刚刚被其他工作站调拨或修改，现在是使用部门“"),
                 qPrintable(outcomes.last()));
        // Only the winning save wrote a record.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db"), 1);
        // The winner's department, which is either 财务部 or 技术部.
        const QString movedTo = placeOf("ZC001").section('|', 0, 0);

        // The window asks, and the operator transfers it from where it is now.
        const std::optional<TransferPlace> now = TransferSave::PlaceNow(asset);
        QVERIFY(now.has_value());
        QCOMPARE(now->dcbm, movedTo);
        // The place the window had shown, taken from the stale item, is compared with the current
        // place in the question text.
        const TransferPlace shown = PlaceOf(item("ZC001"));
        QVERIFY(TransferPlaceChangedQuestion("ZC001", shown, *now).text.contains("现在实际是：使用部门“" + movedTo));
        // The operator confirms from the current place, so the second record starts where the
        // first one ended.
        const TransferItem confirmed{"ZC001", "名称ZC001", now->dcbm, now->ycfdd, now->ybgry};
        QCOMPARE(outcome([&] { TransferSave().transfer(asset, confirmed, transferInput("仓库"), "DB202605310002"); }),
                 QString("saved"));
        // Ordered by id, the records chain 办公室 to movedTo and movedTo to 仓库, with no gap between
        // them.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(CONCAT(dcbm, '>', drbm) ORDER BY id) FROM zc_db").toString(),
                 "办公室>" + movedTo + "," + movedTo + ">仓库");
    }

    // A single transfer and a batch transfer of one asset at once: both take the asset before
    // the number, so they queue instead of deadlocking; the second finds the asset moved.
    void singleAndBatchQueueOnTheAsset()
    {
        const qint64 asset = insertAsset("ZC001");
        insertAsset("ZC002");
        // Constructed before both jobs start, and its destructor drops the trigger when the test
        // ends.
        const SlowNumberClaims slow;
        const auto single = [asset](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                TransferSave(db).transfer(asset, item("ZC001"), transferInput("财务部"), "DB202605310001");
                return QStringLiteral("single saved");
            });
        };
        const auto batch = [](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                QThread::msleep(100); // the single transfer takes its first lock first
                TransferSave(db).transferBatch({item("ZC001"), item("ZC002")}, transferInput("技术部"),
                                               "DB202605310001");
                return QStringLiteral("batch saved");
            });
        };
        // The test reads first as the single transfer's outcome and last as the batch's.
        const QStringList outcomes = test::RunAsWorkstations(m_database.name(), {single, batch});
        QCOMPARE(outcomes.first(), QString("single saved"));
        // The batch is refused and names 财务部, the single transfer's destination, as the asset's
        // department now.
        QVERIFY2(outcomes.last().startsWith("资产“ZC001”，“名称ZC001”已被其他工作站调拨或修改，现在是使用部门“财务部”"),
                 qPrintable(outcomes.last()));
        // ZC002 is second in the refused batch and was not moved.
        QCOMPARE(placeOf("ZC002"), QString("办公室|一楼|张三"));
    }

    // The last statement of each save fails: nothing of it stays.
    void failingLastStatementLeavesNothing_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("single") << "single";
        QTest::newRow("batch") << "batch";
        QTest::newRow("modify") << "modify";
    }
    void failingLastStatementLeavesNothing()
    {
        QFETCH(QString, save);
        const qint64 asset = insertAsset("ZC001");
        insertAsset("ZC002");
        // An existing record on ZC002 for the modify row. MAX(id) returns it, because zc_db was
        // empty after the reset.
        Execute("INSERT INTO zc_db (zcbh, dbrq, drbm, db_id) VALUES ('ZC002', '2026-05-30', '旧部门', "
                "'DB202605300001')");
        const qint64 transfer = QueryValue("SELECT MAX(id) FROM zc_db").toLongLong();
        // The asset whose update the trigger refuses. The single transfer touches only ZC001, the
        // batch reaches ZC002 after ZC001, and the modify writes into ZC002 through the record.
        const QString last = save == "single" ? "ZC001" : "ZC002";
        // Refuses any zcinfo update whose new zcbh equals last and raises "disk full", which
        // outcome passes on as the message.
        test::FailingTrigger trigger("zcinfo", test::RefusedWrite::Update, "NEW.zcbh = '" + last + "'",
                                     "disk full");
        const QString result = outcome([&] {
            if (save == "single")
                TransferSave().transfer(asset, item("ZC001"), transferInput(), "DB202605310001");
            else if (save == "batch")
                TransferSave().transferBatch({item("ZC001"), item("ZC002")}, transferInput(),
                                             "DB202605310001");
            else
                TransferSave().modify(transfer, transferInput());
        });
        QVERIFY2(result.contains("disk full"), qPrintable(result));
        // Only the earlier record remains, and its department is unchanged.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_db"), 1);
        QCOMPARE(QueryValue("SELECT drbm FROM zc_db").toString(), QString("旧部门"));
        // Both assets still stand where insertAsset put them, including ZC001, which the batch
        // updated before the failure.
        QCOMPARE(placeOf("ZC001"), QString("办公室|一楼|张三"));
        QCOMPARE(placeOf("ZC002"), QString("办公室|一楼|张三"));
    }

    void voucherIsTheSavedTransferAlone()
    {
        insertAsset("ZC001");
        // Two identical records share one number. The doubled quote in the SQL literal stores
        // O'Brien.
        for (int i = 0; i < 2; ++i)
            Execute(
                "INSERT INTO zc_db (zcbh, dbrq, drbm, dbr, db_id) VALUES ('ZC001', '2026-05-31', '财务部', "
                "'O''Brien', 'DB202605310001')");
        // MAX(id) picks the second of the two records.
        const qint64 id = QueryValue("SELECT MAX(id) FROM zc_db").toLongLong();
        const ReportRows rows = TransferSave::VoucherRows(id);
        // Only one row comes back although the two records share a number, so the voucher is
        // selected by record id.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("id"))), QString::number(id));
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("dbr"))), QString("O'Brien"));
        // The inserted record set no name, yet the voucher row shows the asset's name that
        // insertAsset wrote.
        QCOMPARE(ReportValueText(rows.value(0, rows.fieldIndex("zcmc"))), QString("名称ZC001"));
    }
};

// The tests need no widgets, so QTEST_GUILESS_MAIN is enough.
QTEST_GUILESS_MAIN(TestTransferSave)
#include "tst_transfersave.moc"
