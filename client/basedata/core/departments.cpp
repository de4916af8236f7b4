/*
 * Maintains the department tree `bmfl` and keeps the department paths stored in `bgry.bmmc` and
 * `zcinfo.sybm` in step with it. Before writing, add and rename measure names against the key
 * column and the path columns, so a name that is too long is refused with a message rather than a
 * server error. rename rewrites the children's keys and the node's own row, then, only when the
 * name changes, every stored path at or below the old one. add, rename and remove run inside the
 * caller's transaction and lock the rows they test with FOR UPDATE.
 */
#include "departments.h"

#include "columnlengths.h"
#include "numberseriesguard.h"
#include "quotecheck.h"
#include "textlength.h"

#include <algorithm>

namespace lumora {

namespace {

// Rewrites a path column: the path itself and every path below it, never a path that merely
// contains the text. One statement, so rows sharing a number each keep their own path.
void RewritePaths(const QString &table, const QString &column, const QString &oldPath, const QString &newPath,
                  const QSqlDatabase &db)
{
    // Example: oldPath "A/B", newPath "A/X": "A/B/C" matches the prefix pattern built from "A/B/",
    // and its tail from character 4 is "/C", so it becomes "A/X/C"; "A/BC" matches neither test
    // and stays. CHAR_LENGTH counts characters, so Chinese names cut at the right place.
    SqlQuery(QStringLiteral("UPDATE %1 SET %2 = CONCAT(?, SUBSTRING(%2, CHAR_LENGTH(?) + 1)) WHERE %2 = ? OR %2 LIKE ?")
                 .arg(table, column),
             {newPath, oldPath, oldPath, Db::LikeStartsWith(oldPath + u'/')}, db)
        .exec();
}

// The columns that hold a department's key (parent/name) and its path (A/B/C): a name that
// fits its own column can still make either too long, and the server's "Data too long" must
// not reach the operator.
int KeyLimit()
{
    return ColumnLengths::maxLength(QStringLiteral("bmfl"), QStringLiteral("last_bm"));
}

int PathLimit()
{
    return ColumnLengths::maxLength({{QStringLiteral("bgry"), QStringLiteral("bmmc")},
                                     {QStringLiteral("zcinfo"), QStringLiteral("sybm")},
                                     {QStringLiteral("zc_db"), QStringLiteral("drbm")},
                                     {QStringLiteral("zc_jc"), QStringLiteral("jybm")},
                                     {QStringLiteral("ckd"), QStringLiteral("lybm")}});
}

bool Exceeds(int length, int limit)
{
    // A limit of 0 or less never refuses; with a limit of 20, a length of 21 exceeds and 20 does
    // not.
    return limit > 0 && length > limit;
}

MessageText TooLong(int limit)
{
    return {QStringLiteral("提示"), QStringLiteral("部门名称连同上级部门名称最多只能保存%1个字！").arg(limit),
            MessageIcon::Warning};
}

// The longest stored path at path or below it, in characters; 0 when none is stored.
int LongestStoredPath(const QString &table, const QString &column, const QString &path, const QSqlDatabase &db)
{
    // The root has an empty path, and its empty StaffCondition would leave a bare WHERE.
    if (path.isEmpty())
        return 0;
    const SqlCondition below = Departments::StaffCondition(path, column);
    SqlQuery query(QStringLiteral("SELECT COALESCE(MAX(CHAR_LENGTH(%1)), 0) FROM %2 WHERE ").arg(column, table)
                       + below.sql,
                   db);
    for (const QVariant &value : below.values)
        query.bind(value);
    query.exec();
    return query.next() ? query.integer(0) : 0;
}

} // namespace

QString Departments::PathOf(const QStringList &textsFromLevel1)
{
    return textsFromLevel1.join(u'/');
}

std::optional<MessageText> Departments::CheckName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return MessageText{QStringLiteral("提示"), QStringLiteral("请填写部门名称！")};
    if (HasQuote(name))
        return MessageText{QStringLiteral("提示"), QStringLiteral("部门名称中不能出现引号！")};
    return std::nullopt;
}

int Departments::add(const DepartmentNode &parent, const QString &name, const QSqlDatabase &db)
{
    // Adds queue on the department tree's lock row until the commit, so the highest id and the
    // name tests are read by one workstation at a time (locking the last row alone let two adds
    // each hold a gap the other's insert needed: a deadlock).
    NumberSeriesGuard({QStringLiteral("bmfl"), QStringLiteral("bmfl"), QStringLiteral("bm_name")}, {}, db).lock();
    SqlQuery last(QStringLiteral("SELECT id FROM bmfl ORDER BY id DESC LIMIT 1 FOR UPDATE"), db);
    last.exec();
    // The highest id plus one, or 1 on an empty table; the guard above makes two adds read it one
    // after the other.
    const int id = last.next() ? last.integer(0) + 1 : 1;

    // Example: under the root, "财务" gets key "部门列表/财务" and path "财务"; under that department, "出纳"
    // gets key "财务/出纳" and path "财务/出纳". The key uses the parent's name, not its path.
    const QString key = (parent.level == 0 ? kDepartmentRootText : parent.name) + u'/' + name;
    const QString path = parent.level == 0 ? name : parent.path + u'/' + name;
    if (const int limit = KeyLimit(); Exceeds(CharacterCount(key), limit))
        throw CheckFailed(TooLong(limit));
    if (const int limit = PathLimit(); Exceeds(CharacterCount(path), limit))
        throw CheckFailed(TooLong(limit));
    // A top-level name may not match any department at any level (pid >= 0 leaves out the root
    // row, as clear does). This test runs before the key test, so its message wins.
    if (parent.level == 0) {
        if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM bmfl WHERE pid >= 0 AND bm_name = ? FOR UPDATE"), {name}, db)
                .toInt() > 0)
            throw CheckFailed(DuplicateMessage(QStringLiteral("所填写的部门名称已经存在！请检查。")));
    }
    // Catches a sibling of the same name under the same parent.
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM bmfl WHERE last_bm = ? FOR UPDATE"), {key}, db).toInt() > 0)
        throw CheckFailed(DuplicateMessage(
            parent.level == 0 ? QStringLiteral("所填写的部门名称已经存在！请检查。")
                              : QStringLiteral("所填写的部门名称已经在该级中存在！请检查。")));
    try {
        Execute(QStringLiteral("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES (?, ?, ?, 0, ?)"),
                {id, name, parent.id, key}, db);
    } catch (const DbError &error) {
        // The unique key on last_bm catches a duplicate that the counts did not see, and reports
        // it as the same refusal.
        if (error.isDuplicateKey())
            throw CheckFailed(DuplicateMessage(QStringLiteral("所填写的部门名称已经在该级中存在！请检查。")));
        throw;
    }
    // The root's haschild is left alone; a department parent gets 1, and ExecuteOneRow throws if
    // that row is gone.
    if (parent.level > 0)
        ExecuteOneRow(QStringLiteral("UPDATE bmfl SET haschild = 1 WHERE id = ?"), {parent.id}, db);
    return id;
}

DepartmentRename Departments::rename(const DepartmentNode &node, const QString &newName, const QSqlDatabase &db)
{
    // Built from the node's parentName as the window holds it, not read back from the table.
    const QString key = node.parentName + u'/' + newName;
    // An unchanged name skips the duplicate and length tests; the key updates below then write the
    // same values, and the result comes back empty.
    const bool nameChanges = newName != node.name;
    if (nameChanges
        && QueryValue(QStringLiteral("SELECT COUNT(*) FROM bmfl WHERE last_bm = ? AND id <> ? FOR UPDATE"),
                      {key, node.id}, db)
                   .toInt()
               > 0)
        throw CheckFailed(DuplicateMessage(QStringLiteral("所修改的部门名称已经存在！请检查。")));

    if (nameChanges) {
        // Its own key and its children's keys hold the name, and every path at it or below it.
        const int growth = CharacterCount(newName) - CharacterCount(node.name);
        const int longestChild = QueryValue(QStringLiteral("SELECT COALESCE(MAX(CHAR_LENGTH(bm_name)), 0) FROM bmfl "
                                                           "WHERE pid = ?"),
                                            {node.id}, db)
                                     .toInt();
        const int keyLimit = KeyLimit();
        if (Exceeds(CharacterCount(key), keyLimit)
            || (longestChild > 0 && Exceeds(CharacterCount(newName) + 1 + longestChild, keyLimit)))
            throw CheckFailed(TooLong(keyLimit));
        const int pathLimit = PathLimit();
        // node.path is counted too, so the new path itself must fit even when no staff or asset
        // row stores it.
        const int longestPath = std::max({CharacterCount(node.path),
                                          LongestStoredPath(QStringLiteral("bgry"), QStringLiteral("bmmc"), node.path, db),
                                          LongestStoredPath(QStringLiteral("zcinfo"), QStringLiteral("sybm"), node.path, db)});
        if (Exceeds(longestPath + growth, pathLimit))
            throw CheckFailed(TooLong(pathLimit));
    }

    DepartmentRename result;
    try {
        // Children first: each child key is rebuilt as the new name, "/" and the child's own
        // bm_name.
        Execute(QStringLiteral("UPDATE bmfl SET last_bm = CONCAT(?, '/', bm_name) WHERE pid = ?"), {newName, node.id},
                db);
        ExecuteOneRow(QStringLiteral("UPDATE bmfl SET bm_name = ?, last_bm = ? WHERE id = ?"), {newName, key, node.id},
                      db);
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            throw CheckFailed(DuplicateMessage(QStringLiteral("所修改的部门名称已经存在！请检查。")));
        throw;
    }
    if (!nameChanges)
        return result;

    // Only the last segment changes: "A/B" renamed "X" gives "A/X".
    QStringList texts = node.path.split(u'/');
    texts.last() = newName;
    const QString newPath = PathOf(texts);
    const SqlCondition below = StaffCondition(node.path, QStringLiteral("sybm"));
    // Asset ids are read before RewritePaths, because afterwards the rows no longer match the old
    // path.
    SqlQuery assets(QStringLiteral("SELECT id FROM zcinfo WHERE ") + below.sql, db);
    for (const QVariant &value : below.values)
        assets.bind(value);
    assets.exec();
    while (assets.next())
        result.assetIds << assets.value(0).toLongLong();
    const SqlCondition staff = StaffCondition(node.path);
    // Counted under the old path, before the rewrite; StaffCondition with a non-empty path always
    // yields exactly these two values.
    result.staffChanged = QueryValue(QStringLiteral("SELECT COUNT(*) FROM bgry WHERE ") + staff.sql,
                                     {staff.values.value(0), staff.values.value(1)}, db)
                              .toInt()
                          > 0;
    RewritePaths(QStringLiteral("bgry"), QStringLiteral("bmmc"), node.path, newPath, db);
    RewritePaths(QStringLiteral("zcinfo"), QStringLiteral("sybm"), node.path, newPath, db);
    return result;
}

void Departments::remove(int id, const QSqlDatabase &db)
{
    // Locks the row for the rest of the transaction; an invalid value means no row was found.
    const QVariant parent = QueryValue(QStringLiteral("SELECT pid FROM bmfl WHERE id = ? FOR UPDATE"), {id}, db);
    if (!parent.isValid())
        return; // another workstation deleted it already
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM bmfl WHERE pid = ?"), {id}, db).toInt() > 0)
        throw CheckFailed(hasSubDepartments());
    ExecuteOneRow(QStringLiteral("DELETE FROM bmfl WHERE id = ?"), {id}, db);
    const int pid = parent.toInt();
    // pid > 0 means the parent is a department, not the root; its haschild is cleared only when no
    // child is left.
    if (pid > 0 && QueryValue(QStringLiteral("SELECT COUNT(*) FROM bmfl WHERE pid = ?"), {pid}, db).toInt() == 0)
        Execute(QStringLiteral("UPDATE bmfl SET haschild = 0 WHERE id = ?"), {pid}, db);
}

void Departments::clear(const QSqlDatabase &db)
{
    // pid >= 0 spares the root row, which add's top-level test leaves out in the same way.
    Execute(QStringLiteral("DELETE FROM bmfl WHERE pid >= 0"), {}, db);
}

SqlCondition Departments::StaffCondition(const QString &path, const QString &column)
{
    if (path.isEmpty())
        return {};
    // Example: path "A/B" gives "(bmmc = ? OR bmmc LIKE ?)", bound to "A/B" and the prefix pattern
    // of "A/B/". An empty path gives an empty condition.
    return {QStringLiteral("(%1 = ? OR %1 LIKE ?)").arg(column), {path, Db::LikeStartsWith(path + u'/')}};
}

// These command messages carry the "错误" caption and the Critical icon, unlike the "提示" refusals of
// the checks.
MessageText Departments::rootNotEditable()
{
    return {QStringLiteral("错误"), QStringLiteral("【部门列表】为系统默认，不能被修改！"), MessageIcon::Critical};
}

MessageText Departments::rootNotDeletable()
{
    return {QStringLiteral("错误"), QStringLiteral("【部门列表】为系统默认，不能被删除！"), MessageIcon::Critical};
}

MessageText Departments::rootNotSelectable()
{
    return {QStringLiteral("错误"), QStringLiteral("【部门列表】为系统默认，不能被选择！"), MessageIcon::Critical};
}

MessageText Departments::hasSubDepartments()
{
    return {QStringLiteral("错误"), QStringLiteral("准备删除的部门下还有子部门，不能被删除！"), MessageIcon::Critical};
}

} // namespace lumora
