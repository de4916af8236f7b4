// The batch edit of assets against the database: the checks in their order, the question, the
// values written (gross and net from the stored row), the order of the writes, and that a
// failure or a vanished asset leaves every asset as it was.
#include "assetbatchedit.h"
#include "db.h"
#include "failingtrigger.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Stores an asset with a consistent gross and net, computed with Money. For example, 4 at 7 with
// 10 depreciated stores yz 28 and jz 18. The parses are dereferenced, so every string passed in
// must be a valid amount.
qint64 insertAsset(const char *zcbh, int zcsl, const char *dj, const char *ljzj)
{
    const Money price = *Money::parse(QString::fromUtf8(dj));
    const Money gross = price * zcsl;
    const Money net = gross - *Money::parse(QString::fromUtf8(ljzj));
    Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz, ccrq, gzrq, syqk) "
                           "VALUES (?, '电脑', ?, ?, ?, ?, ?, '2020-05-06', '2021-01-02', '在用')"),
            {QString::fromUtf8(zcbh), zcsl, price.toSqlText(), gross.toSqlText(), QString::fromUtf8(ljzj),
             net.toSqlText()});
    return QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {QString::fromUtf8(zcbh)})
        .toLongLong();
}

// One asset's columns as stored, joined: "zcsl|dj|yz|jz".
QString stored(const char *zcbh, const char *columns)
{
    // The column list is pasted into the SQL text, so only fixed column names are passed in.
    // CONCAT_WS skips NULLs, so a single emptied column reads as an empty string.
    return QueryValue(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM zcinfo WHERE zcbh = ?")
                          .arg(QLatin1String(columns)),
                      {QString::fromUtf8(zcbh)})
        .toString();
}

// Each number is paired with its id as it stands when this is called. The vanished-asset case
// relies on that by reading the ids before it deletes one.
QList<BatchEditTarget> targets(const QStringList &numbers)
{
    QList<BatchEditTarget> assets;
    for (const QString &number : numbers)
        assets.append(
            {QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {number}).toLongLong(),
             number});
    return assets;
}

} // namespace

class TestAssetBatchEdit : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // Creates the test database once for all cases.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Empties the test database before each case, so each case inserts its own assets.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Pins both the order of the batch-edit field list and the column each name writes.
    void fieldsInTheListsOrder()
    {
        QStringList names;
        for (const BatchEditField &field : BatchEditFields())
            names << field.name + '=' + field.column;
        QCOMPARE(names, QStringList({"资产名称=zcmc", "规格型号=ggxh", "详细配置=xxpz", "国标编码=gbbm",
                                     "资产分类=zcfl", "存放地点=cfdd", "使用部门=sybm", "保管人员=bgry",
                                     "使用情况=syqk", "生产厂家=sccj", "出厂日期=ccrq", "增加方式=zjfs",
                                     "购置日期=gzrq", "计量单位=jldw", "资产数量=zcsl", "资产单价=dj",
                                     "使用年限=yjsynx", "折旧方法=zjff", "净残值率=jczl"}));
    }

    // The first refusal of "确定" for a field and value ("" message: accepted).
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("focusField");
        // Icons are stored as ints so that one column type fits both Information and Warning.
        const int info = int(MessageIcon::Information);
        const int warning = int(MessageIcon::Warning);
        // Adds one row named "field value". Caption defaults to 提示 and focusField to false. The
        // same helper adds accepted rows with an empty message and caption, whose caption and icon
        // are never compared.
        const auto refused = [](const char *field, const char *value, const char *message, int icon,
                                const char *caption = "提示", bool focusField = false) {
            QTest::addRow("%s %s", field, value)
                << field << value << message << caption << icon << focusField;
        };
        // Only when no field is chosen does the refusal ask to focus the field list.
        refused("", "12", "请选择准备要修改的字段！", info, "提示", true);
        // Blank after trimming counts as empty for the required fields.
        refused("使用部门", " ", "批量修改“使用部门”的值不能为空！", info);
        refused("资产分类", "", "批量修改“资产分类”的值不能为空！", info);
        refused("资产名称", "", "批量修改“资产名称”的值不能为空！", info);
        refused("保管人员", " ", "批量修改“保管人员”的值不能为空！", info);
        refused("存放地点", "", "批量修改“存放地点”的值不能为空！", info);
        refused("折旧方法", "", "批量修改“折旧方法”的值不能为空！", info);
        refused("购置日期", "", "批量修改“购置日期”的值不能为空或错误的日期格式！", info);
        // 2026-02-30 is not a real date, so the purchase date gets the same message as an empty
        // one.
        refused("购置日期", "2026-02-30", "批量修改“购置日期”的值不能为空或错误的日期格式！", info);
        refused("资产数量", "", "批量修改“资产数量”的值不能为空！", info);
        // A fraction, a quote or a value past the integer range all give the same not-an-integer
        // warning.
        refused("资产数量", "3.5", "批量修改“资产数量”的值不是整数型！", warning);
        refused("资产数量", "3'", "批量修改“资产数量”的值不是整数型！", warning);
        refused("资产数量", "99999999999", "批量修改“资产数量”的值不是整数型！", warning);
        refused("使用年限", "", "批量修改“使用年限”的值不能为空！", info);
        refused("使用年限", "五", "批量修改“使用年限”的值不是整数型！", warning);
        refused("资产单价", "", "批量修改“资产单价”的值不能为空！", info);
        refused("资产单价", "1.2.3", "批量修改“资产单价”的值不是货币型！", warning);
        // A percent sign makes the residual rate fail the currency check.
        refused("净残值率", "5%", "批量修改“净残值率”的值不是货币型！", warning);
        // The quote wording changes by field: plain text fields say 修改栏内数值, 使用部门 says 修改栏数值, and
        // 折旧方法 has its own prefix. All of them use the caption 修改失败.
        refused("规格型号", "T'100", "修改栏内数值里不能出现引号！", warning, "修改失败");
        refused("使用情况", "'", "修改栏内数值里不能出现引号！", warning, "修改失败");
        refused("资产名称", "电'脑", "修改栏内数值里不能出现引号！", warning, "修改失败");
        refused("使用部门", "行政'部", "修改栏数值里不能出现引号！", warning, "修改失败");
        refused("折旧方法", "平均'", "折旧方法修改栏数值里不能出现引号！", warning, "修改失败");
        // These fields may be set to empty, and the "" message marks each of them as accepted.
        for (const char *field : {"规格型号", "使用情况", "增加方式", "计量单位", "生产厂家", "出厂日期"})
            refused(field, "", "", info, "");
        // Unlike the purchase date, an impossible factory date is not refused by these checks.
        refused("出厂日期", "2026-02-30", "", info, "");
        // " -2 " passes, so the quantity is trimmed and its sign is not checked here.
        refused("资产数量", " -2 ", "", info, "");
        refused("资产单价", "12.5", "", info, "");
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const std::optional<BatchEditRefusal> refusal = CheckBatchEdit({field, value});
        // One comparison covers both outcomes: an accepted value has no refusal and is expected
        // with "". Caption, icon and focus are compared only for refusals.
        QCOMPARE(refusal ? refusal->message.text : QString(), message);
        if (!refusal)
            return;
        QTEST(refusal->message.caption, "caption");
        QTEST(int(refusal->message.icon), "icon");
        QTEST(refusal->focusField, "focusField");
    }

    void question_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("question");
        // The value is trimmed in the question, and the text breaks with "\r\r" before 修改成.
        QTest::newRow("value") << "资产单价"
                               << " 12.5 "
                               << "确实要将选中的这 3 条资产的“资产单价”的值批量\r\r修改成：12.5 吗？";
        // An empty value, or one that is blank after trimming, switches to the 空值 wording.
        QTest::newRow("empty text") << "规格型号"
                                    << ""
                                    << "确实要将选中的这 3 条资产的“规格型号”的值批量修改成空值吗？";
        QTest::newRow("empty list") << "使用情况"
                                    << " "
                                    << "确实要将选中的这 3 条资产的“使用情况”的值批量修改成空值吗？";
        QTest::newRow("date") << "出厂日期"
                              << "2025-01-02"
                              << "确实要将选中的这 3 条资产的“出厂日期”的值批量\r\r修改成：2025-01-02 吗？";
        // An empty date uses its own wording, which has no 成 before 空值.
        QTest::newRow("empty date") << "出厂日期"
                                    << ""
                                    << "确实要将选中的这 3 条资产的“出厂日期”的值批量修改空值吗？";
    }
    void question()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        // The count 3 appears only inside the question text.
        const MessageText question = BatchEditQuestion(3, {field, value});
        QTEST(question.text, "question");
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.icon, MessageIcon::Question);
    }

    // Gross and net from the row as stored, whatever a list showed of it.
    void quantityAndPriceCarryGrossAndNet_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after"); // zcsl|dj|yz|ljzj|jz
        // The stored price was 7, so gross becomes 4 × 12.5 = 50. ljzj 10 is kept and net becomes
        // 40.
        QTest::newRow("price 12.5 on 4 with 10 depreciated") << "资产单价"
                                                             << "12.5"
                                                             << "4|12.5000|50.0000|10.0000|40.0000";
        // The stored price is 100, so gross becomes 3 × 100 = 300 and net becomes 300 − 20 = 280.
        QTest::newRow("quantity 3 at 100 with 20 depreciated") << "资产数量"
                                                               << "3"
                                                               << "3|100.0000|300.0000|20.0000|280.0000";
    }
    void quantityAndPriceCarryGrossAndNet()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        if (field == u"资产单价")
            insertAsset("Z1", 4, "7", "10");
        else
            insertAsset("Z1", 1, "100", "20");
        // Z2 is not a target; its 9 × 1 row must come out unchanged.
        insertAsset("Z2", 9, "1", "0");
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets({"Z1"}), {field, value});
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QTEST(stored("Z1", "zcsl, dj, yz, ljzj, jz"), "after");
        QCOMPARE(stored("Z2", "zcsl, dj, yz, ljzj, jz"), QStringLiteral("9|1.0000|9.0000|0.0000|9.0000"));
    }

    void valuesAsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("after");
        QTest::newRow("text trimmed") << "规格型号"
                                      << " T-100 "
                                      << "ggxh"
                                      << "T-100";
        QTest::newRow("empty text") << "生产厂家"
                                    << ""
                                    << "sccj"
                                    << "";
        // The emptied date reads back as "" through stored, whether the column holds NULL or empty
        // text.
        QTest::newRow("factory date emptied") << "出厂日期"
                                              << ""
                                              << "ccrq"
                                              << "";
        QTest::newRow("factory date") << "出厂日期"
                                      << "2019-12-31"
                                      << "ccrq"
                                      << "2019-12-31";
        QTest::newRow("purchase date") << "购置日期"
                                       << "2022-03-04"
                                       << "gzrq"
                                       << "2022-03-04";
        QTest::newRow("service life") << "使用年限"
                                      << "8"
                                      << "yjsynx"
                                      << "8";
        // The residual rate is stored with four decimals, so 4.5 reads back as "4.5000".
        QTest::newRow("residual rate") << "净残值率"
                                       << "4.5"
                                       << "jczl"
                                       << "4.5000";
        QTest::newRow("depreciation method") << "折旧方法"
                                             << "年数总和法"
                                             << "zjff"
                                             << "年数总和法";
    }
    void valuesAsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, column);
        // Three equal assets are stored, but only Z1 and Z3 are edited, leaving Z2 as the control.
        for (const char *number : {"Z1", "Z2", "Z3"})
            insertAsset(number, 1, "10", "0");
        // Z2's value is read before the edit so the comparison below does not depend on the seed.
        const QString z2Before = stored("Z2", column.toLatin1().constData());
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets({"Z1", "Z3"}), {field, value});
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QTEST(stored("Z1", column.toLatin1().constData()), "after");
        QTEST(stored("Z3", column.toLatin1().constData()), "after");
        // The asset not chosen keeps its value.
        QCOMPARE(stored("Z2", column.toLatin1().constData()), z2Before);
    }

    // One statement per asset, in the order the assets are given.
    void writesInTheOrderGiven()
    {
        for (const char *number : {"Z1", "Z2", "Z3", "Z4"})
            insertAsset(number, 1, "10", "0");
        // The variable starts as NULL. CONCAT_WS skips it, so the first update leaves just "Z4"
        // without a leading comma.
        Execute("SET @updated = NULL");
        // Refuses nothing; notes each asset as it is updated.
        test::FailingTrigger order("zcinfo", test::RefusedWrite::Update,
                                   "(@updated := CONCAT_WS(',', @updated, NEW.zcbh)) IS NULL");
        // The targets are given out of id order on purpose.
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets({"Z4", "Z1", "Z3"}), {"使用情况", "闲置"});
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        // Each number appears once and in the order given, so there is one update per asset and
        // the list is not sorted by id.
        QCOMPARE(QueryValue("SELECT @updated").toString(), QStringLiteral("Z4,Z1,Z3"));
    }

    // The last asset's statement fails: the ones before it come back too.
    void failureOfTheLastAssetKeepsEveryAsset()
    {
        // Each asset is 2 at 10 with 5 depreciated, so yz is 20 and jz is 15 before the edit.
        for (const char *number : {"Z1", "Z2", "Z3"})
            insertAsset(number, 2, "10", "5");
        const QString before =
            stored("Z1", "zcsl, yz, jz") + stored("Z2", "zcsl, yz, jz") + stored("Z3", "zcsl, yz, jz");
        // Only Z3's update is refused, and it is the last one written.
        test::FailingTrigger refuse("zcinfo", test::RefusedWrite::Update, "NEW.zcbh = 'Z3'");
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets({"Z1", "Z2", "Z3"}), {"资产数量", "7"});
        });
        // The trigger's own error text reaches the result, and the status is Error rather than
        // CheckFailed.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QVERIFY2(result.message.text.contains("refused by test"), qPrintable(result.message.text));
        // Z1 and Z2 were updated before Z3 failed, yet they keep their quantities and values, so
        // the whole edit was rolled back.
        QCOMPARE(stored("Z1", "zcsl, yz, jz") + stored("Z2", "zcsl, yz, jz") + stored("Z3", "zcsl, yz, jz"),
                 before);
    }

    // An asset deleted since the list was read refuses the edit, named, and nothing is kept.
    void vanishedAssetRefusesTheWholeEdit()
    {
        for (const char *number : {"Z1", "Z2", "Z3"})
            insertAsset(number, 1, "10", "0");
        // The ids are taken while Z2 still exists, as a list shown earlier would have them.
        const QList<BatchEditTarget> assets = targets({"Z1", "Z2", "Z3"});
        Execute("DELETE FROM zcinfo WHERE zcbh = 'Z2'");
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(assets, {"存放地点", "仓库"});
        });
        // A vanished asset is a CheckFailed with GoneMessage naming its number. The literal text
        // pins the wording.
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, AssetBatchEdit::GoneMessage("Z2").text);
        QCOMPARE(result.message.text,
                 QStringLiteral("资产(编号：“Z2”)已不存在，可能已被其他工作站删除！所选资产都没有修改。"));
        // Z1 precedes Z2 in the list, yet no asset ends up with the new location.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zcinfo WHERE cfdd = '仓库'").toInt(), 0);
    }

    // An unchanged value still counts its asset as found.
    void unchangedValueIsNoVanishedAsset()
    {
        // The seeded syqk is already 在用, so the update below changes no column. The edit must
        // still succeed and must not treat the asset as gone.
        insertAsset("Z1", 1, "10", "0");
        const TransactionResult result = RunInTransaction([&] {
            AssetBatchEdit().apply(targets({"Z1"}), {"使用情况", "在用"});
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
    }
};

QTEST_GUILESS_MAIN(TestAssetBatchEdit)
#include "tst_assetbatchedit.moc"
