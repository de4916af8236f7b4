// The department tree `bmfl` and the department paths other tables store ("A/B/C", the names
// from the top level down). A department is addressed by its `id`; `last_bm` ("parent/name",
// "部门列表/name" at the top) stays unique, which a unique key also guards.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "sqlcondition.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumora {

inline const QString kDepartmentRootText = QStringLiteral("部门列表");

// A node of the tree as the windows hold it.
struct DepartmentNode {
    int id = 0;         // 0: the root "部门列表"
    int level = 0;      // 0: the root, 1: a top-level department
    QString name;       // the node's text
    QString parentName; // the parent's text ("部门列表" for level 1; empty for the root)
    QString path;       // names from level 1 down, joined by "/"; empty for the root
};

struct DepartmentRename {
    QList<qint64> assetIds; // `zcinfo` rows whose `sybm` was rewritten
    bool staffChanged = false;
};

class Departments {
public:
    // The path of a node from the texts of its ancestors below the root and its own, top down.
    static QString PathOf(const QStringList &textsFromLevel1);

    // "请填写部门名称！", "部门名称中不能出现引号！" (the name trimmed), or nothing.
    static std::optional<MessageText> CheckName(const QString &name);

    // Adds name under parent (the root for a top-level department) and returns its id. A top-
    // level name used by any department, or a key used under the parent, is refused with
    // CheckFailed. Runs inside the caller's transaction; the highest id is locked while the new
    // one is taken, so two workstations adding at once get different ids. Throws DbError.
    static int add(const DepartmentNode &parent, const QString &name, const QSqlDatabase &db = Db::database());

    // Renames node: its children's keys, its own row, and, when the name changes, every staff
    // and asset path that is the node's path or lies below it. Inside the caller's transaction.
    static DepartmentRename rename(const DepartmentNode &node, const QString &newName,
                                   const QSqlDatabase &db = Db::database());

    // Deletes a department without sub-departments; its parent's `haschild` follows. Inside the
    // caller's transaction.
    static void remove(int id, const QSqlDatabase &db = Db::database());

    // Deletes every department; the root row stays.
    static void clear(const QSqlDatabase &db = Db::database());

    // Staff of the department at path and of every department below it; nothing for the root.
    static SqlCondition StaffCondition(const QString &path, const QString &column = QStringLiteral("bmmc"));

    // Messages of the department commands.
    static MessageText rootNotEditable();
    static MessageText rootNotDeletable();
    static MessageText rootNotSelectable();
    static MessageText hasSubDepartments();
};

} // namespace lumora
