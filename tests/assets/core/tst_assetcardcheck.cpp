// The asset card's save checks: which message, caption, icon and field each input meets first,
// the conversion of the whole card before anything is written, and the card's arithmetic.
#include "assetcardcheck.h"
#include "assetcardfixture.h"

#include <QTest>

#include <functional>

using namespace lumora;

// These metatype declarations let the enums serve as data columns and be read with QFETCH.
Q_DECLARE_METATYPE(lumora::AssetCardField)
Q_DECLARE_METATYPE(lumora::MessageIcon)

namespace {

using Change = std::function<void(AssetCardInput &)>;

} // namespace

// Each row carries a mutation of a valid card, so one row changes only what it tests.
Q_DECLARE_METATYPE(Change)

class TestAssetCardCheck : public QObject {
    Q_OBJECT

private slots:
    void refusals_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<AssetCardField>("focus");

        const int add = int(AssetCardMode::Add);
        const int edit = int(AssetCardMode::Edit);
        const auto info = MessageIcon::Information;
        using F = AssetCardField;
        // Text and caption are converted from UTF-8 before they are added to the row.
        auto row = [&](const char *name, Change change, int mode, const char *text, const char *caption,
                       MessageIcon icon, F focus) {
            QTest::newRow(name) << change << mode << QString::fromUtf8(text) << QString::fromUtf8(caption) << icon
                                << focus;
        };

        // Every field is empty, and the number is still the one named first.
        row("everything empty names the number first", [](AssetCardInput &c) { c = AssetCardInput(); }, add,
            "请填写资产编号！", "提示", info, F::Edtzcbh);
        row("blank number", [](AssetCardInput &c) { c.zcbh = "   "; }, add, "请填写资产编号！", "提示", info,
            F::Edtzcbh);
        // Everything else is empty, but the quote in the number is reported first.
        row("quote before any other field",
            [](AssetCardInput &c) { c = AssetCardInput(); c.zcbh = "ZC'01"; }, add, "资产编号中不能出现引号！",
            "提示", info, F::Edtzcbh);
        row("name", [](AssetCardInput &c) { c.zcmc = " "; }, add, "请填写资产名称！", "提示", info, F::Cmbzcmc);
        row("category", [](AssetCardInput &c) { c.zcfl.clear(); }, add, "请选择资产的类别！", "提示", info,
            F::Edtssfl);
        row("location", [](AssetCardInput &c) { c.cfdd.clear(); }, add, "请填写该资产的存放地点！", "提示", info,
            F::Cmbcfdd);
        row("department", [](AssetCardInput &c) { c.sybm.clear(); }, add, "请填写该资产的使用部门！", "提示", info,
            F::Edtsybm);
        row("custodian", [](AssetCardInput &c) { c.bgry.clear(); }, add, "请填写该资产的保管人员！", "提示", info,
            F::Cmbbgry);
        row("purchase date", [](AssetCardInput &c) { c.gzrq = QDate(); }, add, "请填写该资产的购置日期！", "提示",
            info, F::DTgzrq);
        // " 00 " trims to zero. The quantity refusal uses the caption 提醒, not 提示.
        row("quantity 0", [](AssetCardInput &c) { c.zcsl = " 00 "; }, add, "资产数量不能小于1！", "提醒", info,
            F::Edtzcsl);
        // Both the quantity and the service life are zero in edit mode, and the quantity is
        // reported first.
        row("quantity before service life", [](AssetCardInput &c) { c.zcsl = "0"; c.yjsynx = "0"; }, edit,
            "资产数量不能小于1！", "提醒", info, F::Edtzcsl);
        row("service life 0", [](AssetCardInput &c) { c.yjsynx = " 00 "; }, add, "使用年限不能为0！", "提醒", info,
            F::Edtsynx);
        row("depreciation method empty", [](AssetCardInput &c) { c.zjff = " "; }, add,
            "请填写该资产的折旧方法！", "提示", info, F::Cmbzjff);
        // The method must match a list entry exactly, so a shortened name gets a Warning.
        row("depreciation method shortened", [](AssetCardInput &c) { c.zjff = "平均年限"; }, add,
            "所填写的折旧方法不存在，请在下拉列表中选取！", "提示", MessageIcon::Warning, F::Cmbzjff);
        row("batch without a count",
            [](AssetCardInput &c) { c.batch = true; c.batchCount = " "; }, add, "请填写批量增加的数值！", "提醒",
            info, F::Edtplzj);
        row("batch of 0", [](AssetCardInput &c) { c.batch = true; c.batchCount = "000"; }, add,
            "批量增加的数值不能小于1！", "提醒", info, F::Edtplzj);
        // The batch count is valid, but the empty depreciation method is reported before any batch
        // check runs.
        row("required fields before the batch count",
            [](AssetCardInput &c) { c.batch = true; c.zjff.clear(); }, add, "请填写该资产的折旧方法！", "提示",
            info, F::Cmbzjff);
        // Conversions of the whole card, before any write; each error names its field.
        row("empty custom number", [](AssetCardInput &c) { c.zdysz[2] = ""; }, add, "数字项三：“”不是有效的数值。",
            "错误", MessageIcon::Critical, F::Edtzdysz3);
        row("price with two points", [](AssetCardInput &c) { c.dj = "1.2.3"; }, add,
            "资产单价：“1.2.3”不是有效的数值。", "错误", MessageIcon::Critical, F::Edtzcdj);
        row("lone point", [](AssetCardInput &c) { c.ljzj = "."; }, add, "累计折旧：“.”不是有效的数值。", "错误",
            MessageIcon::Critical, F::Edtljzj);
        // 2147483648 is 2^31, one more than a 32-bit int holds.
        row("quantity beyond 32 bits", [](AssetCardInput &c) { c.zcsl = "2147483648"; }, add,
            "资产数量：“2147483648”不是有效的整数值。", "错误", MessageIcon::Critical, F::Edtzcsl);
        row("batch count not a number",
            [](AssetCardInput &c) { c.batch = true; c.batchCount = "9999999999"; }, add,
            "批量增加：“9999999999”不是有效的整数值。", "错误", MessageIcon::Critical, F::Edtplzj);
        // 2,000,000 × 500,000,000,000 = 10^18, which is past the largest amount Money keeps
        // (922337203685477.5807). The refusal focuses the price.
        row("product beyond the register",
            [](AssetCardInput &c) { c.zcsl = "2000000"; c.dj = "500000000000"; }, add,
            "资产数量与资产单价的乘积超出了能够保存的范围，请检查！", "提示", MessageIcon::Warning, F::Edtzcdj);
        // In edit mode an empty batch count is not checked, so the empty custodian is what is
        // reported.
        row("edit mode ignores the batch count", [](AssetCardInput &c) { c.batch = true; c.batchCount = ""; c.bgry = ""; },
            edit, "请填写该资产的保管人员！", "提示", info, F::Cmbbgry);
    }
    void refusals()
    {
        QFETCH(Change, change);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(MessageIcon, icon);
        QFETCH(AssetCardField, focus);
        // Starts from a card that passes, so the row's change alone decides the refusal.
        AssetCardInput card = test::ValidAssetCard();
        change(card);
        const AssetCardCheck check = CheckAssetCard(card, AssetCardMode(mode));
        QVERIFY(!check.passed());
        QCOMPARE(check.refusal->message.text, text);
        QCOMPARE(check.refusal->message.caption, caption);
        QCOMPARE(check.refusal->message.icon, icon);
        QCOMPARE(check.refusal->focus, focus);
    }

    // The custom number's caption is the one the card shows.
    void customCaptionsNameTheField()
    {
        AssetCardInput card = test::ValidAssetCard();
        card.zdysz[0] = " ";
        const AssetCardCheck check =
            CheckAssetCard(card, AssetCardMode::CopyAdd, {{"zdysz1", QString::fromUtf8("保修年数")}});
        QCOMPARE(check.refusal->message.text, QString::fromUtf8("保修年数：“”不是有效的数值。"));
    }

    // Trimming applies to the number, the method's trailing space and both ends of the remark,
    // while the remark's inner newline is kept. The batch count is converted to an int.
    void passingCardBecomesTheRecord()
    {
        AssetCardInput card = test::ValidAssetCard();
        card.zcbh = "  ZC0001 ";
        card.zjff = "平均年限法 ";
        card.bz = "  第一行\n第二行  ";
        card.dj = "12.5";
        card.zcsl = "3";
        card.yz = "37.5";
        card.ljzj = "0.5";
        card.jz = "37";
        card.zdysz[1] = "7";
        card.zdyrq[1] = QDate(2027, 1, 31);
        card.batch = true;
        card.batchCount = "3";
        const AssetCardCheck check = CheckAssetCard(card, AssetCardMode::Add);
        QVERIFY(check.passed());
        const AssetRecord &r = check.record;
        QCOMPARE(r.zcbh, QString("ZC0001"));
        QCOMPARE(r.zjff, QString::fromUtf8("平均年限法"));
        QCOMPARE(r.bz, QString::fromUtf8("第一行\n第二行"));
        // 125000 units make 12.5, since Money keeps four decimal places (10000 units per one).
        QCOMPARE(r.dj, Money::fromUnits(125000));
        QCOMPARE(r.yz, *Money::parse(u"37.5"));
        QCOMPARE(r.jz, Money::fromInt(37));
        QCOMPARE(r.zcsl, 3);
        QCOMPARE(r.zdysz[1], Money::fromInt(7));
        // The stored record holds ISO text for valid dates and an empty string for ccrq.
        QCOMPARE(r.ccrq, QString());
        QCOMPARE(r.gzrq, QString("2026-03-01"));
        QCOMPARE(r.djrq, QString("2026-03-02"));
        QCOMPARE(r.zdyrq[0], QString());
        QCOMPARE(r.zdyrq[1], QString("2027-01-31"));
        QCOMPARE(check.batchCount, 3);
    }

    void arithmetic_data()
    {
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("depreciation");
        QTest::addColumn<QString>("gross"); // empty: refused
        QTest::addColumn<QString>("net");
        QTest::newRow("exact four decimals") << qint64(3) << "0.1001" << "0.0003" << "0.3003" << "0.3";
        // The largest Money value times 1 still fits, and with no depreciation the net is the same
        // value.
        QTest::newRow("largest product") << qint64(1) << "922337203685477.5807" << "0" << "922337203685477.5807"
                                         << "922337203685477.5807";
        // 2 × 461168601842738.7904 = 922337203685477.5808, one unit past the limit, so the gross
        // is refused.
        QTest::newRow("one unit more") << qint64(2) << "461168601842738.7904" << "0" << "" << "";
        // 922337203685477 − (−1) = 922337203685478, which is above 922337203685477.5807, so the
        // net is refused even though the gross fits.
        QTest::newRow("negative depreciation beyond") << qint64(1) << "922337203685477" << "-1" << "922337203685477"
                                                      << "";
    }
    void arithmetic()
    {
        QFETCH(qint64, quantity);
        QFETCH(QString, price);
        QFETCH(QString, depreciation);
        QFETCH(QString, gross);
        QFETCH(QString, net);
        const std::optional<Money> g = GrossValue(quantity, *Money::parse(price));
        // An empty expected gross stands for a refused product, and the net is then not computed.
        QCOMPARE(g ? g->toDisplayText() : QString(), gross);
        if (!g)
            return;
        const std::optional<Money> n = NetValue(*g, *Money::parse(depreciation));
        QCOMPARE(n ? n->toDisplayText() : QString(), net);
    }

    void clearedCardHasTheDefaults()
    {
        // Only the register date and the registrant come from the arguments. The numeric fields
        // start at 1 or 0, and both the factory and purchase dates start invalid.
        const AssetCardInput card = ClearedAssetCard(QDate(2026, 5, 6), "第一操作员");
        QCOMPARE(card.zcbh, QString());
        QCOMPARE(card.zcsl, QString("1"));
        QCOMPARE(card.dj, QString("0"));
        QCOMPARE(card.yjsynx, QString("1"));
        QCOMPARE(card.zjff, QString::fromUtf8("不计提折旧"));
        QCOMPARE(card.zdysz[3], QString("0"));
        QVERIFY(!card.ccrq.isValid());
        QVERIFY(!card.gzrq.isValid());
        QCOMPARE(card.djrq, QDate(2026, 5, 6));
        QCOMPARE(card.djr, QString::fromUtf8("第一操作员"));
        QVERIFY(!card.batch);
        QCOMPARE(card.batchCount, QString());
    }
};

QTEST_GUILESS_MAIN(TestAssetCardCheck)
#include "tst_assetcardcheck.moc"
