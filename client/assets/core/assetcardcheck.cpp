/*
 * Validates an asset card's typed input and converts it into an AssetRecord in one pass. A fixed
 * table of rules runs first, and the first rule that fails becomes the only refusal. Then every
 * number and amount is parsed in a set order; the first bad one is refused with its field's
 * caption, and the gross value must fit in 64 bits. Only after all of that are the texts trimmed
 * and the dates formatted into the record. GrossValue and NetValue do Money arithmetic on raw
 * units with overflow checks.
 */
#include "assetcardcheck.h"

#include "datetext.h"
#include "quotecheck.h"

#include <limits>

namespace lumora {

namespace {

using F = AssetCardField;

AssetCardRefusal refusal(const QString &text, F focus, const QString &caption = QStringLiteral("提示"),
                         MessageIcon icon = MessageIcon::Information)
{
    return {MessageText{caption, text, icon}, focus};
}

// Trims, parses in base 10, and gives nullopt for empty text, non-digits, or a value beyond int
// range.
std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The standard conversion error, naming the field.
AssetCardRefusal notAnInteger(const QString &caption, const QString &text, F focus)
{
    // An error box that quotes the trimmed text after the field's caption, with the focus on that
    // field.
    return refusal(QStringLiteral("%1：“%2”不是有效的整数值。").arg(caption, text.trimmed()), focus,
                   QStringLiteral("错误"), MessageIcon::Critical);
}

AssetCardRefusal notAnAmount(const QString &caption, const QString &text, F focus)
{
    return refusal(QStringLiteral("%1：“%2”不是有效的数值。").arg(caption, text.trimmed()), focus,
                   QStringLiteral("错误"), MessageIcon::Critical);
}

QString optionalDate(const QDate &date)
{
    // An empty date edit gives an empty string, never a formatted invalid date.
    return date.isValid() ? DateText(date) : QString();
}

} // namespace

std::optional<Money> GrossValue(qint64 quantity, Money price)
{
    // Works on raw units so the product stays exact: 125000 units × quantity 3 = 375000 units; a
    // 64-bit overflow gives nullopt instead of wrapping.
    std::int64_t units = 0;
    // Money's 64 bits hold less than DECIMAL(19,4), so what fits here fits the column.
    if (__builtin_mul_overflow(price.units(), quantity, &units))
        return std::nullopt;
    return Money::fromUnits(units);
}

std::optional<Money> NetValue(Money gross, Money depreciation)
{
    std::int64_t units = 0;
    // A depreciation larger than the gross gives a negative net value; only a 64-bit overflow is
    // refused.
    if (__builtin_sub_overflow(gross.units(), depreciation.units(), &units))
        return std::nullopt;
    return Money::fromUnits(units);
}

AssetCardCheck CheckAssetCard(const AssetCardInput &in, AssetCardMode mode,
                              const QHash<QString, QString> &customCaptions)
{
    AssetCardCheck check;
    // Batch settings count only when adding or copy-adding; in Edit mode both batch rules pass and
    // batchCount stays 0.
    const bool batch = mode != AssetCardMode::Edit && in.batch;

    // The checks in the order the operator meets them.
    struct Rule {
        // A plain function pointer, so every rule's lambda must be captureless, and the batch flag
        // is passed in as an argument.
        bool (*fails)(const AssetCardInput &, bool batch);
        const char *text;
        F focus;
        const char *caption;
        MessageIcon icon;
    };
    // When a rule fails, only refusal is set and the record keeps its defaults.
    static const Rule rules[] = {
        {[](const AssetCardInput &c, bool) { return c.zcbh.trimmed().isEmpty(); }, "请填写资产编号！", F::Edtzcbh,
         "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return HasQuote(c.zcbh); }, "资产编号中不能出现引号！", F::Edtzcbh, "提示",
         MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.zcmc.trimmed().isEmpty(); }, "请填写资产名称！", F::Cmbzcmc,
         "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.zcfl.trimmed().isEmpty(); }, "请选择资产的类别！", F::Edtssfl,
         "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.cfdd.trimmed().isEmpty(); }, "请填写该资产的存放地点！",
         F::Cmbcfdd, "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.sybm.trimmed().isEmpty(); }, "请填写该资产的使用部门！",
         F::Edtsybm, "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.bgry.trimmed().isEmpty(); }, "请填写该资产的保管人员！",
         F::Cmbbgry, "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return !c.gzrq.isValid(); }, "请填写该资产的购置日期！", F::DTgzrq, "提示",
         MessageIcon::Information},
        // Leaving the field makes a 0 quantity or batch count a 1, but the save may come first:
        // an asset of no pieces, or a batch of none announced as added, is refused here.
        {[](const AssetCardInput &c, bool) { return parseInteger(c.zcsl).value_or(1) < 1; }, "资产数量不能小于1！",
         F::Edtzcsl, "提醒", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return parseInteger(c.yjsynx) == 0; }, "使用年限不能为0！", F::Edtsynx,
         "提醒", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return c.zjff.trimmed().isEmpty(); }, "请填写该资产的折旧方法！",
         F::Cmbzjff, "提示", MessageIcon::Information},
        {[](const AssetCardInput &c, bool) { return !DepreciationMethods().contains(c.zjff.trimmed()); },
         "所填写的折旧方法不存在，请在下拉列表中选取！", F::Cmbzjff, "提示", MessageIcon::Warning},
        {[](const AssetCardInput &c, bool batch) { return batch && c.batchCount.trimmed().isEmpty(); },
         "请填写批量增加的数值！", F::Edtplzj, "提醒", MessageIcon::Information},
        {[](const AssetCardInput &c, bool batch) {
             // An unparsable count passes here through value_or(1) and is refused by the
             // conversion below: "abc" fails there, "0" fails here.
             return batch && parseInteger(c.batchCount).value_or(1) < 1;
         },
         "批量增加的数值不能小于1！", F::Edtplzj, "提醒", MessageIcon::Information},
    };
    // Rules run in table order and stop at the first failure. The quantity rule treats unparsable
    // text as 1, and the service-life rule catches only exactly 0, so "x" passes here and fails
    // conversion, while a negative life passes both.
    for (const Rule &rule : rules) {
        if (rule.fails(in, batch)) {
            // The text and caption are UTF-8 literals, converted here.
            check.refusal = refusal(QString::fromUtf8(rule.text), rule.focus, QString::fromUtf8(rule.caption), rule.icon);
            return check;
        }
    }

    // Every conversion before anything is written: a card that cannot become a whole record
    // stores nothing.
    AssetRecord &r = check.record;
    // Both helpers do nothing once a refusal is set, so the first failed conversion in call order
    // wins and the later targets are left untouched.
    auto integer = [&](const QString &caption, const QString &text, F focus, int &target) {
        if (check.refusal)
            return;
        if (const std::optional<int> value = parseInteger(text))
            target = *value;
        else
            check.refusal = notAnInteger(caption, text, focus);
    };
    auto amount = [&](const QString &caption, const QString &text, F focus, Money &target) {
        if (check.refusal)
            return;
        if (const std::optional<Money> value = Money::parse(text))
            target = *value;
        else
            check.refusal = notAnAmount(caption, text, focus);
    };
    integer(QStringLiteral("资产数量"), in.zcsl, F::Edtzcsl, r.zcsl);
    amount(QStringLiteral("资产单价"), in.dj, F::Edtzcdj, r.dj);
    amount(QStringLiteral("原值"), in.yz, F::Edtyz, r.yz);
    amount(QStringLiteral("累计折旧"), in.ljzj, F::Edtljzj, r.ljzj);
    amount(QStringLiteral("净值"), in.jz, F::Edtjz, r.jz);
    amount(QStringLiteral("净残值率"), in.jczl, F::Edtjczl, r.jczl);
    integer(QStringLiteral("使用年限"), in.yjsynx, F::Edtsynx, r.yjsynx);
    // The focus targets of the four custom number fields, by index.
    static const F customNumberFields[] = {F::Edtzdysz1, F::Edtzdysz2, F::Edtzdysz3, F::Edtzdysz4};
    for (int i = 0; i < 4; ++i) {
        const QString column = QStringLiteral("zdysz%1").arg(i + 1);
        // Uses the configured caption for zdysz1..4, falling back to the factory one, so the
        // message names the field as the card labels it.
        amount(customCaptions.value(column, FactoryCustomCaptions().value(column)), in.zdysz[i],
               customNumberFields[i], r.zdysz[i]);
    }
    // The batch count is converted only in batch mode; otherwise it stays 0.
    if (batch)
        integer(QStringLiteral("批量增加"), in.batchCount, F::Edtplzj, check.batchCount);
    if (check.refusal)
        return check;
    // The product is only tested here and not stored: yz keeps its typed value; the refusal
    // focuses the price field.
    if (!GrossValue(r.zcsl, r.dj)) {
        check.refusal = refusal(QStringLiteral("资产数量与资产单价的乘积超出了能够保存的范围，请检查！"), F::Edtzcdj,
                                QStringLiteral("提示"), MessageIcon::Warning);
        return check;
    }

    r.zcbh = in.zcbh.trimmed();
    r.zcmc = in.zcmc.trimmed();
    r.ggxh = in.ggxh.trimmed();
    r.zcfl = in.zcfl.trimmed();
    r.xxpz = in.xxpz.trimmed();
    r.gbbm = in.gbbm.trimmed();
    r.sccj = in.sccj.trimmed();
    r.ccrq = optionalDate(in.ccrq);
    r.zjfs = in.zjfs.trimmed();
    r.sybm = in.sybm.trimmed();
    r.syqk = in.syqk.trimmed();
    r.cfdd = in.cfdd.trimmed();
    r.bgry = in.bgry.trimmed();
    // gzrq is always valid here, because the purchase-date rule has already refused an invalid
    // one.
    r.gzrq = DateText(in.gzrq);
    r.jldw = in.jldw.trimmed();
    r.zjff = in.zjff.trimmed();
    r.bz = in.bz.trimmed();
    r.djrq = optionalDate(in.djrq);
    r.djr = in.djr.trimmed();
    for (int i = 0; i < 4; ++i) {
        r.zdylb[i] = in.zdylb[i].trimmed();
        r.zdywb[i] = in.zdywb[i].trimmed();
    }
    for (int i = 0; i < 3; ++i)
        r.zdyrq[i] = optionalDate(in.zdyrq[i]);
    return check;
}

} // namespace lumora
