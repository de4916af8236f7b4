/*
 * Shows the consumables categories of table dzyhpfl as a one-column tree. load rebuilds every item
 * from LoadPidTree, storing each row's id under kIdRole; nodeId reads that role back, findByName
 * searches item texts, and addNode adds one item the same way load does. Top-level items get the
 * root picture, all others the node picture.
 */
#include "consumablecategorytree.h"

#include "databaseerror.h"
#include "lazypidtree.h"
#include "messages.h"
#include "pidtree.h"
#include "waitcursor.h"

#include <functional>

namespace lumora {

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

void SetPictures(QTreeWidgetItem *item, bool root)
{
    item->setIcon(0, LazyPidTree::picture(root ? LazyPidTree::Picture::Root : LazyPidTree::Picture::Node));
}

} // namespace

ConsumableCategoryTree::ConsumableCategoryTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
}

bool ConsumableCategoryTree::load()
{
    WaitCursor wait;
    // Painting is held off while the tree is cleared and refilled, so a reload replaces the items
    // in one update.
    setUpdatesEnabled(false);
    clear();
    PidTree tree;
    bool ok = true;
    try {
        tree = LoadPidTree(QStringLiteral("dzyhpfl"), {QStringLiteral("fl_name")});
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        ok = false;
    }
    // The lambda calls itself for each child, which needs a std::function it can capture by
    // reference; top is true only for items made directly under the widget.
    const std::function<void(QTreeWidgetItem *, const PidTreeNode &, bool)> add =
        [&](QTreeWidgetItem *parent, const PidTreeNode &node, bool top) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
            item->setText(0, node.values.value(0));
            item->setData(0, kIdRole, node.id);
            SetPictures(item, top);
            for (const PidTreeNode &child : node.children)
                add(item, child, false);
        };
    for (const PidTreeNode &top : tree.tops)
        add(nullptr, top, true);
    setUpdatesEnabled(true);
    // An error carried by the loaded tree is shown after the items that did load; load then
    // returns false.
    if (tree.error) {
        Messages::show(MessageText{QStringLiteral("错误"), *tree.error, MessageIcon::Critical}, this);
        ok = false;
    }
    if (QTreeWidgetItem *top = root()) {
        setCurrentItem(top);
        top->setExpanded(true);
        // Expanding the first child as well shows two levels below the root on opening.
        if (top->childCount() > 0)
            top->child(0)->setExpanded(true);
    }
    return ok;
}

int ConsumableCategoryTree::nodeId(const QTreeWidgetItem *item)
{
    // A null item gives -1; an item without the role gives 0 from toInt.
    return item ? item->data(0, kIdRole).toInt() : -1;
}

QTreeWidgetItem *ConsumableCategoryTree::findByName(const QString &name) const
{
    // The iterator needs a non-const tree, hence the cast; it walks items depth-first and the
    // first item with that exact text wins when names repeat.
    for (QTreeWidgetItemIterator it(const_cast<ConsumableCategoryTree *>(this)); *it; ++it) {
        if ((*it)->text(0) == name)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *ConsumableCategoryTree::addNode(QTreeWidgetItem *parent, int id, const QString &name)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, name);
    item->setData(0, kIdRole, id);
    SetPictures(item, false);
    return item;
}

} // namespace lumora
