/*
 * A QTreeWidget over the id/pid rows of a table, read through LoadPidTreeChildren. reload builds
 * the root and the top level, and expanding any other item reads its children again, replacing
 * them. m_filling keeps the itemExpanded handler quiet while the code expands items itself. Each
 * node's id sits under kIdRole, where findNode searches by id, and quickFind loads the whole tree
 * before searching by text. currentChanged swaps the icons between the selected node and the one
 * left.
 */
#include "lazypidtree.h"

#include "databaseerror.h"
#include "db.h"
#include "pidtree.h"
#include "themeicon.h"
#include "waitcursor.h"

#include <QHeaderView>

#include <functional>

namespace lumora {

namespace {

// The role holding each item's id; nodeId reads it and gives 0 for a null item.
constexpr int kIdRole = Qt::UserRole + 1;

} // namespace

LazyPidTree::LazyPidTree(PidTreeSource source, QWidget *parent) : QTreeWidget(parent), m_source(std::move(source))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Skips the root, whose children come from reload, and expansions made while filling.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!m_filling && item != root())
            loadChildren(item);
    });
}

bool LazyPidTree::reload()
{
    WaitCursor wait;
    // Set before the tree is cleared and the root expanded, so neither of these starts a load.
    m_filling = true;
    setUpdatesEnabled(false);
    clear();
    auto *top = new QTreeWidgetItem(this, {m_source.rootText});
    top->setData(0, kIdRole, m_source.rootId);
    top->setIcon(0, picture(Picture::Root));
    bool ok = true;
    try {
        // The top level is read with rootId as its parent.
        for (const PidTreeChild &child : LoadPidTreeChildren(m_source.table, m_source.textColumn, m_source.rootId))
            addNode(top, child.id, child.text, child.hasChild);
    } catch (const DbError &error) {
        // After an error the code below still runs: the root is selected and expanded with the
        // children added so far.
        ok = false;
        setUpdatesEnabled(true);
        m_filling = false;
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    setUpdatesEnabled(true);
    setCurrentItem(top);
    top->setExpanded(true);
    m_filling = false;
    return ok;
}

bool LazyPidTree::loadChildren(QTreeWidgetItem *item)
{
    WaitCursor wait;
    try {
        // Read before anything is removed, so a failed read keeps the existing children.
        const QList<PidTreeChild> children = LoadPidTreeChildren(m_source.table, m_source.textColumn, nodeId(item));
        // Saved and restored rather than cleared, because expandWhole calls this while already
        // filling.
        const bool filling = m_filling;
        m_filling = true;
        qDeleteAll(item->takeChildren());
        for (const PidTreeChild &child : children)
            addNode(item, child.id, child.text, child.hasChild);
        m_filling = filling;
        return true;
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
}

// Loads every branch depth-first with its own signals blocked; after the first failed load the
// walk adds nothing more.
bool LazyPidTree::expandWhole()
{
    // The branches are read again, so the selected node is found again by its id.
    const int current = currentItem() ? nodeId(currentItem()) : m_source.rootId;
    const QSignalBlocker block(this);
    const bool filling = m_filling;
    m_filling = true;
    bool ok = true;
    std::function<void(QTreeWidgetItem *)> open = [&](QTreeWidgetItem *item) {
        if (!ok)
            return;
        // Only nodes showing the indicator are read; nodes added as childless are just expanded.
        if (item != root() && item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
            ok = loadChildren(item);
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            open(item->child(i));
    };
    if (root())
        open(root());
    m_filling = filling;
    // The node is found again by the saved id; if it is gone, the current item stays as it is.
    if (QTreeWidgetItem *again = findNode(current); again && again != currentItem())
        setCurrentItem(again);
    return ok;
}

QTreeWidgetItem *LazyPidTree::quickFind(const QString &text)
{
    setUpdatesEnabled(false);
    // Empty text collapses the tree and selects nothing.
    if (text.isEmpty()) {
        collapseAll();
        setUpdatesEnabled(true);
        return nullptr;
    }
    // The whole tree is loaded first, so a matching node exists as an item.
    const bool ok = expandWhole();
    setUpdatesEnabled(true);
    if (!ok)
        return nullptr;
    std::optional<QString> name;
    try {
        // The database supplies the first matching name; the tree is then searched depth-first, in
        // display order, for that exact text.
        name = FirstPidTreeTextContaining(m_source.table, m_source.textColumn, text);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return nullptr;
    }
    if (!name || !root())
        return nullptr;
    QTreeWidgetItem *found = firstWithText(root(), *name);
    if (found) {
        setCurrentItem(found);
        scrollToItem(found);
    }
    return found;
}

QTreeWidgetItem *LazyPidTree::firstWithText(QTreeWidgetItem *item, const QString &text) const
{
    // The root never matches.
    if (item != root() && item->text(0) == text)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = firstWithText(item->child(i), text))
            return found;
    }
    return nullptr;
}

QIcon LazyPidTree::picture(Picture kind)
{
    switch (kind) {
    case Picture::Root:
        return ThemeIcon(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon);
    case Picture::Node:
        return ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon);
    case Picture::Selected:
        return ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon);
    }
    return {};
}

void LazyPidTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (QTreeWidgetItem *item = itemFromIndex(previous))
        item->setIcon(0, picture(item->parent() ? Picture::Node : Picture::Root));
    if (QTreeWidgetItem *item = itemFromIndex(current))
        item->setIcon(0, picture(Picture::Selected));
    QTreeWidget::currentChanged(current, previous);
}

int LazyPidTree::nodeId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kIdRole).toInt() : 0;
}

// The root is level 0 and the top level is level 1.
int LazyPidTree::level(const QTreeWidgetItem *item)
{
    int depth = 0;
    for (const QTreeWidgetItem *parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
        ++depth;
    return depth;
}

// The root is left out because the loop stops at the item without a parent: Root > A > B gives [A,
// B], each trimmed.
QStringList LazyPidTree::textsFromLevel1(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (; item && item->parent(); item = item->parent())
        texts.prepend(item->text(0).trimmed());
    return texts;
}

QTreeWidgetItem *LazyPidTree::addNode(QTreeWidgetItem *parent, int id, const QString &text, bool hasChild)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kIdRole, id);
    item->setIcon(0, picture(Picture::Node));
    // ShowIndicator lets an unread node show its expand arrow; expandWhole relies on this policy
    // to pick the nodes to read.
    item->setChildIndicatorPolicy(hasChild ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

// Searches depth-first from the root, which is included, and returns the first item whose id
// matches.
QTreeWidgetItem *LazyPidTree::findNode(int id) const
{
    std::function<QTreeWidgetItem *(QTreeWidgetItem *)> find = [&](QTreeWidgetItem *item) -> QTreeWidgetItem * {
        if (nodeId(item) == id)
            return item;
        for (int i = 0; i < item->childCount(); ++i) {
            if (QTreeWidgetItem *found = find(item->child(i)))
                return found;
        }
        return nullptr;
    };
    return root() ? find(root()) : nullptr;
}

} // namespace lumora
