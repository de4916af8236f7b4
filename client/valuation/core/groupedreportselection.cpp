/*
 * Defines the eight report groups and the checks and condition that a grouped report choice goes
 * through. CheckGroupedReportChoice runs first; GroupedReportCondition throws on the same bad
 * group index that the check refuses.
 */
#include "groupedreportselection.h"

#include "assetcardinput.h"
#include "assetregisterquery.h"
#include "depreciationmethods.h"
#include "dictionaryvalues.h"

#include <stdexcept>

namespace lumora {

namespace {

// Template and title derive from column and caption: ("使用部门", "sybm") gives zcfz_sybm.rmf and
// 固定资产按“使用部门”分组统计报表.
ReportGroup Group(const char *caption, const char *column, const char *allValue, bool picked)
{
    ReportGroup group;
    group.caption = QString::fromUtf8(caption);
    group.column = QString::fromLatin1(column);
    group.allValue = QString::fromUtf8(allValue);
    group.templateFile = QStringLiteral("zcfz_%1.rmf").arg(group.column);
    group.title = QStringLiteral("固定资产按“%1”分组统计报表").arg(group.caption);
    group.pickedValue = picked;
    return group;
}

MessageText Reminder(const QString &text)
{
    return {QStringLiteral("提醒"), text, MessageIcon::Information};
}

} // namespace

const QList<ReportGroup> &ReportGroups()
{
    static const QList<ReportGroup> groups{
        Group("使用部门", "sybm", "所有部门", true),  Group("资产分类", "zcfl", "所有分类", true),
        Group("存放地点", "cfdd", "所有地点", false), Group("使用情况", "syqk", "所有情况", false),
        Group("增加方式", "zjfs", "所有方式", false), Group("折旧方法", "zjff", "所有方法", false),
        Group("保管人员", "bgry", "所有人员", false), Group("资产名称", "zcmc", "所有名称", false),
    };
    return groups;
}

std::optional<GroupedReportRefusal> CheckGroupedReportChoice(const GroupedReportChoice &choice)
{
    // The group is checked before the value, so a missing group is reported even when the value is
    // blank too.
    if (choice.group < 0 || choice.group >= ReportGroups().size())
        return GroupedReportRefusal{Reminder(QStringLiteral("请选择要统计分组的项目！")),
                                    GroupedReportField::Group};
    if (choice.value.trimmed().isEmpty())
        return GroupedReportRefusal{Reminder(QStringLiteral("请选择分组条件！")), GroupedReportField::Value};
    return std::nullopt;
}

SqlCondition GroupedReportCondition(const GroupedReportChoice &choice)
{
    if (choice.group < 0 || choice.group >= ReportGroups().size())
        throw std::invalid_argument("no report group chosen");
    const ReportGroup &group = ReportGroups().at(choice.group);
    const QString value = choice.value.trimmed();
    // The comparison is exact but on the trimmed value, so " 所有部门 " still selects every asset.
    if (value == group.allValue)
        return {};
    // A list group ignores the match mode and always matches whole.
    if (group.pickedValue && choice.match == GroupMatch::Fuzzy)
        return AssetRegisterQuery::ContainsText(group.column, value);
    return AssetRegisterQuery::WholeText(group.column, value);
}

MessageText NoGroupedReportRowsMessage()
{
    return Reminder(QStringLiteral("没有符合该条件的资产数据！不能打印。"));
}

QStringList GroupValueItems(int group)
{
    QStringList items{ReportGroups().at(group).allValue};
    const QString column = ReportGroups().at(group).column;
    // sybm and zcfl, the picked groups, get only their "all" value; the four dictionary groups
    // read the set named after their column, e.g. cfdd_set.
    if (column == u"cfdd" || column == u"syqk" || column == u"zjfs" || column == u"zcmc")
        items << DictionaryValues(column + QStringLiteral("_set"));
    else if (column == u"zjff")
        items << DepreciationMethods();
    else if (column == u"bgry")
        items << CustodianNames();
    return items;
}

} // namespace lumora
