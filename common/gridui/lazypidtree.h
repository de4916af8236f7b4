// The tree of a base-data table kept as `id`/`pid`/`haschild` rows (departments, categories):
// a fixed root text, the top level read when loaded, and each branch read again whenever it is
// opened, so it shows what the table holds then. The root, the rows and the selected node each
// have their picture.
#pragma once

#include <QIcon>
#include <QStringList>
#include <QTreeWidget>

namespace lumora {

struct PidTreeSource {
    QString table;      // "bmfl"
    QString textColumn; // "bm_name"
    QString rootText;   // "部门列表"
    int rootId = 0;     // the id the top level hangs under
};

class LazyPidTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit LazyPidTree(PidTreeSource source, QWidget *parent = nullptr);

    enum class Picture { Root, Node, Selected };
    // The picture a node shows: the selected node's whatever its kind.
    static QIcon picture(Picture kind);

    // Clears the tree, adds the root and the top level, selects and expands the root. A database
    // error shows the standard error dialog; the tree keeps what was built. Returns false then.
    bool reload();
    // Reads the item's children again (replacing them).
    bool loadChildren(QTreeWidgetItem *item);
    // Reads and opens every branch.
    bool expandWhole();
    // Quick find: the first node (in display order) whose text is the first name containing
    // text; an empty text folds the tree. Returns the node selected, or nullptr.
    QTreeWidgetItem *quickFind(const QString &text);

    QTreeWidgetItem *root() const { return topLevelItem(0); }
    static int nodeId(const QTreeWidgetItem *item);
    static int level(const QTreeWidgetItem *item);
    // The texts of the node's ancestors below the root and its own, top down (empty for the root).
    static QStringList textsFromLevel1(const QTreeWidgetItem *item);
    // A node for a row added meanwhile, under parent.
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, int id, const QString &text, bool hasChild = false);
    QTreeWidgetItem *findNode(int id) const;

    const PidTreeSource &source() const { return m_source; }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QTreeWidgetItem *firstWithText(QTreeWidgetItem *item, const QString &text) const;

    PidTreeSource m_source;
    bool m_filling = false;
};

} // namespace lumora
