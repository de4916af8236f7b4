// The grouped statistics report: its eight groups, the checks before a print and the rows a
// choice selects. The dialog gathers the choice; the rows come from AssetReportData::GroupedBy,
// the query the report designer manager's previews share.
#pragma once

#include "messagekind.h"
#include "sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct ReportGroup {
    QString caption;      // 使用部门
    QString column;       // sybm
    QString allValue;     // 所有部门: typed or chosen, every asset prints
    QString templateFile; // zcfz_sybm.rmf
    QString title;        // the preview's caption
    // Department and category: a picker and a typed value, matched by containment or whole.
    // The others: a drop-down list of values, matched whole.
    bool pickedValue = false;
};

// 使用部门, 资产分类, 存放地点, 使用情况, 增加方式, 折旧方法, 保管人员, 资产名称, in this order.
const QList<ReportGroup> &ReportGroups();

enum class GroupMatch { Fuzzy, Exact };

struct GroupedReportChoice {
    int group = -1;                       // index into ReportGroups(); -1: none chosen
    QString value;                        // as typed; trimmed here
    GroupMatch match = GroupMatch::Fuzzy; // used by the picked-value groups only
};

enum class GroupedReportField { Group, Value };

struct GroupedReportRefusal {
    MessageText message;
    GroupedReportField focus;
};

// No group, or an empty value: the refusal and the control to focus.
std::optional<GroupedReportRefusal> CheckGroupedReportChoice(const GroupedReportChoice &choice);

// The rows the choice prints: none for the "all" value, otherwise the group's column containing
// the value (department and category in fuzzy mode; a department path thus takes in its
// sub-departments) or equal to it. Values are bound, a fuzzy pattern LIKE-escaped. The choice
// must have passed CheckGroupedReportChoice.
SqlCondition GroupedReportCondition(const GroupedReportChoice &choice);

// "没有符合该条件的资产数据！不能打印。"
MessageText NoGroupedReportRowsMessage();

// The drop-down values of a list group: its "all" value, then the values of its source in the
// order they were entered. Throws DbError.
QStringList GroupValueItems(int group);

} // namespace lumora
