/*
 * Handles the `ybqh` postal and area code directory: the search criteria and conditions, the
 * checks of the entry dialog, and the writes. Trimmed normalises a record, and Check refuses it
 * before any statement runs. add and edit trim the record again, then inside RunInTransaction call
 * PairTaken, which takes the directory's lock row and then counts other rows with the same
 * province and city, before writing. A CheckFailed thrown inside the transaction returns as the
 * result's CheckFailed status and is rethrown with its message; any other failure becomes DbError.
 */
#include "postalcodes.h"

#include "numberseriesguard.h"

namespace lumora {

namespace {

MessageText Hint(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

// Inside the save's transaction. The pair has no unique key: the directory's row of
// `number_series_lock`, held until the commit, makes the test and the write one step for every
// workstation, and the locking read sees what they committed meanwhile.
bool PairTaken(const PostalCodeRecord &r, qint64 exceptId, const QSqlDatabase &db)
{
    // No duplicate message is given to the guard: the count below decides, and each caller throws
    // its own add or edit text.
    NumberSeriesGuard({QStringLiteral("ybqh"), QStringLiteral("ybqh"), QStringLiteral("province")}, {}, db).lock();
    // add passes 0 and edit the row's own id, so an edited row never counts against itself.
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ybqh WHERE province = ? AND city = ? AND id <> ?"
                                     " LOCK IN SHARE MODE"),
                      {r.province, r.city, QVariant(exceptId)}, db)
               .toInt()
        > 0;
}

} // namespace

QStringList PostalCodes::Criteria()
{
    return {QStringLiteral("省份"), QStringLiteral("城市"), QStringLiteral("区号"), QStringLiteral("邮编")};
}

QString PostalCodes::ListSelect()
{
    return QStringLiteral("SELECT province, city, tel_id, post_id, id FROM ybqh");
}

SqlCondition PostalCodes::SearchCondition(int criterion, const QString &text)
{
    static const QStringList columns{QStringLiteral("province"), QStringLiteral("city"), QStringLiteral("tel_id"),
                                     QStringLiteral("post_id")};
    const QString typed = text.trimmed();
    // An out-of-range criterion or a blank text gives an empty condition, so the list is not
    // filtered.
    if (typed.isEmpty() || criterion < 0 || criterion >= columns.size())
        return {};
    // For example, criterion 1 with "  广州 " binds the contains pattern of "广州" to "city LIKE ?".
    return {columns.at(criterion) + QStringLiteral(" LIKE ?"), {Db::LikeContains(typed)}};
}

PostalCodeRecord PostalCodes::Trimmed(PostalCodeRecord record)
{
    // An empty edit gives a null string, which would be bound as NULL into NOT NULL columns.
    for (QString *text : {&record.province, &record.city, &record.tel_id, &record.post_id}) {
        *text = text->trimmed();
        if (text->isNull())
            *text = QStringLiteral("");
    }
    return record;
}

std::optional<PostalCodeRefusal> PostalCodes::Check(const PostalCodeRecord &record)
{
    // Check trims its own copy, so a province of only spaces is refused as empty.
    const PostalCodeRecord r = Trimmed(record);
    const QChar quote(u'\'');
    if (r.province.isEmpty())
        return PostalCodeRefusal{Hint(QStringLiteral("请填写省份名称！"))};
    if (r.province.contains(quote))
        return PostalCodeRefusal{Hint(QStringLiteral("省份名称中不能出现引号！"))};
    // Code points are counted, not UTF-16 units: a character outside the BMP counts once. Ten
    // characters pass and eleven are refused.
    if (r.province.toUcs4().size() > kProvinceLimit)
        return PostalCodeRefusal{Hint(QStringLiteral("省份名称最多只能保存10个汉字！"), MessageIcon::Warning)};
    // Only the city refusals move the focus; the others keep the default, Province.
    if (r.city.isEmpty())
        return PostalCodeRefusal{Hint(QStringLiteral("请填写城市名称！")), PostalCodeField::City};
    if (r.city.contains(quote))
        return PostalCodeRefusal{Hint(QStringLiteral("城市名称中不能出现引号！")), PostalCodeField::City};
    return std::nullopt;
}

qint64 PostalCodes::add(const PostalCodeRecord &record, const QSqlDatabase &db)
{
    const PostalCodeRecord r = Trimmed(record);
    qint64 id = 0;
    const TransactionResult result = RunInTransaction(
        [&] {
            // The duplicate test runs under the lock in the same transaction as the insert, so no
            // other workstation can store the pair in between.
            if (PairTaken(r, 0, db))
                throw CheckFailed(duplicateOnAdd());
            SqlQuery insert(QStringLiteral("INSERT INTO ybqh (province, city, tel_id, post_id) VALUES (?, ?, ?, ?)"),
                            {r.province, r.city, r.tel_id, r.post_id}, db);
            insert.exec();
            id = insert.lastInsertId().toLongLong();
        },
        db);
    // A CheckFailed thrown in the lambda is caught by the transaction and comes back as this
    // status, so it is rethrown with its message rather than as a database error.
    if (result.status == TransactionResult::Status::CheckFailed)
        throw CheckFailed(result.message);
    if (!result.ok())
        throw DbError(result.message.text);
    return id;
}

void PostalCodes::edit(const PostalCodeRecord &old, const PostalCodeRecord &record, const QSqlDatabase &db)
{
    const PostalCodeRecord r = Trimmed(record);
    // old is compared as given, untrimmed, so a stored value with stray blanks counts as changed
    // and is tested.
    const bool pairChanged = r.province != old.province || r.city != old.city;
    const TransactionResult result = RunInTransaction(
        [&] {
            // The edited row itself is no duplicate: a change of letter case alone is saved.
            if (pairChanged && PairTaken(r, old.id, db))
                throw CheckFailed(duplicateOnEdit());
            // No test is made when neither name changed, so a change to only the area or postal
            // code is never refused as a duplicate.
            ExecuteOneRow(QStringLiteral("UPDATE ybqh SET province = ?, city = ?, tel_id = ?, post_id = ? WHERE id = ?"),
                          {r.province, r.city, r.tel_id, r.post_id, QVariant(old.id)}, db);
        },
        db);
    if (result.status == TransactionResult::Status::CheckFailed)
        throw CheckFailed(result.message);
    if (!result.ok())
        throw DbError(result.message.text);
}

void PostalCodes::remove(qint64 id, const QSqlDatabase &db)
{
    // No transaction and no lock: a single one-row delete.
    ExecuteOneRow(QStringLiteral("DELETE FROM ybqh WHERE id = ?"), {QVariant(id)}, db);
}

MessageText PostalCodes::duplicateOnAdd()
{
    return {QStringLiteral("记录重复"), QStringLiteral("要保存的省份和城市名与数据库中已有记录重复！"), MessageIcon::Warning};
}

MessageText PostalCodes::duplicateOnEdit()
{
    return {QStringLiteral("记录重复"), QStringLiteral("修改后的省份和城市名与数据库中已有记录重复！"), MessageIcon::Warning};
}

} // namespace lumora
