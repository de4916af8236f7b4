// For window tests (they link lumora_common_ui): work on a modal dialog once it shows, and open
// the branches of a lazily read tree on the way to a node.
#pragma once

#include "lazypidtree.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace lumora::test {

// Runs work on the modal dialog of type Dialog once it shows, then closes it if still open.
template <typename Dialog> void OnModal(std::function<void(Dialog *)> work)
{
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        work(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Reads and opens every node on the way (ids from level 1 down; none: the root) and selects the
// last. nullptr when a node of the way is not there.
inline QTreeWidgetItem *SelectTreePath(LazyPidTree *tree, const QList<int> &way)
{
    QTreeWidgetItem *item = tree->root();
    for (int id : way) {
        tree->loadChildren(item);
        item->setExpanded(true);
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            if (LazyPidTree::nodeId(item->child(i)) == id)
                next = item->child(i);
        }
        if (!next)
            return nullptr;
        item = next;
    }
    tree->setCurrentItem(item);
    return item;
}

} // namespace lumora::test
