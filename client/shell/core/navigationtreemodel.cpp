/*
 * Builds the navigation tree from the base tables and maps a chosen node to an asset-register
 * condition. BuildNavigationTree adds branches in a fixed order (categories, depreciation methods,
 * acquisition ways, usage states, locations, departments, custodians), each from its own source.
 * The first DbError stops the build but keeps every branch added until then. ConditionForNode
 * later reads a node's kind and value to pick the filter.
 */
#include "navigationtreemodel.h"

#include "assetregisterquery.h"
#include "db.h"
#include "pidtree.h"

namespace lumora {

namespace {

// Children are addressed by their index path while the tree grows, since the lists reallocate.
using NodePath = QList<int>;

// Walks the index path from the root, appends the child there and returns the child's own path:
// parent {3} with two existing children gives {3, 2}.
NodePath appendChild(NavNode &root, const NodePath &parent, NavNode child)
{
    NavNode *node = &root;
    for (int index : parent)
        node = &node->children[index];
    node->children.append(std::move(child));
    NodePath path = parent;
    path.append(int(node->children.size()) - 1);
    return path;
}

// Categories: the pid -1 row is a branch under the root, the others are "code.name" nodes.
NavNode categoryNode(const PidTreeNode &row, bool top)
{
    // values hold lb_id then lb_name, in the order LoadPidTree was asked for them.
    const QString &name = row.values.at(1);
    NavNode node;
    if (top) {
        node = {NavNodeKind::CategoryBranch, name, name, {}};
    } else {
        const QString caption = row.values.at(0) + u'.' + name;
        // A row with code 0101 and name 电脑 gets the caption "0101.电脑" and the value "0101".
        node = {NavNodeKind::Category, caption, CategoryCodeOf(caption), {}};
    }
    for (const PidTreeNode &child : row.children)
        node.children.append(categoryNode(child, false));
    return node;
}

void addCategories(NavNode &root)
{
    const PidTree tree = LoadPidTree(QStringLiteral("zcfl"), {"lb_id", "lb_name"});
    for (const PidTreeNode &top : tree.tops)
        root.children.append(categoryNode(top, true));
    // Whatever LoadPidTree returned is appended first, so those rows stay in the tree even when it
    // also reports an error.
    if (tree.error)
        throw DbError(*tree.error);
}

// Departments carry their path from the top-level department down; the branch node
// ("使用部门", the pid -1 row) is no part of it.
NavNode departmentNode(const PidTreeNode &row, const QString &parentPath)
{
    const QString &name = row.values.at(0);
    const QString path = parentPath.isEmpty() ? name : parentPath + u'/' + name;
    NavNode node{NavNodeKind::Department, name, path, {}};
    for (const PidTreeNode &child : row.children)
        node.children.append(departmentNode(child, path));
    return node;
}

void addDepartments(NavNode &root)
{
    const PidTree tree = LoadPidTree(QStringLiteral("bmfl"), {"bm_name"});
    // Each top row becomes its own 使用部门 branch. Its children start their paths from an empty
    // parent, so a child 财务部 holding 会计科 gives the value "财务部/会计科".
    for (const PidTreeNode &top : tree.tops) {
        const QString caption = QStringLiteral("使用部门");
        NavNode branch{NavNodeKind::DepartmentBranch, caption, caption, {}};
        for (const PidTreeNode &child : top.children)
            branch.children.append(departmentNode(child, QString()));
        root.children.append(std::move(branch));
    }
    if (tree.error)
        throw DbError(*tree.error);
}

void addList(NavNode &root, NavNodeKind branchKind, const QString &caption, NavNodeKind leafKind,
             const QString &sql)
{
    // The branch is added before the query runs, so a failing query leaves an empty branch in the
    // partial tree.
    const NodePath branch = appendChild(root, {}, {branchKind, caption, caption, {}});
    SqlQuery query(sql);
    query.exec();
    while (query.next()) {
        const QString text = query.text(0);
        // Each leaf is appended by path, since a reference held into root's lists could be left
        // dangling when a list reallocates.
        appendChild(root, branch, {leafKind, text, text, {}});
    }
}

} // namespace

NavigationTreeBuild BuildNavigationTree()
{
    NavigationTreeBuild build;
    build.root = {NavNodeKind::Root, QStringLiteral("所有资产"), QStringLiteral("所有资产"), {}};
    NavNode &root = build.root;
    try {
        addCategories(root);
        const NodePath methods = appendChild(
            root, {},
            {NavNodeKind::MethodBranch, QStringLiteral("折旧方法"), QStringLiteral("折旧方法"), {}});
        for (const QString &method : DepreciationMethods())
            appendChild(root, methods, {NavNodeKind::Method, method, method, {}});
        addList(root, NavNodeKind::AcquisitionBranch, QStringLiteral("增加方式"), NavNodeKind::AcquisitionWay,
                QStringLiteral("SELECT zjfs FROM zjfs_set ORDER BY id"));
        addList(root, NavNodeKind::UsageBranch, QStringLiteral("使用情况"), NavNodeKind::UsageState,
                QStringLiteral("SELECT syqk FROM syqk_set ORDER BY id"));
        addList(root, NavNodeKind::LocationBranch, QStringLiteral("存放地点"), NavNodeKind::Location,
                QStringLiteral("SELECT cfdd FROM cfdd_set ORDER BY id"));
        addDepartments(root);
        addList(root, NavNodeKind::CustodianBranch, QStringLiteral("保管人员"), NavNodeKind::Custodian,
                QStringLiteral("SELECT ygxm FROM bgry ORDER BY id"));
    } catch (const DbError &error) {
        // Only DbError is caught; its message goes into the result, and the caller decides how to
        // show it.
        build.error = error.message();
    }
    return build;
}

SqlCondition ConditionForNode(NavNodeKind kind, const QString &value)
{
    switch (kind) {
    case NavNodeKind::Category:
        return AssetRegisterQuery::CategoryCode(value);
    case NavNodeKind::Method:
        return AssetRegisterQuery::WholeText(QStringLiteral("zjff"), value);
    case NavNodeKind::AcquisitionWay:
        return AssetRegisterQuery::WholeText(QStringLiteral("zjfs"), value);
    case NavNodeKind::UsageState:
        return AssetRegisterQuery::WholeText(QStringLiteral("syqk"), value);
    case NavNodeKind::Location:
        return AssetRegisterQuery::WholeText(QStringLiteral("cfdd"), value);
    case NavNodeKind::Department:
        return AssetRegisterQuery::DepartmentAndBelow(value);
    case NavNodeKind::Custodian:
        return AssetRegisterQuery::WholeText(QStringLiteral("bgry"), value);
    // Root and every branch kind get an empty condition.
    default:
        return {};
    }
}

QString CategoryCodeOf(const QString &caption)
{
    // "0101.电脑" gives "0101"; a caption without a dot gives an empty code.
    const qsizetype dot = caption.indexOf(u'.');
    return dot < 0 ? QString() : caption.left(dot);
}

} // namespace lumora
