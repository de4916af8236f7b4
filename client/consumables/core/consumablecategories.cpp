/*
 * Checks and writes the consumables category tree inside the caller's transaction. Writes lock the
 * rows they depend on with FOR UPDATE or LOCK IN SHARE MODE, so another workstation's change
 * either waits or is seen. Refusals are thrown as CheckFailed carrying one of the class's
 * MessageText values, which the class also hands to dialogs. The reads in load, names and
 * findFirst take no locks.
 */
#include "consumablecategories.h"

#include "numberseriesguard.h"
#include "quotecheck.h"
#include "storedtext.h"

namespace lumora {

namespace {

MessageText Refusal(const QString &text)
{
    return {QStringLiteral("错误"), text, MessageIcon::Critical};
}

// A locking count of other rows that carry this name. rename passes the category's own id so that
// its row does not count, and add passes -2.
bool NameHeldByAnother(const QString &name, int exceptId, const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM dzyhpfl WHERE fl_name = ? AND id <> ? FOR UPDATE"),
                      {name, exceptId}, db)
               .toInt() > 0;
}

// A collision on the name's unique key: another workstation stored the name meanwhile.
template <typename Work> void RefuseCollision(Work work)
{
    // Only a duplicate-key error whose message names uq_dzyhpfl_fl_name becomes the duplicate()
    // refusal. Any other DbError, including a duplicate on a different key, is rethrown unchanged.
    try {
        work();
    } catch (const DbError &error) {
        if (error.isDuplicateKey() && error.message().contains(QStringLiteral("uq_dzyhpfl_fl_name")))
            throw CheckFailed(ConsumableCategories::duplicate());
        throw;
    }
}

} // namespace

std::optional<MessageText> ConsumableCategories::CheckInput(const ConsumableCategoryInput &input)
{
    // StoredText is applied before testing, so a name made only of spaces counts as empty.
    const QString name = StoredText(input.name);
    if (name.isEmpty())
        return MessageText{QStringLiteral("提示"), QStringLiteral("请填写分类名称！")};
    if (HasQuote(name))
        return MessageText{QStringLiteral("提示"), QStringLiteral("分类名称中不能出现引号！")};
    return std::nullopt;
}

int ConsumableCategories::add(int parentId, const ConsumableCategoryInput &input, const QSqlDatabase &db)
{
    const QString name = StoredText(input.name);
    // Adds queue on the tree's lock row until the commit, so two workstations never read the
    // same highest id.
    NumberSeriesGuard({QStringLiteral("dzyhpfl"), QStringLiteral("dzyhpfl"), QStringLiteral("fl_name")}, {},
                      db)
        .lock();
    // Locking the parent row keeps another workstation from deleting it before this transaction
    // commits.
    if (!QueryValue(QStringLiteral("SELECT id FROM dzyhpfl WHERE id = ? FOR UPDATE"), {parentId}, db)
             .isValid())
        throw CheckFailed(parentGone());
    if (NameHeldByAnother(name, -2, db))
        throw CheckFailed(duplicate());
    // For example, with ids 1 to 7 present the new id is 8, and an empty table gives 1.
    const int id = QueryValue(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM dzyhpfl"), {}, db).toInt();
    RefuseCollision([&] {
        Execute(QStringLiteral("INSERT INTO dzyhpfl (id, fl_name, pyjm, pid) VALUES (?, ?, ?, ?)"),
                {id, name, StoredText(input.searchCode), parentId}, db);
    });
    return id;
}

bool ConsumableCategories::rename(int id, const ConsumableCategoryInput &input, const QSqlDatabase &db)
{
    const QString name = StoredText(input.name);
    SqlQuery own(QStringLiteral("SELECT fl_name, pid FROM dzyhpfl WHERE id = ? FOR UPDATE"), {id}, db);
    own.exec();
    if (!own.next())
        throw CheckFailed(missingEdited());
    // A negative pid marks the root.
    if (own.integer(1) < 0)
        throw CheckFailed(rootNotEditable());
    const QString oldName = own.text(0);
    // The category's own row does not count, so a change of the search code alone is saved.
    if (NameHeldByAnother(name, id, db))
        throw CheckFailed(duplicate());
    RefuseCollision([&] {
        ExecuteOneRow(QStringLiteral("UPDATE dzyhpfl SET fl_name = ?, pyjm = ? WHERE id = ?"),
                      {name, StoredText(input.searchCode), id}, db);
    });
    // The row update above also runs when only the search code changed. Items are rewritten only
    // when the name differs, and the result tells whether any item carried the old name.
    if (oldName == name)
        return false;
    return Execute(QStringLiteral("UPDATE dzyhp SET wpfl = ? WHERE wpfl = ?"), {name, oldName}, db) > 0;
}

void ConsumableCategories::remove(int id, const QSqlDatabase &db)
{
    const QVariant pid =
        QueryValue(QStringLiteral("SELECT pid FROM dzyhpfl WHERE id = ? FOR UPDATE"), {id}, db);
    if (!pid.isValid())
        throw CheckFailed(QStringLiteral("提醒"),
                          QStringLiteral("准备删除的物品分类不存在，可能已经被其它客户端删除！"),
                          MessageIcon::Warning);
    // Tested before the children, so the root gets its own refusal even when it has children.
    if (pid.toInt() < 0)
        throw CheckFailed(rootNotDeletable());
    // A locking read: a child another workstation has just added counts.
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM dzyhpfl WHERE pid = ? LOCK IN SHARE MODE"), {id}, db)
            .toInt() > 0)
        throw CheckFailed(hasChildren());
    ExecuteOneRow(QStringLiteral("DELETE FROM dzyhpfl WHERE id = ?"), {id}, db);
}

std::optional<ConsumableCategory> ConsumableCategories::load(int id, const QSqlDatabase &db)
{
    // Read without a lock for display; the fields map to id, pid, name and search code in that
    // order.
    SqlQuery query(QStringLiteral("SELECT id, pid, fl_name, pyjm FROM dzyhpfl WHERE id = ?"), {id}, db);
    query.exec();
    if (!query.next())
        return std::nullopt;
    return ConsumableCategory{query.integer(0), query.integer(1), query.text(2), query.text(3)};
}

QStringList ConsumableCategories::names(const QSqlDatabase &db)
{
    QStringList result;
    // pid >= 0 leaves out the root, whose pid is negative.
    SqlQuery query(QStringLiteral("SELECT fl_name FROM dzyhpfl WHERE pid >= 0 ORDER BY id"), db);
    query.exec();
    while (query.next())
        result << query.text(0);
    return result;
}

std::optional<QString> ConsumableCategories::findFirst(const QString &text, const QSqlDatabase &db)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // LikeContains wraps the trimmed text for a contains match. For example, typing "bg" finds a
    // category whose search code is "bgyp", and among several matches the lowest id wins.
    const QString pattern = Db::LikeContains(typed);
    const QVariant name = QueryValue(
        QStringLiteral("SELECT fl_name FROM dzyhpfl WHERE pyjm LIKE ? OR fl_name LIKE ? ORDER BY id LIMIT 1"),
        {pattern, pattern}, db);
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

// Both the name check and RefuseCollision throw duplicate(), so the operator sees one message
// either way.
MessageText ConsumableCategories::duplicate()
{
    return DuplicateMessage(QStringLiteral("所填写的分类名称已经存在！请检查。"));
}

MessageText ConsumableCategories::parentGone()
{
    return {QStringLiteral("提醒"), QStringLiteral("上级分类不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

MessageText ConsumableCategories::missingEdited()
{
    return {QStringLiteral("提醒"), QStringLiteral("准备修改的物品分类不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

MessageText ConsumableCategories::rootNotEditable()
{
    return Refusal(QStringLiteral("【所有分类】为系统默认，不能被修改！"));
}

MessageText ConsumableCategories::rootNotDeletable()
{
    return Refusal(QStringLiteral("【所有分类】为系统默认，不能被删除！"));
}

MessageText ConsumableCategories::rootNotSelectable()
{
    return Refusal(QStringLiteral("【所有分类】为系统默认，不能被选择！"));
}

MessageText ConsumableCategories::nothingToEdit()
{
    return {QStringLiteral("提示"), QStringLiteral("没有要修改的物品分类数据！")};
}

MessageText ConsumableCategories::nothingToDelete()
{
    return {QStringLiteral("提示"), QStringLiteral("没有要删除的物品分类数据！")};
}

MessageText ConsumableCategories::hasChildren()
{
    return Refusal(QStringLiteral("准备删除的分类下还有子分类，不能被删除！"));
}

QString ConsumableCategories::deleteQuestion(const QString &name)
{
    return QStringLiteral("确实要删除物品分类【") + name + QStringLiteral("】吗？");
}

} // namespace lumora
