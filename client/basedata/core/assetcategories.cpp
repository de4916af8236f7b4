#include "assetcategories.h"

#include "numberseriesguard.h"
#include "storedtext.h"

#include "quotecheck.h"

namespace lumora {

namespace {

const QString kCodeTaken = QStringLiteral("所填写的资产分类代码已经存在！请检查。");
const QString kChangedCodeTaken = QStringLiteral("修改的资产分类代码已经存在！请检查。");

// A collision on the code's unique key, not on the id.
bool CodeCollision(const DbError &error)
{
    return error.isDuplicateKey() && error.message().contains(QStringLiteral("uq_zcfl_lb_id"));
}

// The node text of a stored row, or an invalid value when the row is gone.
QVariant StoredNodeText(int id, const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT ") + kCategoryNodeTextSql +
                          QStringLiteral(" FROM zcfl WHERE id = ?"),
                      {id}, db);
}

} // namespace

QString AssetCategories::NodeText(const QString &code, const QString &name)
{
    return code + u'.' + name;
}

std::pair<QString, QString> AssetCategories::SplitNodeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype dot = trimmed.indexOf(u'.');
    if (dot < 0)
        return {trimmed, QString()};
    return {trimmed.left(dot), trimmed.mid(dot + 1)};
}

QString AssetCategories::NodeKey(const QString &parentText, const QString &text)
{
    return parentText.isEmpty() ? text : parentText + u'/' + text;
}

std::optional<CategoryRefusal> AssetCategories::CheckInput(const CategoryInput &input)
{
    const auto refuse = [](const QString &text, CategoryField field) {
        return CategoryRefusal{{QStringLiteral("提示"), text, MessageIcon::Information}, field};
    };
    const QString code = StoredText(input.code);
    const QString name = StoredText(input.name);
    if (code.isEmpty())
        return refuse(QStringLiteral("请填写资产分类代码！"), CategoryField::Code);
    if (HasQuote(code))
        return refuse(RejectQuoteEntryMessage(QStringLiteral("资产分类代码")).text, CategoryField::Code);
    // The node text is cut at its first ".", so a code holding one would not come back whole.
    if (code.contains(u'.'))
        return refuse(QStringLiteral("资产分类代码中不能出现“.”！"), CategoryField::Code);
    if (name.isEmpty())
        return refuse(QStringLiteral("请填写资产分类名称！"), CategoryField::Name);
    if (HasQuote(name))
        return refuse(RejectQuoteEntryMessage(QStringLiteral("资产分类名称")).text, CategoryField::Name);
    return std::nullopt;
}

int AssetCategories::add(const CategoryNode &parent, const CategoryInput &input, const QSqlDatabase &db)
{
    const QString code = StoredText(input.code);
    const QString name = StoredText(input.name);
    const QString text = NodeText(code, name);

    // Adds queue on the category tree's lock row until the commit: the highest id and the code
    // are then read by one workstation at a time. Locking the last row alone let two adds each
    // hold a gap the other's insert needed, and one died in a deadlock.
    NumberSeriesGuard({QStringLiteral("zcfl"), QStringLiteral("zcfl"), QStringLiteral("lb_id")},
                      DuplicateMessage(kCodeTaken), db)
        .lock();
    SqlQuery last(QStringLiteral("SELECT id FROM zcfl ORDER BY id DESC LIMIT 1 FOR UPDATE"), db);
    last.exec();
    const int id = last.next() ? last.integer(0) + 1 : 1;

    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcfl WHERE lb_id = ? FOR UPDATE"), {code}, db)
            .toInt() > 0)
        throw CheckFailed(DuplicateMessage(kCodeTaken));

    QString key = text;
    if (parent.level > 0) {
        // Fails when another workstation deleted the parent meanwhile.
        ExecuteOneRow(QStringLiteral("UPDATE zcfl SET haschild = 1 WHERE id = ? AND pid >= 0"), {parent.id},
                      db);
        key = NodeKey(StoredNodeText(parent.id, db).toString(), text);
    }
    try {
        Execute(QStringLiteral("INSERT INTO zcfl (id, lb_id, lb_name, pyjm, pid, haschild, last_lb) "
                               "VALUES (?, ?, ?, ?, ?, 0, ?)"),
                {id, code, name, StoredText(input.searchCode), parent.level > 0 ? parent.id : 0, key}, db);
    } catch (const DbError &error) {
        if (CodeCollision(error))
            throw CheckFailed(DuplicateMessage(kCodeTaken));
        throw;
    }
    return id;
}

CategoryEdit AssetCategories::edit(const CategoryNode &node, const CategoryInput &input,
                                   const QSqlDatabase &db)
{
    const QString code = StoredText(input.code);
    const QString name = StoredText(input.name);
    CategoryEdit result;
    result.text = NodeText(code, name);

    SqlQuery own(QStringLiteral("SELECT ") + kCategoryNodeTextSql +
                     QStringLiteral(", pid FROM zcfl WHERE id = ? AND pid >= 0 FOR UPDATE"),
                 {node.id}, db);
    own.exec();
    const bool found = own.next();
    const QString oldText = found ? own.text(0) : QString();
    const int pid = found ? own.integer(1) : 0;

    // The category's own row does not count, so a change of letter case alone is saved.
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcfl WHERE lb_id = ? AND id <> ? FOR UPDATE"),
                   {code, node.id}, db)
            .toInt() > 0)
        throw CheckFailed(DuplicateMessage(kChangedCodeTaken));

    const QString key = pid > 0 ? NodeKey(StoredNodeText(pid, db).toString(), result.text) : result.text;
    try {
        Execute(QStringLiteral("UPDATE zcfl SET last_lb = CONCAT(?, '/', ") + kCategoryNodeTextSql +
                    QStringLiteral(") WHERE pid = ?"),
                {result.text, node.id}, db);
        ExecuteOneRow(QStringLiteral("UPDATE zcfl SET lb_id = ?, lb_name = ?, pyjm = ?, last_lb = ? "
                                     "WHERE id = ? AND pid >= 0"),
                      {code, name, StoredText(input.searchCode), key, node.id}, db);
    } catch (const DbError &error) {
        if (CodeCollision(error))
            throw CheckFailed(DuplicateMessage(kChangedCodeTaken));
        throw;
    }
    // Only the register follows; the disposal archive and the movement records keep the old text.
    if (oldText != result.text)
        result.registerRewritten = Execute(QStringLiteral("UPDATE zcinfo SET zcfl = ? WHERE zcfl = ?"),
                                           {result.text, oldText}, db) > 0;
    return result;
}

void AssetCategories::remove(int id, const QSqlDatabase &db)
{
    const QVariant parent =
        QueryValue(QStringLiteral("SELECT pid FROM zcfl WHERE id = ? AND pid >= 0 FOR UPDATE"), {id}, db);
    // A row gone meanwhile fails here; a category with sub-categories is refused, and the
    // transaction takes its delete back.
    ExecuteOneRow(QStringLiteral("DELETE FROM zcfl WHERE id = ? AND pid >= 0"), {id}, db);
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcfl WHERE pid = ?"), {id}, db).toInt() > 0)
        throw CheckFailed(hasSubCategories());
    const int pid = parent.toInt();
    if (pid > 0 &&
        QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcfl WHERE pid = ?"), {pid}, db).toInt() == 0)
        Execute(QStringLiteral("UPDATE zcfl SET haschild = 0 WHERE id = ?"), {pid}, db);
}

void AssetCategories::clear(const QSqlDatabase &db)
{
    Execute(QStringLiteral("DELETE FROM zcfl WHERE pid >= 0"), {}, db);
}

MessageText AssetCategories::rootNotEditable()
{
    return {QStringLiteral("错误"), QStringLiteral("【资产分类】为系统默认，不能被修改！"),
            MessageIcon::Critical};
}

MessageText AssetCategories::rootNotDeletable()
{
    return {QStringLiteral("错误"), QStringLiteral("【资产分类】为系统默认，不能被删除！"),
            MessageIcon::Critical};
}

MessageText AssetCategories::rootNotSelectable()
{
    return {QStringLiteral("错误"), QStringLiteral("【资产分类】为系统默认，不能被选择！"),
            MessageIcon::Critical};
}

MessageText AssetCategories::nothingToEdit()
{
    return {QStringLiteral("提示"), QStringLiteral("没有要修改的资产分类数据！")};
}

MessageText AssetCategories::nothingToDelete()
{
    return {QStringLiteral("提示"), QStringLiteral("没有要删除的资产分类数据！")};
}

MessageText AssetCategories::hasSubCategories()
{
    return {QStringLiteral("错误"), QStringLiteral("所删除的资产分类下还有子类别，不能被删除！"),
            MessageIcon::Critical};
}

QString AssetCategories::deleteQuestion(const QString &nodeText)
{
    return QStringLiteral("确实要删除资产分类【") + nodeText + QStringLiteral("】吗？");
}

} // namespace lumora
