/*
 * Builds the parent-id trees from rows read in id order. LoadPidTree reads a whole table in one
 * pass and hangs each row under its parent, which has already been read. A map from id to index
 * path lets nodeAt find that parent again, so no node is held by pointer across an append. The
 * other two functions each run one query: one level of children, or the first matching text.
 */
#include "pidtree.h"

#include "db.h"

#include <QHash>

namespace lumora {

namespace {

// Nodes are addressed by their index path while the tree grows, since the children lists
// reallocate.
using NodePath = QList<int>;

// Follows one index per level from the tops: path {2, 0} is the first child of the third top. The
// reference it returns is only good until the next append to a list on that path.
PidTreeNode &nodeAt(QList<PidTreeNode> &tops, const NodePath &path)
{
    PidTreeNode *node = &tops[path.first()];
    for (qsizetype i = 1; i < path.size(); ++i)
        node = &node->children[path[i]];
    return *node;
}

} // namespace

PidTree LoadPidTree(const QString &table, const QStringList &columns)
{
    QString sql = QStringLiteral("SELECT id, pid");
    for (const QString &column : columns)
        sql += QStringLiteral(", ") + column;
    // ORDER BY id is what lets one pass attach every child: a parent with a smaller id has already
    // been read and given its path.
    sql += QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY id");
    SqlQuery query(sql);
    query.exec();

    PidTree tree;
    QList<PidTreeNode> &tops = tree.tops;
    QHash<int, NodePath> byId;
    while (query.next()) {
        PidTreeNode node;
        node.id = query.integer(0);
        node.pid = query.integer(1);
        for (qsizetype i = 0; i < columns.size(); ++i)
            node.values << query.text(int(i) + 2);
        if (node.pid == -1) {
            tops.append(std::move(node));
            byId.insert(tops.last().id, {int(tops.size()) - 1});
            continue;
        }
        const auto parent = byId.constFind(node.pid);
        if (parent == byId.cend()) {
            tree.error = QStringLiteral("%1 中 id 为 %2 的行的上级（pid = %3）还没有出现。")
                             .arg(table)
                             .arg(node.id)
                             .arg(node.pid);
            // Tops keeps the rows read before this one; later rows are not read even when their
            // parents are known.
            break;
        }
        // Saved before node is moved into its parent's list.
        const int id = node.id;
        PidTreeNode &parentNode = nodeAt(tops, *parent);
        parentNode.children.append(std::move(node));
        // The child's path is its parent's path plus its new index, e.g. a parent at {1} that
        // already has two children gives {1, 2}.
        NodePath path = *parent;
        path.append(int(parentNode.children.size()) - 1);
        byId.insert(id, path);
    }
    return tree;
}

QList<PidTreeChild> LoadPidTreeChildren(const QString &table, const QString &textColumn, int parentId)
{
    SqlQuery query(QStringLiteral("SELECT id, %1, haschild FROM %2 WHERE pid = ? ORDER BY id").arg(textColumn, table),
                   {parentId});
    query.exec();
    QList<PidTreeChild> children;
    // Any nonzero haschild shows the expand button.
    while (query.next())
        children.append({query.integer(0), query.text(1), query.value(2).toBool()});
    return children;
}

std::optional<QString> FirstPidTreeTextContaining(const QString &table, const QString &textColumn,
                                                  const QString &text)
{
    // pid >= 0 leaves out the tops, whose pid is -1. An invalid value means that no row matched.
    const QVariant name =
        QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE pid >= 0 AND %1 LIKE ? ORDER BY id LIMIT 1")
                       .arg(textColumn, table),
                   {Db::LikeContains(text)});
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

} // namespace lumora
