// The split against the database: the arithmetic of the source and the new rows, the numbers of
// a batch, what a refusal leaves behind, and a source changed by another workstation meanwhile.
#include "assetcardcheck.h"
#include "assetcardfixture.h"
#include "assetrepository.h"
#include "assetsplit.h"
#include "db.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

const QDate kToday(2026, 12, 14);

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// An asset of the quantity, unit price and accumulated depreciation, its values as the card
// stores them.
qint64 insertSource(int zcsl, const char *dj, const char *ljzj, const char *jz)
{
    // Starts from a card that passes CheckAssetCard in Add mode, so only the fields set below
    // differ from a valid asset.
    AssetCardInput card = test::ValidAssetCard(QStringLiteral("ZC0001"));
    AssetRecord record = CheckAssetCard(card, AssetCardMode::Add).record;
    // The spaces around ggxh are deliberate: the split test expects the new rows to carry "T-100",
    // which shows that the split trims this column when it copies it.
    record.ggxh = QStringLiteral(" T-100 ");
    record.sccj = QStringLiteral("厂家");
    // The depreciation method, years of use, residual value and the custom value and date columns
    // get non-default values so that the whole-record comparison in split() proves they are copied
    // to each new row.
    record.zjff = QStringLiteral("平均年限法");
    record.yjsynx = 8;
    record.jczl = money("5");
    record.zdysz[1] = money("2.5");
    record.zdyrq[2] = QStringLiteral("2026-05-01");
    record.zcsl = zcsl;
    record.dj = money(dj);
    // The original value always follows the unit price and quantity: with 5 units at 100 it is
    // 500.
    record.yz = record.dj * zcsl;
    record.ljzj = money(ljzj);
    // The net value is stored as given and not derived from yz and ljzj, so a case can state any
    // jz it wants the source to start with.
    record.jz = money(jz);
    return AssetRepository().insert(record);
}

// The quantity is always "5", the count shown in the list. A case can lower the database row
// underneath it to check that the split judges k against the stored quantity. The spaces around
// sybm and bz are expected to be trimmed on the new rows.
AssetSplitInput splitInput(qint64 source, bool batch, const QString &count, const QString &number)
{
    AssetSplitInput input;
    input.sourceId = source;
    input.batch = batch;
    input.zcsl = QStringLiteral("5");
    input.count = count;
    input.number = number;
    input.sybm = QStringLiteral(" 财务部 ");
    input.cfdd = QStringLiteral("三楼");
    input.bgry = QStringLiteral("李四");
    input.bz = QStringLiteral(" 拆分 ");
    return input;
}

// Returns the first column of the first row as an int. It is used for COUNT, SUM and a single zcsl
// read in the cases below.
int count(const char *sql)
{
    return QueryValue(QString::fromUtf8(sql)).toInt();
}

} // namespace

class TestAssetSplit : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // Every row starts from a freshly reset database, so the rows inserted or split off by an
        // earlier row never count in this row's totals.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Fixes the zcid_first, zcid_mid and zcid_last settings before each row, so the expected
        // numbers do not depend on what the reset leaves in baseset.
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
    }
    void cleanupTestCase() { m_database.drop(); }

    void split_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("ljzj");
        QTest::addColumn<QString>("jz");
        QTest::addColumn<QStringList>("taken");
        // Outcome: the refusal (empty: split), the source's quantity, yz and jz afterwards, the
        // new numbers.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("zcsl");
        QTest::addColumn<QString>("yz");
        QTest::addColumn<QString>("jzAfter");
        QTest::addColumn<QStringList>("numbers");

        // This refusal names no number, so it holds no full-width colon and split() skips its
        // clashingNumber check.
        const QString refusedNumber = QString::fromUtf8("拆分后的新资产编号重复，请检查！");
        // Splitting 2 of 5 units at 100 leaves the source with 3 units, yz 300 and jz 500 - 200 =
        // 300. The padded " ZC0100 " must come out trimmed as the new row's number.
        QTest::newRow("5 split by 2") << false << "2"
                                      << " ZC0100 "
                                      << "0"
                                      << "500" << QStringList{} << "" << 3 << "300"
                                      << "300" << QStringList{"ZC0100"};
        // A batch of 4 makes four one-unit rows numbered on from the start, ZC0100 to ZC0103. The
        // source keeps 1 unit, with yz and jz both 100.
        QTest::newRow("batch of 4 from 5") << true << "4"
                                           << "ZC0100"
                                           << "0"
                                           << "500" << QStringList{} << "" << 1 << "100"
                                           << "100" << QStringList{"ZC0100", "ZC0101", "ZC0102", "ZC0103"};
        // With ljzj at -20 the source's jz is worked out again after the split: 1 unit leaves yz
        // 400, and jz = 400 - (-20) = 420.
        QTest::newRow("negative depreciation recomputes jz") << false << "1"
                                                             << "ZC0100"
                                                             << "-20"
                                                             << "520" << QStringList{} << "" << 4 << "400"
                                                             << "420" << QStringList{"ZC0100"};
        // With positive depreciation the source's jz stays at 450 although yz drops from 500 to
        // 300.
        QTest::newRow("depreciation keeps jz") << false << "2"
                                               << "ZC0100"
                                               << "50"
                                               << "450" << QStringList{} << "" << 3 << "300"
                                               << "450" << QStringList{"ZC0100"};
        QTest::newRow("batch with depreciation keeps jz") << true << "2"
                                                          << "ZC0100"
                                                          << "50"
                                                          << "450" << QStringList{} << "" << 3 << "300"
                                                          << "450" << QStringList{"ZC0100", "ZC0101"};
        // The batch would need ZC0100 to ZC0103, and ZC0102 already exists. The refusal names that
        // third number, and neither ZC0100 nor ZC0101 is left behind, as the row count in split()
        // checks.
        QTest::newRow("third number taken")
            << true << "4"
            << "ZC0100"
            << "0"
            << "500" << QStringList{"ZC0102"}
            << QString::fromUtf8("拆分后的新资产编号：ZC0102 重复，请检查！") << 5 << "500"
            << "500" << QStringList{};
        QTest::newRow("number taken") << false << "2"
                                      << "ZC0100"
                                      << "0"
                                      << "500" << QStringList{"ZC0100"} << refusedNumber << 5 << "500"
                                      << "500" << QStringList{};
        // A lower-case "zc0100" still clashes with the stored "ZC0100", so the number check does
        // not tell letter case apart.
        QTest::newRow("number taken in other case")
            << false << "2"
            << "zc0100"
            << "0"
            << "500" << QStringList{"ZC0100"} << refusedNumber << 5 << "500"
            << "500" << QStringList{};
        // A batch start whose digits cannot be counted on is refused with the clash message,
        // naming the start itself.
        QTest::newRow("start without successor")
            << true << "2"
            << "ZCabcd"
            << "0"
            << "500" << QStringList{} << QString::fromUtf8("拆分后的新资产编号：ZCabcd 重复，请检查！") << 5
            << "500"
            << "500" << QStringList{};
        // The count must be strictly less than the quantity: k = 5 of 5 is refused and the source
        // keeps all its values.
        QTest::newRow("k equal to the quantity")
            << false << "5"
            << "ZC0100"
            << "0"
            << "500" << QStringList{} << QString::fromUtf8("拆分数量必须小于资产数量！") << 5 << "500"
            << "500" << QStringList{};
        QTest::newRow("N equal to the quantity")
            << true << "5"
            << "ZC0100"
            << "0"
            << "500" << QStringList{} << QString::fromUtf8("批量拆分数量必须小于资产数量！") << 5 << "500"
            << "500" << QStringList{};
        QTest::newRow("quoted number")
            << false << "2"
            << "ZC'01"
            << "0"
            << "500" << QStringList{} << QString::fromUtf8("新资产编号中不能出现引号！") << 5 << "500"
            << "500" << QStringList{};
    }
    void split()
    {
        QFETCH(bool, batch);
        QFETCH(QString, countText);
        QFETCH(QString, number);
        QFETCH(QString, ljzj);
        QFETCH(QString, jz);
        QFETCH(QStringList, taken);
        QFETCH(QString, refusal);
        QFETCH(int, zcsl);
        QFETCH(QString, yz);
        QFETCH(QString, jzAfter);
        QFETCH(QStringList, numbers);

        // Every case starts with a source of 5 units at 100, so yz is 500. Only ljzj and jz vary
        // from row to row.
        const qint64 source = insertSource(5, "100", ljzj.toLatin1().constData(), jz.toLatin1().constData());
        // Each taken number becomes another asset row, which occupies that number before the split
        // runs.
        for (const QString &other : taken)
            Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES (?, '别的资产')", {other});
        // The snapshot taken before the split is the base both for the unchanged ljzj check and
        // for the expected new rows.
        const AssetRecord before = *AssetRepository().read(source);

        AssetSplit split;
        AssetSplit::Done done;
        const AssetSplitInput input = splitInput(source, batch, countText, number);
        // The split runs inside a transaction. A refusal makes the result fail and carry the
        // refusal's message, and it leaves the database as the rows before show it.
        const TransactionResult result =
            RunInTransaction([&] { done = split.split(input, kToday, "操作员甲"); });

        const AssetRecord after = *AssetRepository().read(source);
        // On a refusal the expected quantity, yz and jz are the starting 5, 500 and 500. On
        // success they are the split-down values of the row's table.
        QCOMPARE(after.zcsl, zcsl);
        QCOMPARE(after.yz, money(yz.toLatin1().constData()));
        QCOMPARE(after.jz, money(jzAfter.toLatin1().constData()));
        // Accumulated depreciation of the source is never touched, whether the split succeeds or
        // is refused.
        QCOMPARE(after.ljzj, before.ljzj);
        // The register holds the source, the taken numbers and the new rows. On a refusal numbers
        // is empty, so no partial row may survive.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcinfo").toInt(), 1 + taken.size() + numbers.size());
        if (!refusal.isEmpty()) {
            QVERIFY(!result.ok());
            QCOMPARE(result.message.text, refusal);
            QCOMPARE(split.refusal()->message.text, refusal);
            // When the message names a number after the full-width colon, clashingNumber must
            // equal the text up to the next space. For the third-number case that is ZC0102.
            if (refusal.contains(u'：'))
                QCOMPARE(split.clashingNumber(), refusal.section(u'：', 1).section(u' ', 0, 0));
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        // The split reports depreciation only when ljzj is above zero, so the -20 and 0 rows
        // expect false.
        QCOMPARE(done.depreciated, Money::parse(ljzj) > Money());
        QCOMPARE(done.newIds.size(), numbers.size());
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            // Every column of the source, but for the number, the place, the values and the
            // registration.
            AssetRecord expected = before;
            expected.id = done.newIds[i];
            expected.zcbh = numbers[i];
            expected.ggxh = QStringLiteral("T-100");
            expected.sybm = QStringLiteral("财务部");
            expected.cfdd = QStringLiteral("三楼");
            expected.bgry = QStringLiteral("李四");
            expected.bz = QStringLiteral("拆分");
            // A batch row always holds one unit; a single split holds k.
            expected.zcsl = batch ? 1 : countText.toInt();
            // The new row's yz and jz are both dj times its units, with no depreciation carried
            // over. For k = 2 at 100 that is 200.
            expected.yz = expected.jz = before.dj * expected.zcsl;
            expected.ljzj = Money();
            // The registration date is kToday in ISO form, and the registrant is the operator name
            // passed to split.
            expected.djrq = QStringLiteral("2026-12-14");
            expected.djr = QStringLiteral("操作员甲");
            // Comparing the optional of a whole record checks that the row exists and that every
            // column matches.
            QCOMPARE(AssetRepository().read(done.newIds[i]), std::optional<AssetRecord>(expected));
        }
    }

    // The checks before the question, in their order.
    void checksBeforeTheQuestion_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sybm");
        QTest::addColumn<QString>("cfdd");
        QTest::addColumn<QString>("bgry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        using F = AssetSplitField;
        // A count of one blank is treated as empty and refused first, before the empty number or
        // place fields are looked at.
        QTest::newRow("count empty") << false << " "
                                     << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "请填写拆分数量！" << int(F::Edtcfsl);
        // A count of 0 draws the same message as an empty one, even with every other field filled
        // in.
        QTest::newRow("count 0") << false << "0"
                                 << "Z"
                                 << "a"
                                 << "b"
                                 << "c"
                                 << "请填写拆分数量！" << int(F::Edtcfsl);
        // Eleven digits exceed the ten-digit integer length, and the refusal says so.
        QTest::newRow("count too long")
            << false << "99999999999"
            << "Z"
            << "a"
            << "b"
            << "c"
            << "输入的数据已经超过整型数据长度！整型数据长度只有10位。" << int(F::Edtcfsl);
        // The count is compared with the input's quantity of "5" from splitInput, so 6 is refused.
        QTest::newRow("k not less") << false << "6"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "拆分数量必须小于资产数量！" << int(F::Edtcfsl);
        QTest::newRow("number empty") << false << "2"
                                      << " "
                                      << ""
                                      << ""
                                      << ""
                                      << "请填写新资产编号！" << int(F::Edtnewzcbh);
        // The quote in the number is refused while the department is still empty, so the quote
        // check comes before the place checks.
        QTest::newRow("quote before the department") << false << "2"
                                                     << "Z'1"
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << "新资产编号中不能出现引号！" << int(F::Edtnewzcbh);
        QTest::newRow("department") << false << "2"
                                    << "Z1"
                                    << " "
                                    << ""
                                    << ""
                                    << "请填写新资产的使用部门！" << int(F::Edtnewsybm);
        QTest::newRow("location") << false << "2"
                                  << "Z1"
                                  << "a"
                                  << ""
                                  << ""
                                  << "请填写新资产的存放地点！" << int(F::Edtnewcfdd);
        QTest::newRow("custodian") << false << "2"
                                   << "Z1"
                                   << "a"
                                   << "b"
                                   << ""
                                   << "请填写新资产的保管人员！" << int(F::Edtnewbgry);
        // Batch mode checks its own count and start fields and focuses the _pl controls.
        QTest::newRow("batch count empty") << true << ""
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "请填写批量一次性拆分的数量！" << int(F::Edtcfsl_pl);
        QTest::newRow("batch N not less") << true << "5"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "批量拆分数量必须小于资产数量！" << int(F::Edtcfsl_pl);
        QTest::newRow("batch start empty") << true << "4"
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "请填写批量拆分资产的起始编号！" << int(F::Edtnewzcbh_pl);
        QTest::newRow("batch quote") << true << "4"
                                     << "'"
                                     << ""
                                     << ""
                                     << ""
                                     << "新资产编号中不能出现引号！" << int(F::Edtnewzcbh_pl);
        // With every field filled and 4 less than 5, the checks pass and give no refusal.
        QTest::newRow("passes") << true << "4"
                                << "Z1"
                                << "a"
                                << "b"
                                << "c"
                                << "" << int(F::None);
    }
    void checksBeforeTheQuestion()
    {
        QFETCH(bool, batch);
        QFETCH(QString, countText);
        QFETCH(QString, number);
        QFETCH(QString, sybm);
        QFETCH(QString, cfdd);
        QFETCH(QString, bgry);
        QFETCH(QString, message);
        QFETCH(int, focus);
        AssetSplitInput input = splitInput(1, batch, countText, number);
        input.sybm = sybm;
        input.cfdd = cfdd;
        input.bgry = bgry;
        const std::optional<AssetSplitRefusal> refusal = CheckAssetSplit(input);
        // No refusal is read as an empty message and AssetSplitField::None, to match the "passes"
        // row.
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        QCOMPARE(refusal ? int(refusal->focus) : int(AssetSplitField::None), focus);
    }

    void countFieldsOnLeaving_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // A blank or zero count falls back to the default the caller passes, "1" for k and "4" for
        // N in these rows.
        QTest::newRow("empty k") << " "
                                 << "1"
                                 << "1" << false;
        QTest::newRow("zero k") << "0"
                                << "1"
                                << "1" << false;
        QTest::newRow("empty N") << ""
                                 << "4"
                                 << "4" << false;
        QTest::newRow("zero N") << " 0 "
                                << "4"
                                << "4" << false;
        QTest::newRow("kept") << "3"
                              << "4"
                              << "3" << false;
        // An over-long count is kept as typed but refused.
        QTest::newRow("too long") << "12345678901"
                                  << "1"
                                  << "12345678901" << true;
    }
    void countFieldsOnLeaving()
    {
        QFETCH(QString, text);
        QFETCH(QString, defaultText);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        const ExitCheckOutcome outcome = SplitCountOnExit(text, defaultText);
        QCOMPARE(outcome.text, after);
        QCOMPARE(outcome.refused(), refused);
    }

    // The list showed 5 units; another workstation lowered them to 2 before the save.
    void quantityLoweredMeanwhile()
    {
        const qint64 source = insertSource(5, "100", "0", "500");
        // A second connection commits the lowered quantity before this workstation saves, standing
        // in for another workstation.
        const QStringList lowered = test::RunAsWorkstations(
            m_database.name(), {[&](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] {
                    Execute("UPDATE zcinfo SET zcsl = 2, yz = 200, jz = 200 WHERE id = ?", {source}, db);
                    return QStringLiteral("lowered");
                });
            }});
        // Confirms that the other workstation's update committed before the split runs.
        QCOMPARE(lowered, QStringList{"lowered"});

        AssetSplit split;
        const TransactionResult result =
            RunInTransaction([&] { split.split(splitInput(source, false, "2", "ZC0100"), kToday, "甲"); });
        QCOMPARE(result.message.text, QString::fromUtf8("拆分数量必须小于资产数量！"));
        QCOMPARE(split.refusal()->focus, AssetSplitField::Edtcfsl);
        // No new row is made, and the source keeps the 2 units the other workstation set.
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 1);
        QCOMPARE(count("SELECT zcsl FROM zcinfo"), 2);
    }

    // Two workstations split 3 of the same 5 units at once: one split stands, the other is
    // refused, and no unit is made twice.
    void twoWorkstationsSplitTheSameAsset()
    {
        const qint64 source = insertSource(5, "100", "0", "500");
        // The inner function is run later by RunAsWorkstations, after splitOff has returned. It
        // therefore captures number by value so the value does not dangle.
        const auto splitOff = [&](const QString &number) {
            return [&, number](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] {
                    AssetSplit(db).split(splitInput(source, false, "3", number), kToday, "甲");
                    return QStringLiteral("split");
                });
            };
        };
        // Whichever split commits first leaves 2 units, and the other's k = 3 is then not less
        // than 2. Sorting makes the order of the outcomes fixed.
        QStringList outcomes =
            test::RunAsWorkstations(m_database.name(), {splitOff("ZC0100"), splitOff("ZC0200")});
        outcomes.sort();
        QCOMPARE(outcomes, QStringList({"split", QString::fromUtf8("拆分数量必须小于资产数量！")}));
        // The units add up to 5: the source's 2 plus the single new row's 3.
        QCOMPARE(count("SELECT SUM(zcsl) FROM zcinfo"), 5);
        QCOMPARE(count("SELECT zcsl FROM zcinfo WHERE zcbh = 'ZC0001'"), 2);
    }

    void sourceGone()
    {
        const qint64 source = insertSource(5, "100", "0", "500");
        // Deleting every row leaves the source id pointing at nothing.
        Execute("DELETE FROM zcinfo");
        AssetSplit split;
        const TransactionResult result =
            RunInTransaction([&] { split.split(splitInput(source, false, "2", "ZC0100"), kToday, "甲"); });
        // A missing source ends in an error status rather than a refusal, and no rows are created.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 0);
    }
};

QTEST_GUILESS_MAIN(TestAssetSplit)
#include "tst_assetsplit.moc"
