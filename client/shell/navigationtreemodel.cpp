/*
 * Builds the navigation tree under an all-assets root from the database and maps a chosen node to
 * a register query condition. BuildNavigationTree adds, in order: the category hierarchy from
 * zcfl, a fixed depreciation-method branch, lists of acquisition ways, usage states and locations,
 * the department hierarchy from bmfl, and the custodians. Each of these is read in id order. A
 * DbError anywhere stops the build and is kept in the result's error, next to whatever nodes were
 * added so far. ConditionForNode turns a leaf kind and its value into an AssetRegisterQuery
 * condition.
 */
#include "navigationtreemodel.h"

#include "assetregisterquery.h"
#include "db.h"

#include <QHash>

namespace lumora {

namespace {

// Nodes are addressed by their index path from the root while the tree grows, since the
// children lists reallocate.
using NodePath = QList<int>;

// Follows the indexes from the root; an empty path gives the root itself. The reference holds only
// until the next append into a list on that path.
NavNode &nodeAt(NavNode &root, const NodePath &path)
{
    NavNode *node = &root;
    for (int index : path)
        node = &node->children[index];
    return *node;
}

// Returns the new child's path; for example, parent {0} that already has two children gives {0,
// 2}. The parent is found afresh from its path, so earlier appends cannot leave it dangling.
NodePath appendChild(NavNode &root, const NodePath &parent, NavNode child)
{
    NavNode &node = nodeAt(root, parent);
    node.children.append(std::move(child));
    NodePath path = parent;
    path.append(int(node.children.size()) - 1);
    return path;
}

// The message used when a row's pid names a row not yet seen in id order.
QString parentMissing(const QString &table, int id, int pid)
{
    return QStringLiteral("%1 中 id 为 %2 的行的上级（pid = %3）还没有出现。").arg(table).arg(id).arg(pid);
}

// Categories: the pid -1 row is a branch under the root; the others hang under the row whose
// id is their pid, which must come first in id order.
void addCategories(NavNode &root)
{
    SqlQuery query(QStringLiteral("SELECT id, pid, lb_id, lb_name FROM zcfl ORDER BY id"));
    query.exec();
    QHash<int, NodePath> byId;
    while (query.next()) {
        const int id = query.integer(0);
        const int pid = query.integer(1);
        const QString code = query.text(2);
        const QString name = query.text(3);
        // A top-level category's caption and value are both its name.
        if (pid == -1) {
            byId.insert(id, appendChild(root, {}, {NavNodeKind::CategoryBranch, name, name, {}}));
            continue;
        }
        const auto parent = byId.constFind(pid);
        if (parent == byId.cend())
            throw DbError(parentMissing(QStringLiteral("zcfl"), id, pid));
        // A sub-category is captioned "code.name", and its value is the text before the first dot.
        // For example, code 01 and name Land give caption 01.Land and value 01.
        const QString caption = code + u'.' + name;
        byId.insert(
            id, appendChild(root, *parent, {NavNodeKind::Category, caption, CategoryCodeOf(caption), {}}));
    }
}

void addDepartments(NavNode &root)
{
    SqlQuery query(QStringLiteral("SELECT id, pid, bm_name FROM bmfl ORDER BY id"));
    query.exec();
    QHash<int, NodePath> byId;
    while (query.next()) {
        const int id = query.integer(0);
        const int pid = query.integer(1);
        const QString name = query.text(2);
        // Every pid -1 row of bmfl becomes a branch with the fixed department heading as caption,
        // not its own name.
        if (pid == -1) {
            const QString caption = QStringLiteral("使用部门");
            byId.insert(id, appendChild(root, {}, {NavNodeKind::DepartmentBranch, caption, caption, {}}));
            continue;
        }
        const auto parent = byId.constFind(pid);
        if (parent == byId.cend())
            throw DbError(parentMissing(QStringLiteral("bmfl"), id, pid));
        const NavNode &parentNode = nodeAt(root, *parent);
        // The path runs from the top-level department down; the branch node is no part of it.
        const QString path =
            parentNode.kind == NavNodeKind::Department ? parentNode.value + u'/' + name : name;
        byId.insert(id, appendChild(root, *parent, {NavNodeKind::Department, name, path, {}}));
    }
}

// Adds one branch with a fixed caption under the root, then one leaf per result row. The row's
// first column is both the leaf's caption and its value.
void addList(NavNode &root, NavNodeKind branchKind, const QString &caption, NavNodeKind leafKind,
             const QString &sql)
{
    const NodePath branch = appendChild(root, {}, {branchKind, caption, caption, {}});
    SqlQuery query(sql);
    query.exec();
    while (query.next()) {
        const QString text = query.text(0);
        appendChild(root, branch, {leafKind, text, text, {}});
    }
}

} // namespace

const QStringList &DepreciationMethods()
{
    // The leaves of the method branch follow the order of this list.
    static const QStringList methods = {"不计提折旧", "平均年限法", "年数总和法", "双倍余额递减法"};
    return methods;
}

NavigationTreeBuild BuildNavigationTree()
{
    NavigationTreeBuild build;
    build.root = {NavNodeKind::Root, QStringLiteral("所有资产"), QStringLiteral("所有资产"), {}};
    NavNode &root = build.root;
    // The branches appear under the root in the order of these calls.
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
        // The nodes built before the failure stay in build.root.
        build.error = error.message();
    }
    return build;
}

SqlCondition ConditionForNode(NavNodeKind kind, const QString &value)
{
    // Department uses the slash path built in addDepartments. The other leaf kinds, Category
    // aside, match their column's whole text. The root and every branch kind give a default
    // SqlCondition.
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
    default:
        return {};
    }
}

QString CategoryCodeOf(const QString &caption)
{
    // A caption without a dot gives an empty code.
    const qsizetype dot = caption.indexOf(u'.');
    return dot < 0 ? QString() : caption.left(dot);
}

} // namespace lumora
