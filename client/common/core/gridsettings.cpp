/*
 * Holds a fixed table of display settings for each known grid key, plus lookups over one
 * GridSettings. The table is built once, on first use, from helpers that pair a list of field
 * names with one shared format. Per-field lookups ignore case and return the first match.
 * GridSettingsFor returns a copy of the table entry, or a default one for an unknown key, so
 * callers can change their copy freely.
 */
#include "gridsettings.h"

#include <QHash>

namespace lumora {

// The number is not scaled before the sign is appended: with kPercent, a value that renders as
// 12.50 at two decimals shows as 12.50%.
QString GridNumberFormat::format(const Money &value) const
{
    QString text = value.toText(decimals);
    if (percent)
        text += u'%';
    return text;
}

// Case is ignored, so "ZCMC" matches an entry "zcmc".
bool GridSettings::isLeftAligned(const QString &field) const
{
    return leftAligned.contains(field, Qt::CaseInsensitive);
}

// This is a linear scan, so if a field is listed twice the first pair wins; nullopt means the
// field has no format of its own.
std::optional<GridNumberFormat> GridSettings::formatOf(const QString &field) const
{
    for (const auto &[name, format] : formats) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

// The pointer points into footerSums, so it stays valid only while this GridSettings object lives
// and its footerSums list is not changed.
const GridFooterSum *GridSettings::footerSumOf(const QString &field) const
{
    for (const GridFooterSum &sum : footerSums) {
        if (sum.field.compare(field, Qt::CaseInsensitive) == 0)
            return &sum;
    }
    return nullptr;
}

// Fields come back in declaration order, and duplicates are kept.
QStringList GridSettings::footerSumFields() const
{
    QStringList fields;
    for (const GridFooterSum &sum : footerSums)
        fields << sum.field;
    return fields;
}

namespace {

// kTwo and kThree give two and three decimals; kPercent gives two decimals followed by a literal
// %.
constexpr GridNumberFormat kTwo{2, false};
constexpr GridNumberFormat kThree{3, false};
constexpr GridNumberFormat kPercent{2, true};

// Gives every field the same format; lists built this way are joined with + so that one grid can
// mix formats.
QList<QPair<QString, GridNumberFormat>> formatted(const QStringList &fields, GridNumberFormat format)
{
    QList<QPair<QString, GridNumberFormat>> list;
    for (const QString &field : fields)
        list.append({field, format});
    return list;
}

// Leaving the format out makes a sum with no format of its own: sums({"ssl"}) + sums({"szje"},
// kTwo) gives ssl unformatted and szje with two decimals.
QList<GridFooterSum> sums(const QStringList &fields, std::optional<GridNumberFormat> format = std::nullopt)
{
    QList<GridFooterSum> list;
    for (const QString &field : fields)
        list.append({field, format});
    return list;
}

// Each block starts from a default GridSettings, so any field it leaves unset keeps its default:
// alignColumns, centreFooters and freezable are true, and footerLabel is empty. All 15 keys
// differ; because QHash::insert replaces, a repeated key would silently overwrite the earlier
// block.
QHash<QString, GridSettings> buildSettings()
{
    QHash<QString, GridSettings> all;
    // add takes the settings by value and moves them into the hash; the lambda holds a reference
    // to all.
    auto add = [&all](GridSettings settings) { all.insert(settings.key, std::move(settings)); };

    {
        GridSettings s;
        s.key = QStringLiteral("zcinfo");
        s.leftAligned = {"zcmc",   "xxpz",   "sybm",   "zcfl",   "bz",     "zdylb1", "zdylb2",
                         "zdylb3", "zdylb4", "zdywb1", "zdywb2", "zdywb3", "zdywb4"};
        // jczl is shown as a percentage but has no footer sum.
        s.formats = formatted({"dj", "yz", "ljzj", "jz"}, kThree) + formatted({"jczl"}, kPercent);
        // The money-like sums use three decimals, matching their columns; the count and custom
        // fields get no format.
        s.footerSums =
            sums({"yz", "ljzj", "jz"}, kThree) + sums({"zcsl", "zdysz1", "zdysz2", "zdysz3", "zdysz4"});
        // Only zcinfo and fszc set a footer label; every other grid keeps it empty.
        s.footerLabel = QStringLiteral("数据记录：");
        s.saveMessage = QStringLiteral("固定资产管理表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("fszc");
        s.leftAligned = {"szcbh", "szcmc", "sbz"};
        s.formats = formatted({"sdj", "szje"}, kTwo);
        s.footerSums = sums({"ssl"}) + sums({"szje"}, kTwo);
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("附属固定资产表格属性保存成功！");
        // fszc is the only grid in the table that cannot be frozen.
        s.freezable = false;
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("bgry");
        s.leftAligned = {"bmmc", "sfzh", "lxdh", "sj", "lxdz", "bz"};
        s.saveMessage = QStringLiteral("保管人员资料管理表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzyhpgl");
        s.leftAligned = {"wpmc", "bz"};
        s.formats = formatted({"ysdj"}, kTwo);
        s.footerSums = sums({"kcsl"});
        s.saveMessage = QStringLiteral("物品资料管理表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcpd");
        // With alignColumns false, leftAligned is not needed, and this block leaves it empty;
        // zcpdinfo is set up the same way.
        s.alignColumns = false;
        s.formats = formatted({"yz"}, kTwo);
        s.footerSums = sums({"yz"}, kTwo) + sums({"zcsl", "pdsl", "yksl"});
        s.centreFooters = false;
        s.saveMessage = QStringLiteral("资产盘点情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcpdinfo");
        s.alignColumns = false;
        s.formats = formatted({"dj", "yz"}, kTwo);
        s.footerSums = sums({"yz"}, kTwo) + sums({"zcsl", "pdsl", "yksl"});
        s.centreFooters = false;
        s.saveMessage = QStringLiteral("资产盘点表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zczj");
        s.leftAligned = {"zcbh", "zcmc", "zcfl", "sybm"};
        s.formats = formatted({"yz", "byzj", "ljzj", "jz", "cz"}, kThree) + formatted({"jczl"}, kPercent);
        s.footerSums = sums({"yz", "byzj", "ljzj", "jz", "cz"}, kThree) + sums({"zcsl"});
        s.centreFooters = false;
        s.saveMessage = QStringLiteral("资产折旧情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzrkinfo");
        s.leftAligned = {"wpmc", "gysmc", "bz"};
        s.formats = formatted({"dj", "zje"}, kTwo);
        s.footerSums = sums({"sl"}) + sums({"zje"}, kTwo);
        s.saveMessage = QStringLiteral("入库详单表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzckinfo");
        s.leftAligned = {"wpmc", "gysmc", "lybm", "bz"};
        s.formats = formatted({"dj", "zje"}, kTwo);
        s.footerSums = sums({"sl"}) + sums({"zje"}, kTwo);
        s.saveMessage = QStringLiteral("出库详单表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("dzpdinfo");
        s.leftAligned = {"wpmc", "bz"};
        s.formats = formatted({"cbj", "ykje"}, kTwo);
        s.footerSums = sums({"kcsl", "pdsl", "yksl"}) + sums({"ykje"}, kTwo);
        s.saveMessage = QStringLiteral("盘点详单表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcql");
        s.leftAligned = {"zcbh", "zcmc", "sybm", "bz"};
        s.saveMessage = QStringLiteral("资产清理情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcjc");
        s.leftAligned = {"zcbh", "zcmc", "jcbm", "jybm", "bz"};
        s.footerSums = sums({"jysl"});
        s.saveMessage = QStringLiteral("资产借出情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcgh");
        s.leftAligned = {"zcbh", "zcmc", "jcbm", "jybm", "bz"};
        s.footerSums = sums({"jysl"});
        s.saveMessage = QStringLiteral("资产归还情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcdb");
        s.leftAligned = {"zcbh", "zcmc", "dcbm", "drbm", "bz"};
        s.saveMessage = QStringLiteral("资产调拨情况表格属性保存成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("zcwx");
        s.leftAligned = {"zcbh", "zcmc", "sybm", "wxqk", "xlyy", "pjsm", "bz"};
        s.formats = formatted({"wxfy"}, kTwo);
        s.footerSums = sums({"wxfy"}, kTwo);
        s.saveMessage = QStringLiteral("资产维修情况表格属性保存成功！");
        add(s);
    }
    return all;
}

// A function-local static, built on the first call; C++11 makes that initialisation thread-safe.
const QHash<QString, GridSettings> &allSettings()
{
    static const QHash<QString, GridSettings> settings = buildSettings();
    return settings;
}

} // namespace

// The key lookup here is case-sensitive, unlike the field lookups. For an unknown key such as
// "xyz", the result has that key, the generic save message, and every other field at its default.
GridSettings GridSettingsFor(const QString &key)
{
    const auto found = allSettings().constFind(key);
    if (found != allSettings().constEnd())
        return *found;
    GridSettings settings;
    settings.key = key;
    settings.saveMessage = QStringLiteral("表格属性保存成功！");
    return settings;
}

// QHash order is arbitrary, so the keys are sorted. Only keys built into the table are listed.
QStringList GridSettingsKeys()
{
    QStringList keys = allSettings().keys();
    keys.sort();
    return keys;
}

} // namespace lumora
