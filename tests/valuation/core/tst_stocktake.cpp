// The stock-take working copy and its save: the copy of the register, counts by number, the
// quantity checks of the scanner sequence, and the save's writes to the register and the
// records, with the faults it mends (a second save, an asset gone, a quantity changed meanwhile),
// and the count imports (a sheet's run again after a conflict too).
#include "conflictsweep.h"
#include "db.h"
#include "failingtrigger.h"
#include "importrowsource.h"
#include "legacytext.h"
#include "scratchdb.h"
#include "stocktakecopy.h"
#include "stocktakeimport.h"
#include "stocktakerecords.h"
#include "stocktakesave.h"
#include "stocktakescan.h"
#include "testdatabase.h"
#include "testimport.h"
#include "workstations.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// One register row to insert. Price and depreciation are decimal text, so the server computes the
// amounts exactly.
struct Asset {
    QString number;
    int quantity = 1;
    QString price = QStringLiteral("0");
    QString depreciation = QStringLiteral("0");
};

// The server derives yz as quantity × price and jz as yz − depreciation from bound values; for
// example {"B2", 2, "3.5"} gives yz 7 and jz 7. The ten bound values follow the ten placeholders
// in order.
void AddAssets(const QList<Asset> &assets)
{
    for (const Asset &asset : assets) {
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz) VALUES (?, ?, ?, ?, ? * ?, ?, ? * ? "
                "- ?)",
                {asset.number, "名称" + asset.number, asset.quantity, asset.price, asset.quantity,
                 asset.price, asset.depreciation, asset.quantity, asset.price, asset.depreciation});
    }
}

// An amount without its trailing zeros ("37.5000" -> "37.5").
QString Plain(const QString &amount)
{
    QString text = amount;
    // Zeros are trimmed only after a decimal point, so "100" stays whole; "37.5000" becomes "37.5"
    // and "5.000" becomes "5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Gives an asset's zcsl, yz and jz as one text, with the amounts through Plain, or "gone" when the
// asset no longer exists.
QString AssetValues(const QString &number)
{
    SqlQuery query("SELECT zcsl, yz, jz FROM zcinfo WHERE zcbh = ?", {number});
    if (!query.exec().next())
        return QStringLiteral("gone");
    return QStringLiteral("%1 %2 %3")
        .arg(query.text(0), Plain(query.money(1).toSqlText()), Plain(query.money(2).toSqlText()));
}

// Gives every stock-take record in id order, which is the order the saves wrote them.
QStringList Records()
{
    QStringList rows;
    SqlQuery query("SELECT zcbh, zcsl, pdsl, yksl, pdrq, pdr FROM zc_pd_info ORDER BY id");
    query.exec();
    while (query.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(query.text(0), query.text(1), query.text(2), query.text(3), query.text(4),
                         query.text(5));
    return rows;
}

// The ids of the scratch copy, ascending; passing all of them stands for a window that shows every
// row.
QList<qint64> AllIds()
{
    QList<qint64> ids;
    SqlQuery query("SELECT id FROM tempzcpd ORDER BY id", TempDb());
    query.exec();
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

// Inserts a record as if a save had written it, with yksl = counted − book quantity, and returns
// the highest id, which is the row just written.
qint64 AddRecord(const QString &number, int bookQuantity, int counted)
{
    Execute(
        "INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) VALUES (?, ?, ?, ?, '2024-05-06', '')",
        {number, bookQuantity, counted, counted - bookQuantity});
    return QueryValue("SELECT MAX(id) FROM zc_pd_info").toLongLong();
}

// The records window's delete: the record locked by id, reversed, deleted; the refusal's text.
QString DeleteRecord(qint64 id, const QString &listed, const QSqlDatabase &db = Db::database())
{
    // The lock, the reversal and the delete share one transaction, so a refused reversal also
    // rolls back the delete.
    const TransactionResult result = RunInTransaction(
        [&] {
            DeleteRecordsById(
                "zc_pd_info", {{id, listed}},
                [](const RecordToDelete &) {
                    return MessageText{"提示", "所选资产盘点记录已被删除！", MessageIcon::Information};
                },
                db, [&](const QList<RecordToDelete> &rows) { ReverseStocktakeRecords(rows, db); });
        },
        db);
    // Returns "deleted" on commit, otherwise the refusal's text.
    return result.ok() ? QStringLiteral("deleted") : result.message.text;
}

// pdsl yksl pdrq pdr of every row of the copy, "-" for one not counted.
QStringList CopyCounts()
{
    QStringList rows;
    SqlQuery query("SELECT zcbh, pdsl, yksl, pdrq, pdr FROM tempzcpd ORDER BY id", TempDb());
    query.exec();
    // A NULL pdrq marks a row that was never counted, because a rebuilt copy holds no count date.
    while (query.next())
        rows << (query.value(3).isNull()
                     ? query.text(0) + " -"
                     : QStringList{query.text(0), query.text(1), query.text(2), query.text(3), query.text(4)}
                           .join(u' '));
    return rows;
}

} // namespace

// Uses two databases: the server register, reset before each case, and a scratch database in a
// temporary folder that holds the copy, tempzcpd.
class TestStocktake : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Holds the scratch file for the whole run, and also the workbook of the conflict case.
    QTemporaryDir m_folder;

    // Copies the register into the scratch copy and fails the case with the message text if the
    // copy cannot be built.
    void rebuild()
    {
        const TransactionResult result = StocktakeCopy().rebuild();
        QVERIFY2(result.ok(), qPrintable(result.message.text));
    }

    // Counts as a scan does, with a fixed date so that expected rows can name it.
    void count(const QString &number, int quantity, const QString &person = QStringLiteral("张三"))
    {
        QVERIFY(StocktakeCopy().count({number, quantity, "2024-05-06", person, true}));
    }

    // The save as the window runs it: the shown rows' counts in one transaction, the flag after.
    StocktakeSaveResult save(const QList<qint64> &shown)
    {
        StocktakeCopy copy;
        // Takes the counted, not yet saved rows among the shown ids, in the order they are shown.
        const QList<StocktakeCountedRow> rows = copy.countedRows(shown);
        StocktakeSaveResult result;
        const TransactionResult outcome = RunInTransaction([&] { result = WriteStocktakeCounts(rows); });
        // Returns {-1, -1} on a failed transaction, so a failure can be told apart from a save of
        // zero rows.
        if (!outcome.ok())
            return {-1, -1};
        QList<qint64> ids;
        for (const StocktakeCountedRow &row : rows)
            ids << row.id;
        // Rows are marked as saved only after the commit, so a failed save leaves its counts
        // waiting for the next save.
        copy.markSaved(ids);
        return result;
    }

private slots:
    void initTestCase()
    {
        // The server database is created once; the scratch file is created in the temporary folder
        // and then connected.
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QVERIFY(CreateScratchFile(m_folder.filePath(kScratchFileName)));
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
    }
    // Each case starts from an empty register and rebuilds its own copy.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { DisconnectTempDb(); }

    void copyTakesEveryAssetInIdOrder()
    {
        AddAssets({{"B2", 2, "3.5"}, {"a1", 1, "12.3456"}, {"C3", 0}});
        // An older scratch file's table, without the flag the copy needs now.
        Execute("DROP TABLE tempzcpd", {}, TempDb());
        Execute("CREATE TABLE tempzcpd (id INTEGER PRIMARY KEY, zcbh TEXT)", {}, TempDb());
        // The rebuild replaces the old table, so the saved flag selected below exists.
        rebuild();
        QCOMPARE(StocktakeCopy().rowCount(), 3);
        SqlQuery rows("SELECT zcbh, zcsl, pdsl, yksl, pdrq, pdr, dj, yz, saved FROM tempzcpd ORDER BY id",
                      TempDb());
        rows.exec();
        QStringList seen;
        while (rows.next()) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << (rows.value(c).isNull() ? QStringLiteral("NULL") : Plain(rows.text(c)));
            seen << cells.join(u' ');
        }
        QCOMPARE(seen, (QStringList{"B2 2 0 0 NULL  3.5 7 0", "a1 1 0 0 NULL  12.3456 12.3456 0",
                                    "C3 0 0 0 NULL  0 0 0"}));
        // A rebuild discards every count.
        count("B2", 5);
        rebuild();
        // Not even the count just made survives the rebuild.
        QCOMPARE(StocktakeCopy().countedRows(AllIds()).size(), 0);
    }

    void scanQuantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("quantity"); // -1: refused
        QTest::addColumn<QString>("refusal");
        // Only a whole number of zero or more, after trimming, is accepted; "3.00" is refused even
        // though its value is whole.
        QTest::newRow("empty") << "" << -1 << "请输入盘点数量！";
        QTest::newRow("blanks") << "  " << -1 << "请输入盘点数量！";
        QTest::newRow("1") << "1" << 1 << "";
        QTest::newRow("blanks around") << " 7 " << 7 << "";
        QTest::newRow("0 is a count") << "0" << 0 << "";
        QTest::newRow("2.5") << "2.5" << -1 << "请输入数字型数据！";
        QTest::newRow("3.00") << "3.00" << -1 << "请输入数字型数据！";
        QTest::newRow("letters") << "3a" << -1 << "请输入数字型数据！";
        QTest::newRow("-1 is refused") << "-1" << -1 << "盘点数量不能小于0！";
    }
    void scanQuantities()
    {
        QFETCH(QString, text);
        QFETCH(int, quantity);
        QFETCH(QString, refusal);
        const ScanQuantity checked = CheckScanQuantity(text);
        // A refused quantity compares as -1.
        QCOMPARE(checked.quantity.value_or(-1), quantity);
        QCOMPARE(checked.refusal.text, refusal);
        if (!refusal.isEmpty())
            QCOMPARE(checked.refusal.caption, QString("提示"));
    }

    void scans_data()
    {
        QTest::addColumn<QStringList>("scans"); // number:quantity
        QTest::addColumn<QString>("row");       // pdsl yksl pdrq pdr of A1 after them
        // A1's book quantity is 2, so a final count of 5 gives yksl 3.
        QTest::newRow("3 then 5: the later count replaces")
            << QStringList{"A1:3", "A1:5"} << "5 3 2024-05-06 张三";
        QTest::newRow("lower case finds the asset") << QStringList{"a1:4"} << "4 2 2024-05-06 张三";
        // A count of 0 is a real count: yksl 0 − 2 = −2.
        QTest::newRow("0 counts") << QStringList{"A1:0"} << "0 -2 2024-05-06 张三";
        // Counting B1 leaves A1 uncounted: no date, an empty person, and zeros.
        QTest::newRow("another asset's count leaves A1") << QStringList{"B1:9"} << "0 0 NULL ";
    }
    void scans()
    {
        QFETCH(QStringList, scans);
        QFETCH(QString, row);
        AddAssets({{"A1", 2}, {"B1", 7}});
        rebuild();
        for (const QString &scan : scans) {
            const QStringList parts = scan.split(u':');
            count(parts[0], parts[1].toInt());
        }
        SqlQuery query("SELECT pdsl, yksl, pdrq, pdr FROM tempzcpd WHERE zcbh = 'A1'", TempDb());
        QVERIFY(query.exec().next());
        // A NULL pdrq is shown as "NULL" so it differs from an empty date.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(query.text(0), query.text(1), query.value(2).isNull() ? "NULL" : query.text(2),
                          query.text(3)),
                 row);
    }

    void unknownNumberChangesNothing()
    {
        AddAssets({{"A1", 2}});
        rebuild();
        // An unknown number is not found, and counting it returns false and changes no row.
        QVERIFY(!StocktakeCopy().find("ZZ"));
        QVERIFY(!StocktakeCopy().count({"ZZ", 3, "2024-05-06", "", true}));
        QCOMPARE(StocktakeCopy().countedRows(AllIds()).size(), 0);
        QCOMPARE(UnknownAssetNumberMessage().text, QString("没有该编号的资产，请检查！"));
        // A blank scan is refused before any lookup, while a non-blank number passes this check.
        QCOMPARE(CheckScannedNumber("  ")->text, QString("请扫描资产的编号，或输入资产编号后按回车键！"));
        QVERIFY(!CheckScannedNumber("A1"));
    }

    // A number edited after its lookup counts against its own book quantity, not the one looked up.
    void editedNumberCountsAgainstItsOwnQuantity()
    {
        AddAssets({{"A1", 2}, {"B1", 7}});
        rebuild();
        QCOMPARE(StocktakeCopy().find("A1")->bookQuantity, 2);
        count("B1", 9); // the operator changed the number to B1 before entering 9
        SqlQuery query("SELECT yksl FROM tempzcpd WHERE zcbh = 'B1'", TempDb());
        QVERIFY(query.exec().next());
        // yksl is 9 − 7 = 2, B1's own book quantity; counted against A1's quantity of 2 it would
        // be 7.
        QCOMPARE(query.integer(0), 2);
    }

    void saveWritesExactValues()
    {
        // A1 is 1 at 12.5 with 10 depreciated, so a count of 3 gives yz 3×12.5 = 37.5 and jz 37.5
        // − 10 = 27.5.
        AddAssets({{"A1", 1, "12.5", "10"}, {"A2", 4, "0.3333", "0"}});
        rebuild();
        count("A1", 3);
        count("A2", 0);
        const StocktakeSaveResult result = save(AllIds());
        QCOMPARE(result.saved, 2);
        QCOMPARE(result.gone, 0);
        QCOMPARE(AssetValues("A1"), QString("3 37.5 27.5"));
        QCOMPARE(AssetValues("A2"), QString("0 0 0")); // a count of 0: jz 0 − ljzj
        // Each record holds the book quantity, the count and yksl; for A1 that is 1, 3 and 2.
        QCOMPARE(Records(), (QStringList{"A1 1 3 2 2024-05-06 张三", "A2 4 0 -4 2024-05-06 张三"}));
        QCOMPARE(StocktakeSavedMessage(result).text,
                 QString("盘点资产数据保存成功！\n\n共保存了 2 条符合条件的数据。"));
        QCOMPARE(StocktakeSavedMessage(result).caption, QString("提醒"));
    }

    void zeroCountKeepsNegativeNetValue()
    {
        // Two assets at 50 with 30 depreciated, counted 0, give yz 0 and jz 0 − 30 = −30; the net
        // value is not clamped at zero.
        AddAssets({{"A1", 2, "50", "30"}});
        rebuild();
        count("A1", 0);
        QCOMPARE(save(AllIds()).saved, 1);
        QCOMPARE(AssetValues("A1"), QString("0 0 -30"));
    }

    void saveTakesTheShownRowsInTheirOrder_data()
    {
        QTest::addColumn<QList<int>>("shown"); // positions of the copy shown, in list order
        QTest::addColumn<int>("saved");
        QTest::newRow("3 counted of 10 shown") << QList<int>{9, 0, 4} << 3;
        QTest::newRow("none counted among the shown") << QList<int>{1, 2, 3} << 0;
        QTest::newRow("all shown") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 10;
    }
    void saveTakesTheShownRowsInTheirOrder()
    {
        QFETCH(QList<int>, shown);
        QFETCH(int, saved);
        QList<Asset> assets;
        for (int i = 0; i < 10; ++i)
            assets << Asset{QStringLiteral("N%1").arg(i), 1};
        AddAssets(assets);
        rebuild();
        const QList<qint64> ids = AllIds();
        for (int i = 0; i < 10; ++i) {
            // In the "none counted" row the shown positions are left uncounted, so no shown row
            // has a count to save.
            if (saved == 0 && shown.contains(i))
                continue;
            // A count of i + 2 always differs from the book quantity of 1.
            count(QStringLiteral("N%1").arg(i), i + 2);
        }
        QList<qint64> shownIds;
        for (int position : shown)
            shownIds << ids[position];
        QCOMPARE(save(shownIds).saved, saved);
        const QStringList records = Records();
        QCOMPARE(records.size(), saved);
        // Records follow the shown order, so the first row gives N9, then N0, then N4.
        for (int i = 0; i < saved; ++i)
            QVERIFY(records[i].startsWith(QStringLiteral("N%1 ").arg(shown[i])));
    }

    // A second save writes only rows counted again since the first: one set of records.
    void secondSaveWritesOnlyRecountedRows()
    {
        AddAssets({{"A1", 1}, {"A2", 1}});
        rebuild();
        count("A1", 3);
        count("A2", 4);
        QCOMPARE(save(AllIds()).saved, 2);
        // Both rows are already marked as saved, so an immediate second save writes nothing.
        QCOMPARE(save(AllIds()).saved, 0);
        QCOMPARE(Records().size(), 2);
        count("A2", 6); // counted again: saved again, against the quantity the first save wrote
        QCOMPARE(save(AllIds()).saved, 1);
        // The first save wrote zcsl 4, so the new record holds 4, 6 and yksl 2.
        QCOMPARE(Records().last(), QString("A2 4 6 2 2024-05-06 张三"));
    }

    // An asset deleted since the copy gets no record, and the message says so.
    void assetGoneSinceTheCopy()
    {
        AddAssets({{"A1", 1}, {"A2", 1}});
        rebuild();
        count("A1", 3);
        count("A2", 4);
        // A2 is removed from the register after it was counted and before the save.
        Execute("DELETE FROM zcinfo WHERE zcbh = 'A2'");
        const StocktakeSaveResult result = save(AllIds());
        QCOMPARE(result.saved, 1);
        QCOMPARE(result.gone, 1);
        QCOMPARE(Records(), QStringList{"A1 1 3 2 2024-05-06 张三"});
        QCOMPARE(StocktakeSavedMessage(result).text,
                 QString("盘点资产数据保存成功！\n\n共保存了 1 条符合条件的数据。\n"
                         "另有 1 条盘点数据的资产已不在资产数据中，没有保存。"));
    }

    void failureAtTheLastRowSavesNothing()
    {
        AddAssets({{"A1", 1, "2"}, {"A2", 1, "2"}, {"A3", 1, "2"}});
        rebuild();
        count("A1", 3);
        count("A2", 4);
        count("A3", 5);
        // The trigger refuses only A3's update, the last row written, and stays in force while it
        // is in scope.
        test::FailingTrigger refuse("zcinfo", test::RefusedWrite::Update, "NEW.zcbh = 'A3'", "磁盘已满");
        QCOMPARE(save(AllIds()).saved, -1);
        QCOMPARE(Records(), QStringList{});
        // A1's update was rolled back with the rest: still 1 at 2 each.
        QCOMPARE(AssetValues("A1"), QString("1 2 2"));
        // Not saved: still waiting for the next save.
        QCOMPARE(StocktakeCopy().countedRows(AllIds()).size(), 3);
    }

    // Another workstation changed the quantity after the copy: the record holds the quantity the
    // save replaced, so deleting the record later takes back exactly what the save changed.
    void quantityChangedByAnotherWorkstation()
    {
        AddAssets({{"A1", 2, "10"}});
        rebuild();
        count("A1", 5);
        const QStringList outcome =
            test::RunAsWorkstations(m_database.name(), {[](QSqlDatabase db) {
                                        return test::CommitOrRefusal(db, [&] {
                                            Execute("UPDATE zcinfo SET zcsl = 4 WHERE zcbh = 'A1'", {}, db);
                                            return QStringLiteral("changed");
                                        });
                                    }});
        QCOMPARE(outcome, QStringList{"changed"});
        QCOMPARE(save(AllIds()).saved, 1);
        // The record holds 4, the quantity the save replaced, not the copy's 2, so yksl is 5 − 4 =
        // 1.
        QCOMPARE(Records(), QStringList{"A1 4 5 1 2024-05-06 张三"});
        // yz is 5 × 10 = 50, with no depreciation.
        QCOMPARE(AssetValues("A1"), QString("5 50 50"));
    }

    void recordDeleteReverses_data()
    {
        QTest::addColumn<int>("bookQuantity");
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after"); // the asset's zcsl yz jz
        // The delete subtracts yksl from zcsl, so 5 − 2 = 3 while yz and jz stay unchanged.
        QTest::newRow("yksl 2 lowers by 2, values kept") << 3 << 5 << "deleted"
                                                         << "3 50 40";
        QTest::newRow("yksl -3 raises by 3") << 8 << 5 << "deleted"
                                             << "8 50 40";
        QTest::newRow("yksl 0") << 5 << 5 << "deleted"
                                << "5 50 40";
        // A yksl of 6 would give 5 − 6 = −1, so the delete is refused and the asset and the record
        // stay as they were.
        QTest::newRow("below 0 refused naming the asset")
            << 0 << 6 << "删除后资产“A1”的数量将小于0，不能删除这条盘点记录！"
            << "5 50 40";
    }
    void recordDeleteReverses()
    {
        QFETCH(int, bookQuantity);
        QFETCH(int, counted);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        // The asset as the save left it: 5 counted at 10 each, 10 depreciated.
        AddAssets({{"A1", 5, "10", "10"}});
        const qint64 record = AddRecord("A1", bookQuantity, counted);
        QCOMPARE(DeleteRecord(record, "A1"), outcome);
        QCOMPARE(AssetValues("A1"), after);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_pd_info").toInt(), outcome == "deleted" ? 0 : 1);
    }

    void recordOfAGoneAssetIsNotDeleted()
    {
        AddAssets({{"A1", 5}});
        const qint64 record = AddRecord("A1", 3, 5);
        Execute("DELETE FROM zcinfo");
        QCOMPARE(DeleteRecord(record, "A1"), QString("资产“A1”已不在资产数据中，不能删除它的盘点记录！"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_pd_info").toInt(), 1);
    }

    // Two workstations delete the same record: one reverses it, the other finds it gone.
    void twoWorkstationsDeleteOneRecord()
    {
        AddAssets({{"A1", 5}});
        const qint64 record = AddRecord("A1", 3, 5);
        // Both connections delete the same record; which one wins is not fixed, so the outcomes
        // are sorted before they are compared.
        QStringList outcomes = test::RunAsWorkstations(
            m_database.name(), {[&](QSqlDatabase db) { return DeleteRecord(record, "A1", db); },
                                [&](QSqlDatabase db) { return DeleteRecord(record, "A1", db); }});
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"deleted", "所选资产盘点记录已被删除！"}));
        // The record is reversed only once: 5 − 2 = 3.
        QCOMPARE(AssetValues("A1").section(' ', 0, 0), QString("3"));
    }

    void textImports_data()
    {
        QTest::addColumn<int>("form"); // StocktakeImportForm
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("applied");
        QTest::addColumn<QStringList>("copy");
        const auto simple = int(StocktakeImportForm::TextSimple);
        const auto full = int(StocktakeImportForm::TextFull);
        // Simple lines take the import's date and keep the person already in the copy. The unknown
        // line "ZZ,x" is skipped despite its bad quantity.
        QTest::newRow("simple: today, person kept") << simple << QByteArray("A001,5\nZZ,x\n") << "" << 1
                                                    << QStringList{"A001 5 2 2024-07-01 李四", "B002 -"};
        QTest::newRow("full: as written") << full << QByteArray("A001,5,2019-05-01,王五\r\n") << "" << 1
                                          << QStringList{"A001 5 2 2019-05-01 王五", "B002 -"};
        QTest::newRow("blanks around the quantity")
            << simple << QByteArray("B002, 4 \n") << "" << 1 << QStringList{"A001 -", "B002 4 3 2024-07-01 "};
        // Both lines are applied, and the later one wins regardless of case: 1 − 3 = −2.
        QTest::newRow("the later line wins") << simple << QByteArray("A001,5\na001,1\n") << "" << 2
                                             << QStringList{"A001 1 -2 2024-07-01 李四", "B002 -"};
        // A bad quantity on a known number refuses the whole file before any count; lines are
        // numbered from 1.
        QTest::newRow("a bad known line: nothing applied")
            << simple << QByteArray("A001,5\nB002,2.5\n")
            << "要导入的Txt数据中，第2行的盘点数量数据格式不是整数型，不能导入！" << 0
            << QStringList{"A001 -", "B002 -"};
        QTest::newRow("a negative count")
            << simple << QByteArray("A001,-1\n") << "要导入的Txt数据中，第1行的盘点数量小于0，不能导入！" << 0
            << QStringList{"A001 -", "B002 -"};
        QTest::newRow("a bad date")
            << full << QByteArray("A001,5,2019-13-01,王五\n")
            << "要导入的Txt数据中，第1行的盘点日期格式不是日期型，日期格式为“yyyy-mm-dd”！" << 0
            << QStringList{"A001 -", "B002 -"};
        QTest::newRow("a short known line")
            << full << QByteArray("A001,5,2019-05-01\n") << "要导入的Txt数据中，第1行的数据不完整，不能导入！"
            << 0 << QStringList{"A001 -", "B002 -"};
        QTest::newRow("UTF-8 with its mark") << simple
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "A001,5\n")
                                             << "" << 1 << QStringList{"A001 5 2 2024-07-01 李四", "B002 -"};
        // The same line as legacy encoded bytes, with no byte order mark.
        QByteArray legacy = EncodeLegacyText(QStringLiteral("A001,5,2019-05-01,王五\n"));
        QTest::newRow("GB18030") << full << legacy << "" << 1
                                 << QStringList{"A001 5 2 2019-05-01 王五", "B002 -"};
        QByteArray utf16("\xFF\xFE");
        const QString line = QStringLiteral("A001,5,2019-05-01,王五\n");
        // The text's UTF-16 code units are appended raw after the FF FE mark.
        utf16.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
        QTest::newRow("UTF-16 with its mark")
            << full << utf16 << "" << 1 << QStringList{"A001 5 2 2019-05-01 王五", "B002 -"};
    }
    void textImports()
    {
        QFETCH(int, form);
        QFETCH(QByteArray, file);
        QFETCH(QString, refusal);
        QFETCH(int, applied);
        QFETCH(QStringList, copy);
        AddAssets({{"A001", 3}, {"B002", 1}});
        rebuild();
        // A person is set on A001 beforehand, so the simple forms' keeping of the person shows.
        Execute("UPDATE tempzcpd SET pdr = '李四' WHERE zcbh = 'A001'", {}, TempDb());
        StocktakeCopy stocktake;
        const StocktakeImportResult result =
            ImportStocktakeText(TextRowSource(file), StocktakeImportForm(form), stocktake, QDate(2024, 7, 1));
        QCOMPARE(result.refusal ? result.refusal->text : QString(), refusal);
        QCOMPARE(result.applied, applied);
        QCOMPARE(CopyCounts(), copy);
    }

    void sheetImports_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<test::TestSheetRows>("sheet");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("applied");
        QTest::addColumn<QStringList>("copy");
        const auto simple = int(StocktakeImportForm::SheetSimple);
        const auto full = int(StocktakeImportForm::SheetFull);
        // A sheet holding only its header applies nothing and is not refused.
        QTest::newRow("only the header: nothing") << simple << test::TestSheetRows{{"资产编号", "盘点数量"}}
                                                  << "" << 0 << QStringList{"A001 -", "B002 -"};
        // The short headers 数量 and 编号 are accepted in any order, other columns are ignored, and
        // the unknown ZZ is skipped.
        QTest::newRow("short headers, any order, unknown skipped")
            << simple << test::TestSheetRows{{"数量", "x", "编号"}, {5, "", "A001"}, {2, "", "ZZ"}} << "" << 1
            << QStringList{"A001 5 2 2024-07-01 ", "B002 -"};
        // Three rows are applied, and the later a001 row overrides A001: 1 − 3 = −2.
        QTest::newRow("the later row wins, letter case aside")
            << simple << test::TestSheetRows{{"资产编号", "盘点数量"}, {"A001", 5}, {"B002", 2}, {"a001", 1}} << ""
            << 3 << QStringList{"A001 1 -2 2024-07-01 ", "B002 2 1 2024-07-01 "};
        QTest::newRow("simple form ignores the date")
            << simple << test::TestSheetRows{{"资产编号", "盘点数量", "盘点日期"}, {"B002", 4, "bad"}} << ""
            << 1 << QStringList{"A001 -", "B002 4 3 2024-07-01 "};
        QTest::newRow("full form") << full
                                   << test::TestSheetRows{{"资产编号", "盘点数量", "盘点日期", "盘点人"},
                                                          {"A001", 5, QDate(2019, 5, 1), "王五"}}
                                   << "" << 1 << QStringList{"A001 5 2 2019-05-01 王五", "B002 -"};
        // Sheet rows count the header as row 1, and the empty quantity on the known A001 refuses
        // everything applied before it.
        QTest::newRow("empty quantity in row 5: nothing applied")
            << simple
            << test::TestSheetRows{{"资产编号", "盘点数量"},
                                   {"A001", 1},
                                   {"B002", 2},
                                   {"ZZ", 3},
                                   {"A001", ""}}
            << "要导入的EXCEL数据中，第5行的盘点数量栏为空，不能导入！" << 0
            << QStringList{"A001 -", "B002 -"};
        QTest::newRow("2.5 refused") << simple << test::TestSheetRows{{"资产编号", "盘点数量"}, {"A001", 2.5}}
                                     << "要导入的EXCEL数据中，第2行的盘点数量格式不是整数型数据！" << 0
                                     << QStringList{"A001 -", "B002 -"};
        QTest::newRow("-1 refused") << simple << test::TestSheetRows{{"资产编号", "盘点数量"}, {"A001", -1}}
                                    << "要导入的EXCEL数据中，第2行的盘点数量小于0，不能导入！" << 0
                                    << QStringList{"A001 -", "B002 -"};
        // A quote in the number is refused even though A'1 names no asset.
        QTest::newRow("a quote in a number")
            << simple << test::TestSheetRows{{"资产编号", "盘点数量"}, {"A'1", 1}}
            << "要导入的EXCEL数据中，第2行的资产编号中出现了引号，不能导入！" << 0
            << QStringList{"A001 -", "B002 -"};
        QTest::newRow("no quantity column")
            << simple << test::TestSheetRows{{"资产编号"}, {"A001"}}
            << "要导入的EXCEL数据中没有“盘点数量”栏，不能导入！" << 0 << QStringList{"A001 -", "B002 -"};
        QTest::newRow("no number column")
            << simple << test::TestSheetRows{{"盘点数量"}, {1}}
            << "要导入的EXCEL数据中没有“资产编号”栏，不能导入！" << 0 << QStringList{"A001 -", "B002 -"};
        QTest::newRow("full form without its date column")
            << full << test::TestSheetRows{{"资产编号", "盘点数量"}, {"A001", 1}}
            << "要导入的EXCEL数据中没有“盘点日期”栏，不能导入！" << 0 << QStringList{"A001 -", "B002 -"};
    }
    void sheetImports()
    {
        QFETCH(int, form);
        QFETCH(test::TestSheetRows, sheet);
        QFETCH(QString, refusal);
        QFETCH(int, applied);
        QFETCH(QStringList, copy);
        AddAssets({{"A001", 3}, {"B002", 1}});
        rebuild();
        QTemporaryDir folder;
        const QString path = test::TestWorkbookIn(folder.path(), "counts.xlsx", sheet);
        StocktakeCopy stocktake;
        const StocktakeImportResult result = ImportStocktakeSheet(
            SheetRowSource::FromFile(path), StocktakeImportForm(form), stocktake, QDate(2024, 7, 1));
        QCOMPARE(result.refusal ? result.refusal->text : QString(), refusal);
        QCOMPARE(result.applied, applied);
        QCOMPARE(CopyCounts(), copy);
        if (result.refusal)
            QCOMPARE(result.refusal->caption, QString("提示"));
    }

    // The example files in data/ import in their forms (the .xls through the .xls reader).
    void exampleFilesImport_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("xls simple") << int(StocktakeImportForm::SheetSimple);
        QTest::newRow("xls full") << int(StocktakeImportForm::SheetFull);
        QTest::newRow("txt simple") << int(StocktakeImportForm::TextSimple);
        QTest::newRow("txt full") << int(StocktakeImportForm::TextFull);
    }
    void exampleFilesImport()
    {
        QFETCH(int, form);
        AddAssets({{"ZC0001", 1}, {"ZC0002", 1}, {"ZC0003", 1}});
        rebuild();
        const auto chosen = StocktakeImportForm(form);
        const QString path = test::TestDatabase::sourceDir() + "/data/" + StocktakeImportTemplate(chosen);
        StocktakeCopy stocktake;
        const StocktakeImportResult result =
            IsSheetForm(chosen)
                ? ImportStocktakeSheet(SheetRowSource::FromFile(path), chosen, stocktake, QDate(2024, 7, 1))
                : ImportStocktakeText(TextRowSource::FromFile(path), chosen, stocktake, QDate(2024, 7, 1));
        QVERIFY(!result.refusal);
        QCOMPARE(result.applied, 3);
        // Full forms take the date and person from the file, and simple forms take the import's
        // date with an empty person.
        const bool full = chosen == StocktakeImportForm::SheetFull || chosen == StocktakeImportForm::TextFull;
        QCOMPARE(CopyCounts().value(1),
                 full ? QString("ZC0002 2 1 2024-06-30 张三") : QString("ZC0002 2 1 2024-07-01 "));
    }

    // A conflict in the scratch transaction of a sheet's import (the numbers' read, either chunk's
    // counts, the commit) runs it again from its first row: each row applied once, counted once.
    // The 501 rows fill two chunks, with a number the copy holds in each.
    void sheetImportRunAgainAfterAConflict()
    {
        AddAssets({{"A001", 3}, {"B002", 1}});
        // The sheet has A001 first, 499 unknown numbers, then B002, which gives 501 data rows.
        test::TestSheetRows sheet{{"资产编号", "盘点数量"}, {"A001", 5}};
        for (int i = 1; i < 500; ++i)
            sheet.append({QStringLiteral("ZZ%1").arg(i), 1});
        sheet.append({"B002", 2});
        const SheetRowSource source =
            SheetRowSource::FromFile(test::TestWorkbookIn(m_folder.path(), "conflicts.xlsx", sheet));
        test::SaveUnderConflicts save;
        // Each attempt starts from a freshly rebuilt copy, so a leftover count cannot hide a count
        // made twice.
        save.prepare = [this] { rebuild(); };
        save.save = [&source] {
            StocktakeCopy stocktake;
            try {
                const StocktakeImportResult result = ImportStocktakeSheet(
                    source, StocktakeImportForm::SheetSimple, stocktake, QDate(2024, 7, 1));
                // Returns the success text, or the database error's text when the import throws.
                return StocktakeImportedMessage(StocktakeImportForm::SheetSimple, result.applied).text;
            } catch (const DbError &error) {
                return error.message();
            }
        };
        // The stored result is the copy's counts, compared after each run.
        save.stored = [] { return CopyCounts().join(u'\n'); };
        const test::ConflictSweep sweep = test::SweepConflicts(save, 20, kScratchConnection);
        QVERIFY2(sweep.failure.isEmpty(), qPrintable(sweep.failure));
        QCOMPARE(sweep.points, 4); // the numbers' read, the two chunks' counts, the commit
        // Each known number is counted exactly once: A001 5 − 3 = 2 and B002 2 − 1 = 1.
        QCOMPARE(CopyCounts(), (QStringList{"A001 5 2 2024-07-01 ", "B002 2 1 2024-07-01 "}));
    }

    void importMessages()
    {
        // The message wording differs between the sheet forms and the text forms.
        QCOMPARE(StocktakeImportedMessage(StocktakeImportForm::SheetFull, 3).text,
                 QString("数据导入成功！本次共导入数据 3 条。"));
        QCOMPARE(StocktakeImportedMessage(StocktakeImportForm::TextSimple, 2).text,
                 QString("外部Txt盘点数据导入成功！本次共导入符合条件的盘点数据 2 条。"));
    }
};

QTEST_GUILESS_MAIN(TestStocktake)
#include "tst_stocktake.moc"
