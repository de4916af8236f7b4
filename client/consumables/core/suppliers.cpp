#include "suppliers.h"

#include "quotecheck.h"

namespace lumora {

QString Suppliers::ListSelect()
{
    return QStringLiteral("SELECT bh,mc,lxr,lxdh,sj,cz,lxdz,yhzh,bz,pyjm,id FROM gyszl");
}

const QStringList &Suppliers::CopyTables()
{
    static const QStringList tables{QStringLiteral("ckd"), QStringLiteral("gysyfkinfo"),
                                    QStringLiteral("gysyfyt"), QStringLiteral("gysytkinfo"),
                                    QStringLiteral("rkd")};
    return tables;
}

std::optional<SupplierRefusal> Suppliers::Check(const SupplierRecord &record)
{
    if (record.bh.trimmed().isEmpty())
        return SupplierRefusal{{QStringLiteral("提示"), QStringLiteral("供应商编号不能为空！")},
                               SupplierField::Code};
    if (HasQuote(record.bh))
        return SupplierRefusal{RejectQuoteEntryMessage(QStringLiteral("供应商编号")), SupplierField::Code};
    if (record.mc.trimmed().isEmpty())
        return SupplierRefusal{{QStringLiteral("提示"), QStringLiteral("供应商名称不能为空！")},
                               SupplierField::Name};
    return std::nullopt;
}

SupplierRecord Suppliers::Trimmed(SupplierRecord r)
{
    for (QString *text : {&r.bh, &r.mc, &r.pyjm, &r.lxr, &r.lxdh, &r.sj, &r.cz, &r.lxdz, &r.yhzh, &r.bz})
        *text = text->isNull() ? QStringLiteral("") : text->trimmed(); // a null text binds as NULL
    return r;
}

NumberSeries Suppliers::Codes()
{
    return {QStringLiteral("gyszl.bh"), QStringLiteral("gyszl"), QStringLiteral("bh")};
}

qint64 Suppliers::add(const SupplierRecord &record, const QSqlDatabase &db)
{
    const SupplierRecord r = Trimmed(record);
    // Adds and code changes queue on the codes' lock row: two workstations saving one new code
    // could otherwise each lock a gap of the unique key that the other's insert needs (after a
    // supplier of that code was deleted), and one would die in a deadlock.
    NumberSeriesGuard codes(Codes(), codeInUse(), db);
    codes.claim(r.bh);
    qint64 id = 0;
    codes.write(r.bh, [&] {
        SqlQuery insert(QStringLiteral("INSERT INTO gyszl (bh, mc, pyjm, lxr, lxdh, sj, cz, lxdz, yhzh, bz) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {r.bh, r.mc, r.pyjm, r.lxr, r.lxdh, r.sj, r.cz, r.lxdz, r.yhzh, r.bz}, db);
        insert.exec();
        id = insert.lastInsertId().toLongLong();
    });
    return id;
}

void Suppliers::edit(qint64 id, const SupplierRecord &record, const QSqlDatabase &db)
{
    const SupplierRecord r = Trimmed(record);
    // The stored code, locked: the documents follow the code the row has now, not the one the
    // list showed when the dialog opened.
    SqlQuery locked(QStringLiteral("SELECT bh FROM gyszl WHERE id = ? FOR UPDATE"), {QVariant(id)}, db);
    locked.exec();
    if (!locked.next())
        throw CheckFailed(missingEdited());
    const QString oldCode = locked.text(0);
    NumberSeriesGuard codes(Codes(), codeInUse(), db);
    codes.claim(r.bh, id);

    // An empty stored code (an imported supplier) names no documents: gysbh '' is an issue to a
    // department or a document without a supplier.
    if (!oldCode.isEmpty()) {
        joinLeftAccount(oldCode, r, db);
        try {
            for (const QString &table : CopyTables())
                Execute(QStringLiteral("UPDATE %1 SET gysbh = ?, gysmc = ? WHERE gysbh = ?").arg(table),
                        {r.bh, r.mc, oldCode}, db);
        } catch (const DbError &error) {
            // The account rows were joined under their locks; a collision still is the code's.
            if (error.isDuplicateKey())
                throw CheckFailed(codeInUse());
            throw;
        }
    }
    codes.write(r.bh, [&] {
        ExecuteOneRow(
            QStringLiteral("UPDATE gyszl SET bh = ?, mc = ?, pyjm = ?, lxr = ?, lxdh = ?, sj = ?, cz = ?, "
                           "lxdz = ?, yhzh = ?, bz = ? WHERE id = ?"),
            {r.bh, r.mc, r.pyjm, r.lxr, r.lxdh, r.sj, r.cz, r.lxdz, r.yhzh, r.bz, QVariant(id)}, db);
    });
}

std::optional<SupplierRecord> Suppliers::load(qint64 id, const QSqlDatabase &db)
{
    SqlQuery query(ListSelect() + QStringLiteral(" WHERE id = ?"), {QVariant(id)}, db);
    query.exec();
    if (!query.next())
        return std::nullopt;
    SupplierRecord r;
    QString *fields[] = {&r.bh, &r.mc, &r.lxr, &r.lxdh, &r.sj, &r.cz, &r.lxdz, &r.yhzh, &r.bz, &r.pyjm};
    for (int i = 0; i < 10; ++i)
        *fields[i] = query.text(i);
    r.id = query.value(10).toLongLong();
    return r;
}

SqlCondition Suppliers::SearchCondition(const SupplierSearchInput &input)
{
    static const QStringList columns{"bh", "mc", "pyjm", "lxr", "lxdh", "sj", "cz", "lxdz", "yhzh", "bz"};
    SearchCriteria criteria(columns, input.match);
    const QString *values[] = {&input.bh, &input.mc, &input.pyjm, &input.lxr,  &input.lxdh,
                               &input.sj, &input.cz, &input.lxdz, &input.yhzh, &input.bz};
    for (int i = 0; i < columns.size(); ++i)
        criteria.text(columns[i], *values[i]);
    return criteria.condition();
}

void Suppliers::joinLeftAccount(const QString &oldCode, const SupplierRecord &r, const QSqlDatabase &db)
{
    // The rows of both codes, locked; which is which the column's comparison decides (a code
    // changed only in letter case names the same row).
    SqlQuery rows(QStringLiteral("SELECT id, gysbh = ?, yfje, yf, wfje, ytje, yt, wtje FROM gysyfyt "
                                 "WHERE gysbh = ? OR gysbh = ? ORDER BY id FOR UPDATE"),
                  {oldCode, oldCode, r.bh}, db);
    rows.exec();
    qint64 own = 0, left = 0;
    std::optional<Money> sums[6] = {Money(), Money(), Money(), Money(), Money(), Money()};
    while (rows.next()) {
        (rows.value(1).toBool() ? own : left) = rows.value(0).toLongLong();
        for (int i = 0; i < 6; ++i) {
            const std::optional<Money> amount = Money::fromVariant(rows.value(2 + i));
            sums[i] = amount && sums[i] ? sums[i]->plus(*amount) : std::nullopt;
        }
    }
    if (left == 0)
        return;
    if (own == 0) {
        // Nothing of this supplier's to add: the left row is its account from now on.
        Execute(QStringLiteral("UPDATE gysyfyt SET gysmc = ? WHERE id = ?"), {r.mc, QVariant(left)}, db);
        return;
    }
    QVariantList values{r.mc};
    for (const std::optional<Money> &sum : sums) {
        if (!sum)
            throw CheckFailed(leftAccountTooLarge(r.bh));
        values << sum->toSqlText();
    }
    values << QVariant(left);
    SqlQuery join(QStringLiteral("UPDATE gysyfyt SET gysmc = ?, yfje = ?, yf = ?, wfje = ?, ytje = ?, yt = ?, "
                                 "wtje = ? WHERE id = ?"),
                  db);
    for (const QVariant &value : values)
        join.bind(value);
    join.exec();
    Execute(QStringLiteral("DELETE FROM gysyfyt WHERE id = ?"), {QVariant(own)}, db);
}

MessageText Suppliers::leftAccountTooLarge(const QString &code)
{
    return {QStringLiteral("提示"),
            QStringLiteral("供应商编号“%1”留有已删除供应商的往来账，与本供应商的往来账合并后金额超出了本系统能处理的范围，"
                           "不能改用这个编号！")
                .arg(code),
            MessageIcon::Warning};
}

MessageText Suppliers::codeInUse()
{
    return {QStringLiteral("编号重复"), QStringLiteral("该供应商编号已存在！请重新输入。")};
}

MessageText Suppliers::missingEdited()
{
    return {QStringLiteral("提醒"),
            QStringLiteral("准备修改的这条供应商资料不存在，可能已经被其它客户端删除！"),
            MessageIcon::Warning};
}

} // namespace lumora
