/*
 * Reads and writes the operator table: listing rows, turning a row's permission columns into a set
 * of granted column names and back, adding operators and changing or checking passwords. Input
 * checks return an OperatorRefusal, which carries a MessageText and the field to focus. Database
 * failures and a refused grant leave by exception instead. The permission SQL is built from
 * PermissionColumns() in the same order for the select and the update, so the i-th result column
 * or bound value always belongs to the i-th name. Passwords pass through StringCipher in both
 * directions and are compared trimmed.
 */
#include "operatorrepository.h"

#include "legacytext.h"
#include "permissions.h"
#include "quotecheck.h"
#include "stringcipher.h"

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// These helpers build the MessageText and OperatorRefusal values returned below; info and warning
// differ only in the icon.
MessageText info(const QString &caption, const QString &text)
{
    return {caption, text, MessageIcon::Information};
}

MessageText warning(const QString &caption, const QString &text)
{
    return {caption, text, MessageIcon::Warning};
}

OperatorRefusal refuse(MessageText message, OperatorField focus)
{
    return {std::move(message), focus};
}

} // namespace

QString OperatorRepository::administrator()
{
    // checkGrant and checkDelete compare against this by exact text, so the administrator is
    // recognised by its czy value, not by its id.
    return u"系统管理员"_s;
}

QList<OperatorEntry> OperatorRepository::list()
{
    SqlQuery query(u"select id, czy from operator order by id"_s);
    query.exec();
    QList<OperatorEntry> rows;
    while (query.next())
        rows.append({query.integer(0), query.text(1)});
    return rows;
}

std::optional<QSet<QString>> OperatorRepository::loadRights(int id)
{
    // Selects every permission column, each in backquotes. For example, columns {a, b} give
    // "select `a`, `b` from operator where id=?". Each result column then sits at the same index
    // as its name.
    const QStringList &columns = PermissionColumns();
    QString sql = u"select "_s;
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? u", `"_s : u"`"_s) + columns.at(i) + u'`';
    sql += u" from operator where id=?"_s;
    SqlQuery query(sql, {id});
    query.exec();
    // No row for the id gives nullopt rather than an empty set, because an empty set would mean a
    // row with no rights.
    if (!query.next())
        return std::nullopt;
    QSet<QString> granted;
    for (int i = 0; i < columns.size(); ++i) {
        // Any non-zero value counts as granted.
        if (query.integer(i) != 0)
            granted.insert(columns.at(i));
    }
    return granted;
}

std::optional<MessageText> OperatorRepository::checkGrant(const QString &czy)
{
    if (czy == administrator())
        return warning(u"提示"_s, u"不能给超级用户——系统管理员授权！"_s);
    return std::nullopt;
}

MessageText OperatorRepository::grantQuestion(const QString &czy)
{
    return {u"提示"_s, u"确实要给操作员【"_s + czy + u"】授权吗？"_s, MessageIcon::Question};
}

MessageText OperatorRepository::grantSucceeded(const QString &czy)
{
    return info(u"提醒"_s, u"操作员【"_s + czy + u"】授权成功！"_s);
}

void OperatorRepository::saveRights(int id, const QSet<QString> &granted)
{
    // "for update" locks the row inside the caller's transaction, so the czy check below and the
    // write see the same row. An invalid QVariant means there is no row.
    const QVariant czy = QueryValue(u"select czy from operator where id=? for update"_s, {id});
    if (!czy.isValid())
        throw DbError(u"要修改的记录已不存在，可能已被其他用户删除。"_s);
    // The refusal from checkGrant travels in CheckFailed, so the administrator's row is not
    // written even when a caller skipped checkGrant.
    if (auto refusal = checkGrant(czy.toString()))
        throw CheckFailed(*refusal);

    const QStringList &columns = PermissionColumns();
    QString sql = u"update operator set "_s;
    // Every column is written, not only the granted ones. A column missing from granted is bound
    // 0, so a right taken away is cleared. Values are bound in column order, then id for the where
    // clause.
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? u", `"_s : u"`"_s) + columns.at(i) + u"`=?"_s;
    sql += u" where id=?"_s;
    SqlQuery update(sql);
    for (const QString &column : columns)
        update.bind(granted.contains(column) ? 1 : 0);
    update.bind(id);
    update.exec();
    if (update.rowsAffected() < 1)
        throw DbError(u"要修改的记录已不存在，可能已被其他用户删除。"_s);
}

AddOperatorResult OperatorRepository::addOperator(const QString &name, const QString &password)
{
    // The checks run in a fixed order and stop at the first failure, each naming the field to
    // focus. The name is trimmed before every check and before it is stored.
    const QString czy = name.trimmed();
    if (czy.isEmpty())
        return {refuse(info(u"提示"_s, u"请填写操作员名！"_s), OperatorField::Name)};
    // A name holding even one single quote is refused.
    if (CountSubStr(czy, u"'"_s) >= 1)
        return {refuse(RejectQuoteEntryMessage(u"操作员名称"_s), OperatorField::Name)};
    const QString pass = password.trimmed();
    if (pass.isEmpty())
        return {refuse(info(u"提示"_s, u"请填写该操作员的登陆密码！"_s), OperatorField::Password)};
    if (!IsStorableAsLegacyText(pass))
        return {refuse(RejectUnstorableMessage(u"登陆密码"_s), OperatorField::Password)};
    // A name already present is refused. The comparison uses the trimmed name, and one matching
    // row is enough.
    if (QueryValue(u"select czy from operator where czy=? limit 1"_s, {czy}).isValid()) {
        return {
            refuse({u"提醒"_s, u"操作员名称重复，请检查！"_s, MessageIcon::Critical}, OperatorField::Name)};
    }
    // Stored trimmed: the login compares the trimmed input, so blanks typed here must not count.
    SqlQuery insert(u"insert into operator (czy, pass) values (?, ?)"_s,
                    {czy, StringCipher::EncryptPassword(pass)});
    insert.exec();
    AddOperatorResult result;
    // result.refusal stays empty, so added() is true, and id carries the key of the new row.
    result.id = insert.lastInsertId().toInt();
    return result;
}

std::optional<MessageText> OperatorRepository::checkDelete(const QString &czy, const QString &currentOperator)
{
    // The current operator is checked before the administrator, so an administrator deleting
    // itself gets the first message.
    if (czy == currentOperator)
        return warning(u"提示"_s, u"不能删除当前登陆操作员！"_s);
    if (czy == administrator())
        return warning(u"提示"_s, u"不能删除超级用户——系统管理员！"_s);
    return std::nullopt;
}

MessageText OperatorRepository::deleteQuestion(const QString &czy)
{
    return {u"提示"_s, u"确实要删除操作员〖"_s + czy + u"〗吗？"_s, MessageIcon::Question};
}

void OperatorRepository::deleteOperator(int id)
{
    ExecuteOneRow(u"delete from operator where id=?"_s, {id});
}

std::optional<OperatorRefusal> OperatorRepository::changePassword(const QString &name,
                                                                  const QString &oldPassword,
                                                                  const QString &newPassword1,
                                                                  const QString &newPassword2)
{
    // Looks up the stored password by trimmed name and takes the lowest id when several rows share
    // that name.
    const QString czy = name.trimmed();
    // A row gone meanwhile reads as an empty stored password.
    const QString stored =
        QueryValue(u"select pass from operator where czy=? order by id limit 1"_s, {czy}).toString();
    // The old password is checked before the new ones are looked at, so a wrong old password is
    // the refusal even when the new fields are empty.
    if (!passwordMatches(stored, oldPassword))
        return refuse(warning(u"出错了"_s, u"输入的旧密码错误，您无权修改！"_s), OperatorField::OldPassword);
    const QString new1 = newPassword1.trimmed();
    const QString new2 = newPassword2.trimmed();
    if (new1.isEmpty())
        return refuse(info(u"提示"_s, u"请输入要修改的新密码！"_s), OperatorField::NewPassword1);
    if (new2.isEmpty())
        return refuse(info(u"提示"_s, u"请输入确认密码！"_s), OperatorField::NewPassword2);
    // A mismatch sends the focus back to the first new field.
    if (new1 != new2)
        return refuse(warning(u"提示"_s, u"两次输入的密码不一致！"_s), OperatorField::NewPassword1);
    if (!IsStorableAsLegacyText(new1))
        return refuse(RejectUnstorableMessage(u"新密码"_s), OperatorField::NewPassword1);
    // Stores the trimmed new password encrypted, which is the form passwordMatches decrypts and
    // compares.
    ExecuteOneRow(u"update operator set pass=? where czy=?"_s, {StringCipher::EncryptPassword(new1), czy});
    return std::nullopt;
}

bool OperatorRepository::passwordMatches(const QString &storedPassword, const QString &typedPassword)
{
    // An empty stored value skips decryption and compares as an empty string, so it matches only a
    // typed password that is empty after trimming. Only the typed side is trimmed.
    const QString stored =
        storedPassword.isEmpty() ? QString() : StringCipher::DecryptPassword(storedPassword);
    return stored == typedPassword.trimmed();
}

} // namespace lumora
