// The asset card's save paths against the database: plain add, batch add, edit with and without
// a new number, and what each leaves behind when it is refused or fails.
#include "assetcardcheck.h"
#include "assetcardfixture.h"
#include "assetcardsave.h"
#include "assetnumbering.h"
#include "assetrepository.h"
#include "db.h"
#include "failingtrigger.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Binds the values to the query's placeholders in order and returns the first column of the first
// row as an int; meant for COUNT(*) queries.
int count(const QString &sql, std::initializer_list<QVariant> values = {})
{
    return QueryValue(sql, values).toInt();
}

// Turns a card into the record a save receives by running CheckAssetCard in the given mode. A
// refused card stops the whole run with qFatal, so every caller may assume a checked record.
AssetRecord recordOf(const AssetCardInput &card, AssetCardMode mode = AssetCardMode::Add)
{
    const AssetCardCheck check = CheckAssetCard(card, mode);
    if (!check.passed())
        qFatal("card refused: %s", qPrintable(check.refusal->message.text));
    return check.record;
}

// The card in edit mode on the asset id, showing the number.
AssetRecord editedRecord(const QString &number, qint64 id)
{
    // The checked record is built from the card alone, so the id of the row to edit is set
    // afterwards.
    AssetRecord record = recordOf(test::ValidAssetCard(number), AssetCardMode::Edit);
    record.id = id;
    return record;
}

qint64 insertAsset(const QString &number)
{
    // Writes through AssetRepository, not AssetCardSave, so it seeds rows without the
    // duplicate-number check; returns the new row's id.
    AssetRepository repository;
    return repository.insert(recordOf(test::ValidAssetCard(number)));
}

// Every table whose asset number follows a renumbering.
const QStringList kReferringTables = {"zc_fssb", "zctp",  "zc_pd_info", "zc_wx", "zc_jc",
                                      "zc_gh",   "zc_db", "zc_ql",      "qlzcinfo"};

QString numberColumn(const QString &table)
{
    // zc_fssb holds the asset number in fzcbh; every other referring table uses zcbh.
    return table == "zc_fssb" ? "fzcbh" : "zcbh";
}

void addReferringRows(const QString &number)
{
    // One row per referring table, with only the number column set, so a renumbering can be
    // checked table by table.
    for (const QString &table : kReferringTables)
        Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, numberColumn(table)), {number});
}

int referringRows(const QString &table, const QString &number)
{
    // BINARY: the case of the stored number matters here.
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BINARY %2 = ?").arg(table, numberColumn(table)),
                 {number});
}

} // namespace

// The database is created once per run and reset before each test, so no test sees another's rows.
class TestAssetCardSave : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Sets the numbering to prefix 'ZC', middle '0000' and no suffix. The batch test's
        // expected next number, ZC0010, depends on this.
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
    }
    void cleanupTestCase() { m_database.drop(); }

    // The card's blanks around texts are trimmed by the check ("ZC0001", the name, zdylb[1]),
    // while the remark keeps its inner line break. The stored row must then read back equal to the
    // checked record plus its new id.
    void plainAddRoundTripsEveryColumn()
    {
        AssetCardInput card = test::ValidAssetCard(" ZC0001 ");
        card.zcmc = " 台式电脑 ";
        card.ggxh = "  T-100";
        card.xxpz = "i7 ";
        card.gbbm = "GB01";
        card.sccj = " 厂家 ";
        card.zjfs = "购入";
        card.syqk = "在用";
        card.jldw = "台";
        card.zcsl = "2";
        card.dj = "12.5";
        card.yz = "25";
        card.ljzj = "0.0001";
        card.jz = "24.9999";
        card.jczl = "5";
        card.zjff = "年数总和法";
        card.yjsynx = "8";
        card.bz = " 多行\n备注 ";
        card.zdylb = {"甲", " 乙", "", "丁"};
        card.zdywb = {"文一 ", "", "文三", ""};
        card.zdysz = {"1", "0", "3", "4"};
        card.zdyrq = {QDate(2026, 1, 2), QDate(), QDate(2026, 12, 31)};
        const AssetRecord record = recordOf(card);

        AssetCardSave save;
        qint64 id = 0;
        // The id is captured by reference, since the lambda is the only place the save's result is
        // returned.
        const TransactionResult result = RunInTransaction([&] { id = save.add(record); });
        QVERIFY(result.ok());
        QVERIFY(id > 0);

        AssetRecord expected = record;
        expected.id = id;
        // read returns an optional, so a row that was never written also fails this comparison.
        QCOMPARE(AssetRepository().read(id), std::optional<AssetRecord>(expected));
        QCOMPARE(expected.zcbh, QString("ZC0001"));
        QCOMPARE(expected.zcmc, QString::fromUtf8("台式电脑"));
        QCOMPARE(expected.zdylb[1], QString::fromUtf8("乙"));
        QCOMPARE(expected.bz, QString::fromUtf8("多行\n备注"));
        // Stored as the register keeps it: exact decimals, empty dates as empty text.
        QCOMPARE(QueryValue("SELECT dj FROM zcinfo WHERE id = ?", {id}).toString(), QString("12.5000"));
        // The unset third custom date and the empty ccrq are stored as '' rather than NULL, and
        // the first custom date as 'yyyy-MM-dd' text.
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo WHERE ccrq = '' AND zdyrq2 = '' AND zdyrq1 = '2026-01-02'"), 1);
        // Read back by name from the combined search's column order.
        SqlQuery searchOrder("SELECT zcbh,zcmc,ggxh,zcfl,xxpz,gbbm,sccj,ccrq,zjfs,sybm,syqk,cfdd,bgry,gzrq,zcsl,"
                             "jldw,dj,yz,jczl,ljzj,jz,yjsynx,zjff,djrq,djr,bz,zdylb1,zdylb2,zdylb3,zdylb4,"
                             "zdysz1,zdysz2,zdysz3,zdysz4,zdywb1,zdywb2,zdywb3,zdywb4,zdyrq1,zdyrq2,zdyrq3,id "
                             "FROM zcinfo");
        searchOrder.exec();
        QVERIFY(searchOrder.next());
        // The id is the last column in this query, and the equality with expected covers it as
        // well.
        QCOMPARE(AssetRecord::FromQuery(searchOrder.raw()), expected);
    }

    void plainAddOfATakenNumberWritesNothing()
    {
        // Stored in lower case while the card uses upper case, so the refusal shows that the
        // duplicate check ignores letter case.
        insertAsset("zc0001"); // the register's collation ignores letter case
        AssetCardSave save;
        const TransactionResult result = RunInTransaction([&] { save.add(recordOf(test::ValidAssetCard("ZC0001"))); });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString::fromUtf8("资产编号重复，请检查！"));
        QCOMPARE(result.message.icon, MessageIcon::Critical);
        // After a refusal, save.refusal() holds the field to focus, here the number field.
        QCOMPARE(save.refusal()->focus, AssetCardField::Edtzcbh);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 1);
    }

    // Starting at ZC0007, three rows take ZC0007, ZC0008 and ZC0009. nextNumber and
    // ProposeAssetNumber then both give ZC0010, so a batch leaves the proposal just past its last
    // number.
    void batchOfThreeTakesConsecutiveNumbers()
    {
        AssetCardSave save;
        AssetCardSave::BatchAdded added;
        QVERIFY(RunInTransaction([&] { added = save.addBatch(recordOf(test::ValidAssetCard("ZC0007")), 3); }).ok());
        QCOMPARE(added.numbers, QStringList({"ZC0007", "ZC0008", "ZC0009"}));
        QCOMPARE(added.ids.size(), 3);
        QCOMPARE(added.nextNumber.value_or("none"), QString("ZC0010"));
        QCOMPARE(ProposeAssetNumber().value_or("none"), QString("ZC0010"));
        for (int i = 0; i < 3; ++i) {
            // Each stored row must equal the same valid card checked with that row's own number,
            // so only the number varies across the batch.
            AssetRecord expected = recordOf(test::ValidAssetCard(added.numbers[i]));
            expected.id = added.ids[i];
            QCOMPARE(AssetRepository().read(added.ids[i]), std::optional<AssetRecord>(expected));
        }
    }

    void batchClashWritesNothing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QString>("stored"); // already in the register, or empty
        QTest::addColumn<QString>("clash");
        // "stored" is seeded before the batch. "clash" is the number clashingNumber must report,
        // and an empty clash means the batch must succeed.
        QTest::newRow("taken in the middle") << "ZC0007" << 3 << "ZC0008" << "ZC0008";
        QTest::newRow("taken at the start") << "ZC0007" << 3 << "ZC0007" << "ZC0007";
        // Judging by these two rows, a start whose digits the numbering cannot step past is
        // refused for a batch of two even with nothing stored, while a batch of one with the same
        // start is saved.
        QTest::newRow("start the numbering cannot move past") << "ZCX001" << 2 << "" << "ZCX001";
        QTest::newRow("a single one may be unnumbered") << "ZCX001" << 1 << "ZC0001" << "";
    }
    void batchClashWritesNothing()
    {
        QFETCH(QString, start);
        QFETCH(int, batch);
        QFETCH(QString, stored);
        QFETCH(QString, clash);
        if (!stored.isEmpty())
            insertAsset(stored);
        // Counted after seeding, so the later counts compare against the seeded register.
        const int before = count("SELECT COUNT(*) FROM zcinfo");
        AssetCardSave save;
        const TransactionResult result =
            RunInTransaction([&] { save.addBatch(recordOf(test::ValidAssetCard(start)), batch); });
        if (clash.isEmpty()) {
            QVERIFY(result.ok());
            // A successful batch adds exactly `batch` rows.
            QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), before + batch);
            return;
        }
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString::fromUtf8("资产编号重复，请检查！"));
        QCOMPARE(save.refusal()->focus, AssetCardField::Edtzcbh);
        // The reported number is the one that stopped the batch: ZC0008 in the middle case, not
        // the start.
        QCOMPARE(save.clashingNumber(), clash);
        // Nothing at all is written, not even the rows numbered before the clash, such as ZC0007
        // in the middle case.
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), before);
    }

    // Only the name changes. Any update of zc_fssb would make the save fail, so ok() shows that no
    // referring table is touched when the number stays the same.
    void editWithoutNewNumberRunsNoCascade()
    {
        const qint64 id = insertAsset("ZC0001");
        addReferringRows("ZC0001");
        test::FailingTrigger refused("zc_fssb", test::RefusedWrite::Update); // any cascade would fail the save
        AssetCardInput card = test::ValidAssetCard("ZC0001");
        card.zcmc = "笔记本电脑";
        AssetRecord record = recordOf(card, AssetCardMode::Edit);
        record.id = id;
        AssetCardSave save;
        QVERIFY(RunInTransaction([&] { save.edit(record); }).ok());
        QCOMPARE(AssetRepository().read(id)->zcmc, QString::fromUtf8("笔记本电脑"));
    }

    // ZC0002's rows are present too, so a cascade that rewrote every row, not only ZC0001's, would
    // break the last comparison.
    void newNumberMovesEveryReferringTable()
    {
        const qint64 id = insertAsset("ZC0001");
        insertAsset("ZC0002");
        addReferringRows("ZC0001");
        addReferringRows("ZC0002");
        const AssetRecord record = editedRecord("ZC0100", id);
        AssetCardSave save;
        QVERIFY(RunInTransaction([&] { save.edit(record); }).ok());
        QCOMPARE(AssetRepository().read(id)->zcbh, QString("ZC0100"));
        for (const QString &table : kReferringTables) {
            QCOMPARE(referringRows(table, "ZC0100"), 1);
            QCOMPARE(referringRows(table, "ZC0001"), 0);
            QCOMPARE(referringRows(table, "ZC0002"), 1);
        }
    }

    // The trigger refuses the zcinfo update, which comes after the referring tables are
    // renumbered. zcinfo and the nine referring tables all still showing ZC0001 proves the earlier
    // updates were rolled back.
    void failedFinalUpdateLeavesAllTenTablesUnchanged()
    {
        const qint64 id = insertAsset("ZC0001");
        addReferringRows("ZC0001");
        test::FailingTrigger refused("zcinfo", test::RefusedWrite::Update, {}, "update refused by test");
        const AssetRecord record = editedRecord("ZC0100", id);
        AssetCardSave save;
        const TransactionResult result = RunInTransaction([&] { save.edit(record); });
        // Error, not CheckFailed: a database failure whose message carries the trigger's text, not
        // a refusal of the card.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QVERIFY(result.message.text.contains("update refused by test"));
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'ZC0001'"), 1);
        for (const QString &table : kReferringTables)
            QCOMPARE(referringRows(table, "ZC0001"), 1);
    }

    // Only the letter case changes. The case-blind duplicate check must not count the asset's own
    // row, and the exact-case count in zctp shows that the cascade rewrote the case too.
    void changeOfLetterCaseIsAccepted()
    {
        const qint64 id = insertAsset("ZC0001");
        addReferringRows("ZC0001");
        const AssetRecord record = editedRecord("zc0001", id);
        AssetCardSave save;
        QVERIFY(RunInTransaction([&] { save.edit(record); }).ok());
        QCOMPARE(AssetRepository().read(id)->zcbh, QString("zc0001"));
        QCOMPARE(referringRows("zctp", "zc0001"), 1);
    }

    void newNumberTakenByAnotherAssetChangesNothing()
    {
        const qint64 id = insertAsset("ZC0001");
        insertAsset("ZC0002");
        addReferringRows("ZC0001");
        // zc0002 matches ZC0002 when case is ignored, so the edit is refused and neither zcinfo
        // nor zctp changes.
        const AssetRecord record = editedRecord("zc0002", id);
        AssetCardSave save;
        const TransactionResult result = RunInTransaction([&] { save.edit(record); });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString::fromUtf8("资产编号重复，请检查！"));
        QCOMPARE(save.refusal()->focus, AssetCardField::Edtzcbh);
        QCOMPARE(AssetRepository().read(id)->zcbh, QString("ZC0001"));
        QCOMPARE(referringRows("zctp", "ZC0001"), 1);
    }

    void editOfARowGoneIsAFailure()
    {
        const qint64 id = insertAsset("ZC0001");
        // The row is deleted after insert, so the edit targets an id with no row. The save must
        // report an Error and must not recreate the row, which the final count of 0 checks.
        Execute("DELETE FROM zcinfo WHERE id = ?", {id});
        const AssetRecord record = editedRecord("ZC0001", id);
        AssetCardSave save;
        const TransactionResult result = RunInTransaction([&] { save.edit(record); });
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QVERIFY(result.message.text.contains("已不存在"));
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 0);
    }

    // FirstOperator returns the operator with the lowest id. The inequality shows that the reset
    // database already holds an operator ahead of the one inserted here.
    void clearedCardNamesTheFirstOperator()
    {
        Execute("INSERT INTO operator (czy) VALUES ('后来的操作员')");
        const QString first = QueryValue("SELECT czy FROM operator ORDER BY id LIMIT 1").toString();
        QCOMPARE(FirstOperator(), first);
        QVERIFY(first != "后来的操作员");
    }

    void customCaptionsComeFromTheSettings()
    {
        // The renamed caption is returned under its field name, and the unrelated 'other' row is
        // not among the 15 captions returned.
        Execute("UPDATE zdsz SET new_name = '保修年数' WHERE zd = 'zdysz1'");
        Execute("INSERT INTO zdsz (zd, new_name) VALUES ('other', '无关')");
        const QHash<QString, QString> captions = LoadCustomCaptions();
        QCOMPARE(captions.value("zdysz1"), QString::fromUtf8("保修年数"));
        QCOMPARE(captions.size(), 15);
    }
};

// No GUI application object is needed, since only the database is used.
QTEST_GUILESS_MAIN(TestAssetCardSave)
#include "tst_assetcardsave.moc"
