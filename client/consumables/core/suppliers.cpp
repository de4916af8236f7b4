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
        for (const QString &table : CopyTables())
            Execute(QStringLiteral("UPDATE %1 SET gysbh = ?, gysmc = ? WHERE gysbh = ?").arg(table),
                    {r.bh, r.mc, oldCode}, db);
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
