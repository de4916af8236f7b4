// The base-data trees kept as rows with a parent id (departments `bmfl`, categories `zcfl`,
// consumable categories `dzyhpfl`): read once, in id order, into nested nodes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct PidTreeNode {
    int id = 0;
    int pid = 0;
    QStringList values; // the requested columns, in their order
    QList<PidTreeNode> children;
};

struct PidTree {
    QList<PidTreeNode> tops;
    // Set when a row came before its parent: reading stopped there, tops holds what came before.
    std::optional<QString> error;
};

// Reads "SELECT id, pid, <columns> FROM <table> ORDER BY id". Rows whose pid is -1 are the
// tops; every other row hangs under the row whose id is its pid, which must come first in id
// order. table and columns are the program's own names, never typed input. Throws DbError.
PidTree LoadPidTree(const QString &table, const QStringList &columns);

// One level of such a tree, for the trees that read a branch only when it is opened.
struct PidTreeChild {
    int id = 0;
    QString text;
    bool hasChild = false; // `haschild`: the node shows an expand button before it is read
};

// The rows whose pid is parentId, in id order, with textColumn as their text. table and
// textColumn are the program's own names. Throws DbError.
QList<PidTreeChild> LoadPidTreeChildren(const QString &table, const QString &textColumn, int parentId);

// The first text (in id order) of a node below the root that contains text, matched literally
// ("%" and "_" stand for themselves); nullopt when none does. Throws DbError.
std::optional<QString> FirstPidTreeTextContaining(const QString &table, const QString &textColumn,
                                                  const QString &text);

} // namespace lumora
