// The navigation tree's content, built from the base data, and the asset list each node selects.
#pragma once

#include "depreciationmethods.h"
#include "sqlcondition.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumora {

enum class NavNodeKind {
    Root,              // "所有资产"
    CategoryBranch,    // the category root row (pid -1 of zcfl)
    MethodBranch,      // "折旧方法"
    AcquisitionBranch, // "增加方式"
    UsageBranch,       // "使用情况"
    LocationBranch,    // "存放地点"
    DepartmentBranch,  // "使用部门"
    CustodianBranch,   // "保管人员"
    Category,          // lb_id + "." + lb_name
    Method,
    AcquisitionWay,
    UsageState,
    Location,
    Department, // bm_name; its path is kept in value
    Custodian,
};

struct NavNode {
    NavNodeKind kind = NavNodeKind::Root;
    QString caption;
    // What the node filters on: a category's code, a department's path, else the caption.
    QString value;
    QList<NavNode> children;
};

struct NavigationTreeBuild {
    NavNode root;
    // Set when building stopped early (a database error, or a row met before its parent);
    // root holds the branches built until then.
    std::optional<QString> error;
};

// Runs the six queries of the tree one after the other.
NavigationTreeBuild BuildNavigationTree();

// The asset list condition of a node: none for the root and the branch nodes.
SqlCondition ConditionForNode(NavNodeKind kind, const QString &value);

// The text before the first "." of a category caption; empty when it has none.
QString CategoryCodeOf(const QString &caption);

} // namespace lumora
