/*
 * Keeps per-grid display settings in one process-wide table keyed by grid key: alignment, number
 * formats, footer sums, date columns and messages. The table starts with two grids and grows
 * through RegisterGridSettings. Lookups by field compare without regard to case. GridSettingsFor
 * returns a copy and falls back to plain settings for an unknown key.
 */
#include "gridsettings.h"

#include <QHash>

namespace lumora {

QString GridNumberFormat::format(const Money &value) const
{
    QString text = value.toText(decimals);
    // The percent sign is appended to the text as it stands; this function doesn't scale the
    // value.
    if (percent)
        text += u'%';
    return text;
}

bool GridSettings::isLeftAligned(const QString &field) const
{
    return leftAligned.contains(field, Qt::CaseInsensitive);
}

bool GridSettings::holdsDates(const QString &field) const
{
    return dateColumns.contains(field, Qt::CaseInsensitive);
}

std::optional<GridNumberFormat> GridSettings::formatOf(const QString &field) const
{
    // When a field appears twice in formats, the first pair wins.
    for (const auto &[name, format] : formats) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

const GridFooterSum *GridSettings::footerSumOf(const QString &field) const
{
    for (const GridFooterSum &sum : footerSums) {
        if (sum.field.compare(field, Qt::CaseInsensitive) == 0)
            return &sum;
    }
    return nullptr;
}

// Field names come back in footerSums order and as written, not lower-cased.
QStringList GridSettings::footerSumFields() const
{
    QStringList fields;
    for (const GridFooterSum &sum : footerSums)
        fields << sum.field;
    return fields;
}

QList<QPair<QString, GridNumberFormat>> GridFormats(const QStringList &fields, GridNumberFormat format)
{
    QList<QPair<QString, GridNumberFormat>> list;
    for (const QString &field : fields)
        list.append({field, format});
    return list;
}

QList<GridFooterSum> GridSums(const QStringList &fields, std::optional<GridNumberFormat> format)
{
    QList<GridFooterSum> list;
    for (const QString &field : fields)
        list.append({field, format});
    return list;
}

namespace {

// The register's own grids; every other list's owner registers its settings.
QHash<QString, GridSettings> buildSettings()
{
    QHash<QString, GridSettings> all;
    auto add = [&all](GridSettings settings) { all.insert(settings.key, std::move(settings)); };

    {
        GridSettings s;
        s.key = QStringLiteral("zcinfo");
        s.leftAligned = {"zcmc",   "xxpz",   "sybm",   "zcfl",   "bz",     "zdylb1", "zdylb2",
                         "zdylb3", "zdylb4", "zdywb1", "zdywb2", "zdywb3", "zdywb4"};
        // Four money columns show three decimals and jczl is shown as a percent.
        s.formats =
            GridFormats({"dj", "yz", "ljzj", "jz"}, kGridThreeDecimals) + GridFormats({"jczl"}, kGridPercent);
        // yz, ljzj and jz are summed with three decimals; the other summed columns are given no
        // format.
        s.footerSums = GridSums({"yz", "ljzj", "jz"}, kGridThreeDecimals) +
                       GridSums({"zcsl", "zdysz1", "zdysz2", "zdysz3", "zdysz4"});
        s.footerLabel = QStringLiteral("数据记录：");
        // Wide enough for a whole date from the start: rows patched into an empty list keep it.
        s.dateColumns = {"ccrq", "gzrq", "djrq", "zdyrq1", "zdyrq2", "zdyrq3"};
        s.saveMessage = QStringLiteral("固定资产管理表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("固定资产管理表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("固定资产管理表格显示字段显示设置成功！");
        add(s);
    }
    {
        GridSettings s;
        s.key = QStringLiteral("fszc");
        s.leftAligned = {"szcbh", "szcmc", "sbz"};
        s.formats = GridFormats({"sdj", "szje"}, kGridTwoDecimals);
        s.footerSums = GridSums({"ssl"}) + GridSums({"szje"}, kGridTwoDecimals);
        s.footerLabel = QStringLiteral("合计：");
        s.saveMessage = QStringLiteral("附属固定资产表格属性保存成功！");
        s.columnDialogCaption = QStringLiteral("附属资产表格显示字段设置");
        s.columnDialogMessage = QStringLiteral("附属资产表格字段显示设置成功！");
        // Of the two grids built here, only this one turns freezable off.
        s.freezable = false;
        add(s);
    }
    return all;
}

QHash<QString, GridSettings> &allSettings()
{
    // Built once on first use; later registrations change this same table for the rest of the
    // process.
    static QHash<QString, GridSettings> settings = buildSettings();
    return settings;
}

} // namespace

void RegisterGridSettings(GridSettings settings)
{
    // The key is copied first, so insert never reads a member of the settings being moved from.
    const QString key = settings.key;
    // A key already present, including a built-in one, is replaced.
    allSettings().insert(key, std::move(settings));
}

GridSettings GridSettingsFor(const QString &key)
{
    const auto found = allSettings().constFind(key);
    if (found != allSettings().constEnd())
        return *found;
    // An unknown key gets empty settings with only its key and a generic save message; nothing is
    // added to the table.
    GridSettings settings;
    settings.key = key;
    settings.saveMessage = QStringLiteral("表格属性保存成功！");
    return settings;
}

QStringList GridSettingsKeys()
{
    // Sorted because QHash keys come in no set order.
    QStringList keys = allSettings().keys();
    keys.sort();
    return keys;
}

} // namespace lumora
