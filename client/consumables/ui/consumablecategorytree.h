// The consumables category tree as the category window and the catalogue show it: read whole
// through LoadPidTree, each node holding its row's id, the root "所有分类" on top.
#pragma once

#include <QTreeWidget>

namespace lumora {

class ConsumableCategoryTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit ConsumableCategoryTree(QWidget *parent = nullptr);

    // Reads the tree again: the root ends selected and expanded, and its first child expanded.
    // A database error or a row met before its parent is shown; the nodes read so far stay.
    bool load();
    static int nodeId(const QTreeWidgetItem *item);
    QTreeWidgetItem *root() const { return topLevelItem(0); }
    bool isRoot(const QTreeWidgetItem *item) const { return item && item == root(); }
    // The first node in tree order whose text is name; nullptr when none is.
    QTreeWidgetItem *findByName(const QString &name) const;
    // A node for a row added meanwhile, as the last child of parent.
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, int id, const QString &name);
};

} // namespace lumora
