// The navigation tree at the left of the main window: assets by category, depreciation method,
// acquisition way, usage state, storage location, department and custodian.
#pragma once

#include "navigationtreemodel.h"
#include "sqlcondition.h"

#include <QTreeWidget>

class QAction;
class QMenu;

namespace lumora {

class NavigationTree : public QTreeWidget {
    Q_OBJECT

public:
    // Roles of every item: its NavNodeKind and the value it filters on.
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit NavigationTree(QWidget *parent = nullptr);

    // Rebuilds the whole tree from the base data, then selects the root (all assets) and
    // announces it. A build error is shown and the branches built so far stay.
    void LoadTree_Zcfl();
    // The same without the announcement: the caller lists the root's assets when it suits it.
    void buildTree();
    // Turns the selected node into the asset list's condition and announces it.
    void TreeView1Change();
    // Stores the tree's width for every workstation.
    void pop_save_left_widthClick();

    SqlCondition conditionOf(const QTreeWidgetItem *item) const;
    // The first item with this caption under a branch item's subtree (tests and callers that
    // restore a selection), or nullptr.
    QTreeWidgetItem *findItem(const QString &caption, NavNodeKind kind) const;

    QMenu *PopupMenu2;
    QAction *pop_save_left_width;

signals:
    // The asset list is to show the assets of the chosen node (no condition: every asset).
    void registerQueryRequested(const lumora::SqlCondition &condition);

private:
    // icons: the root's, the branches' and the leaves' pictures, made once for the whole tree.
    void addNodes(QTreeWidgetItem *parent, const NavNode &node, int level, const QList<QIcon> &icons);
    bool m_building = false;
    // The root's, the branches' and the leaves' pictures: made with the tree, like the tool bar's,
    // so neither the first show nor a rebuild decodes their image files.
    QList<QIcon> m_levelIcons;
};

} // namespace lumora
