/*
 * Manages the staff register `bgry`: its list statement, the checks and trimming of an entry, add,
 * edit and load, and the message texts. Dates are stored as text, written through DateText and
 * read back through ParseDateText, with an empty text meaning none. A number in use is detected
 * twice, by a count before the write and by a duplicate-key error from the write, and both give
 * numberInUse. edit locks the row first. When the name changes, edit rewrites every copy of the
 * old name in the NameColumns pairs and returns the ids of the assets that held it.
 */
#include "staff.h"

#include "datetext.h"
#include "quotecheck.h"

namespace lumora {

namespace {

QVariant DateValue(const std::optional<QDate> &date)
{
    // A missing or invalid date is stored as an empty text, not NULL.
    return date && date->isValid() ? QVariant(DateText(*date)) : QVariant(QStringLiteral(""));
}

std::optional<QDate> StoredDate(const QString &text)
{
    const QDate date = ParseDateText(text);
    // A stored text that does not parse, such as an empty one, reads back as no date.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

QString Staff::ListSelect()
{
    // The column order is the one load reads by index, 0 to 13.
    return QStringLiteral("SELECT ygbh,ygxm,xb,bmmc,lysj,sfzh,lxdh,sj,lxdz,sflz,lzsj,bz,pyjm,id FROM bgry");
}

const QList<QPair<QString, QString>> &Staff::NameColumns()
{
    // Each pair is a table and column holding copies of a staff name; edit rewrites them in this
    // order when the name changes.
    static const QList<QPair<QString, QString>> columns{
        {"ckd", "lyr"},         {"ckd", "jsr"},    {"gysyfkinfo", "jsr"}, {"gysytkinfo", "jsr"},
        {"pdd", "pdr"},         {"rkd", "jsr"},    {"zc_db", "ybgry"},    {"zc_db", "xbgry"},
        {"zc_pd_info", "pdr"}, {"zcinfo", "bgry"},
    };
    return columns;
}

std::optional<StaffRefusal> Staff::Check(const StaffRecord &record)
{
    // Blanks are ignored only for the emptiness test; the quote test reads the number as typed.
    if (record.ygbh.trimmed().isEmpty())
        return StaffRefusal{{QStringLiteral("提示"), QStringLiteral("编号不能为空！")}, StaffField::Number};
    if (HasQuote(record.ygbh))
        return StaffRefusal{RejectQuoteEntryMessage(QStringLiteral("编号")), StaffField::Number};
    if (record.ygxm.trimmed().isEmpty())
        return StaffRefusal{{QStringLiteral("提示"), QStringLiteral("姓名不能为空！")}, StaffField::Name};
    return std::nullopt;
}

StaffRecord Staff::Trimmed(StaffRecord r)
{
    // A null text becomes "" and any other is trimmed; sflz and the dates are left as they are.
    for (QString *text : {&r.ygbh, &r.ygxm, &r.pyjm, &r.xb, &r.bmmc, &r.sfzh, &r.lxdh, &r.sj, &r.lxdz, &r.bz})
        *text = text->isNull() ? QStringLiteral("") : text->trimmed(); // a null text binds as NULL
    return r;
}

qint64 Staff::add(const StaffRecord &record, const QSqlDatabase &db)
{
    const StaffRecord r = Trimmed(record);
    // The count tests the trimmed number before the insert; the catch below turns a duplicate-key
    // error raised by the insert into the same refusal.
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM bgry WHERE ygbh = ?"), {r.ygbh}, db).toInt() > 0)
        throw CheckFailed(numberInUse());
    try {
        SqlQuery insert(QStringLiteral("INSERT INTO bgry (ygbh, ygxm, pyjm, xb, bmmc, sfzh, lxdh, sj, lxdz, bz, sflz, "
                                       "lysj, lzsj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {r.ygbh, r.ygxm, r.pyjm, r.xb, r.bmmc, r.sfzh, r.lxdh, r.sj, r.lxdz, r.bz, int(r.sflz),
                         DateValue(r.lysj), DateValue(r.sflz ? r.lzsj : std::nullopt)},
                        db);
        insert.exec();
        return insert.lastInsertId().toLongLong();
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            throw CheckFailed(numberInUse());
        throw;
    }
}

QList<qint64> Staff::edit(const StaffRecord &old, const StaffRecord &record, const QSqlDatabase &db)
{
    const StaffRecord r = Trimmed(record);
    // Locked first: no name is carried over for a row that is no longer there.
    if (!QueryValue(QStringLiteral("SELECT id FROM bgry WHERE id = ? FOR UPDATE"), {QVariant(old.id)}, db)
             .isValid())
        throw CheckFailed(missingEdited());
    // The number is tested only when it changed, and the edited row is left out of the count.
    if (r.ygbh != old.ygbh
        && QueryValue(QStringLiteral("SELECT COUNT(*) FROM bgry WHERE ygbh = ? AND id <> ?"),
                      {r.ygbh, QVariant(old.id)}, db)
                   .toInt()
               > 0)
        throw CheckFailed(numberInUse());

    QList<qint64> assets;
    if (r.ygxm != old.ygxm) {
        // The asset ids are collected before the rewrite, since afterwards those rows hold the new
        // name and could no longer be found by the old one.
        SqlQuery custodian(QStringLiteral("SELECT id FROM zcinfo WHERE bgry = ?"), {old.ygxm}, db);
        custodian.exec();
        while (custodian.next())
            assets << custodian.value(0).toLongLong();
        // Copies are matched on old.ygxm as the caller gives it, untrimmed.
        for (const auto &[table, column] : NameColumns())
            Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column), {r.ygxm, old.ygxm}, db);
    }

    // A date not given keeps the stored one.
    QString sql = QStringLiteral("UPDATE bgry SET ygbh = ?, ygxm = ?, pyjm = ?, xb = ?, bmmc = ?, sfzh = ?, lxdh = ?, "
                                 "sj = ?, lxdz = ?, bz = ?, sflz = ?");
    QVariantList values{r.ygbh, r.ygxm, r.pyjm, r.xb, r.bmmc, r.sfzh, r.lxdh, r.sj, r.lxdz, r.bz, int(r.sflz)};
    // No date keeps the stored column, while a date given but invalid writes an empty text through
    // DateValue and clears it.
    if (r.lysj) {
        sql += QStringLiteral(", lysj = ?");
        values << DateValue(r.lysj);
    }
    if (r.lzsj) {
        sql += QStringLiteral(", lzsj = ?");
        values << DateValue(r.lzsj);
    }
    // The values are bound in the order of the placeholders built above, with the id last.
    SqlQuery update(sql + QStringLiteral(" WHERE id = ?"), db);
    for (const QVariant &value : values)
        update.bind(value);
    update.bind(QVariant(old.id));
    try {
        update.exec();
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            throw CheckFailed(numberInUse());
        throw;
    }
    // The caller gets the ids of the assets whose custodian name was rewritten.
    return assets;
}

std::optional<StaffRecord> Staff::load(qint64 id, const QSqlDatabase &db)
{
    SqlQuery query(ListSelect() + QStringLiteral(" WHERE id = ?"), {QVariant(id)}, db);
    query.exec();
    // No row with that id gives nullopt.
    if (!query.next())
        return std::nullopt;
    StaffRecord r;
    r.ygbh = query.text(0);
    r.ygxm = query.text(1);
    r.xb = query.text(2);
    r.bmmc = query.text(3);
    r.lysj = StoredDate(query.text(4));
    r.sfzh = query.text(5);
    r.lxdh = query.text(6);
    r.sj = query.text(7);
    r.lxdz = query.text(8);
    // sflz is read as a boolean, while the other columns are read as text.
    r.sflz = query.value(9).toBool();
    r.lzsj = StoredDate(query.text(10));
    r.bz = query.text(11);
    r.pyjm = query.text(12);
    r.id = query.value(13).toLongLong();
    return r;
}

MessageText Staff::numberInUse()
{
    return {QStringLiteral("编号重复"), QStringLiteral("该编号已存在！请重新输入。")};
}

MessageText Staff::missingOne()
{
    return {QStringLiteral("提醒"), QStringLiteral("准备删除的这条保管人员记录不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

MessageText Staff::missingEdited()
{
    return {QStringLiteral("提醒"), QStringLiteral("准备修改的这条保管人员记录不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

MessageText Staff::missingOfSeveral(const RecordToDelete &row)
{
    // The row's label names the missing record in the batch-delete message.
    return {QStringLiteral("批量删除错误"),
            QStringLiteral("所选择员工编号为：") + row.label + QStringLiteral(" 的保管人员不存在，可能已被其它客户端删除！"),
            MessageIcon::Warning};
}

} // namespace lumora
