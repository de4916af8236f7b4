/*
 * Fills a tree widget from BuildNavigationTree, one item per node with its kind and value stored
 * in item roles, and turns the current node into a register query through ConditionForNode. A
 * rebuild sets m_building so the item changes it makes emit nothing; LoadTree_Zcfl then sends one
 * query itself. A context menu saves the tree's width.
 */
#include "navigationtree.h"

#include "commandicons.h"
#include "databaseerror.h"
#include "db.h"
#include "messages.h"
#include "navigationtreewidth.h"
#include "waitcursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace lumora {

NavigationTree::NavigationTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setToolTip(QStringLiteral("鼠标左健拖动导航栏右边框调整宽度\n\n鼠标右键功能项保存左侧导航栏宽度"));
    // Each is made once and shared by the nodes: making a picture decodes its image files.
    m_levelIcons = {CommandIcons::forName(QStringLiteral("tree:root")),
                    CommandIcons::forName(QStringLiteral("tree:branch")),
                    CommandIcons::forName(QStringLiteral("tree:leaf"))};

    PopupMenu2 = new QMenu(this);
    pop_save_left_width = PopupMenu2->addAction(QStringLiteral("保存左侧导航栏的宽度"));
    connect(pop_save_left_width, &QAction::triggered, this, &NavigationTree::pop_save_left_widthClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(viewport()->mapToGlobal(pos)); });

    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_building && current)
            TreeView1Change();
    });
}

void NavigationTree::addNodes(QTreeWidgetItem *parent, const NavNode &node, int level,
                              const QList<QIcon> &icons)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, node.caption);
    item->setData(0, KindRole, int(node.kind));
    item->setData(0, ValueRole, node.value);
    // Icons go by depth, and the last one serves every deeper level: with three icons, level 0
    // gets root, 1 gets branch, and level 4 takes min(4, 2), the leaf.
    item->setIcon(0, icons[std::min(level, int(icons.size()) - 1)]);
    for (const NavNode &child : node.children)
        addNodes(item, child, level + 1, icons);
}

void NavigationTree::LoadTree_Zcfl()
{
    buildTree();
    TreeView1Change();
}

void NavigationTree::buildTree()
{
    WaitCursor wait;
    m_building = true;
    // Updates are off while the tree is cleared and refilled, so it repaints once.
    setUpdatesEnabled(false);
    clear();
    const NavigationTreeBuild build = BuildNavigationTree();
    // Whatever root was built is added even when the build reports an error.
    addNodes(nullptr, build.root, 0, m_levelIcons);
    if (build.error) {
        // The busy cursor is dropped before the error box so the box does not appear under it.
        wait.restore();
        ShowDatabaseError(*build.error, DatabaseAction::Read, this);
    }
    setUpdatesEnabled(true);

    // addNodes always adds the root, so the first top-level item exists here.
    QTreeWidgetItem *root = topLevelItem(0);
    setCurrentItem(root);
    // Cleared only after setCurrentItem, so selecting the root emits no query; the caller asks for
    // one.
    m_building = false;
    if (root->childCount() > 0)
        root->setExpanded(true);
    // Only the first category branch under the root is opened, and only when it has children;
    // later branches stay closed.
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *branch = root->child(i);
        if (NavNodeKind(branch->data(0, KindRole).toInt()) == NavNodeKind::CategoryBranch) {
            if (branch->childCount() > 0)
                branch->setExpanded(true);
            break;
        }
    }
}

SqlCondition NavigationTree::conditionOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    return ConditionForNode(NavNodeKind(item->data(0, KindRole).toInt()),
                            item->data(0, ValueRole).toString());
}

void NavigationTree::TreeView1Change()
{
    emit registerQueryRequested(conditionOf(currentItem()));
}

QTreeWidgetItem *NavigationTree::findItem(const QString &caption, NavNodeKind kind) const
{
    // The same caption can appear under several kinds, so the first exact match of the wanted kind
    // is taken; none gives nullptr.
    const QList<QTreeWidgetItem *> found = findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : found) {
        if (NavNodeKind(item->data(0, KindRole).toInt()) == kind)
            return item;
    }
    return nullptr;
}

void NavigationTree::pop_save_left_widthClick()
{
    try {
        // A failed save shows the database error and skips the success message.
        SaveNavigationTreeWidth(width());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    Messages::info(QStringLiteral("提醒"), QStringLiteral("左侧导航树宽度保存成功！"), this);
}

} // namespace lumora
