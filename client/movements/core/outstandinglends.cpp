/*
 * Reads the outstanding lends of zc_jc joined to zcinfo for the return window. Find appends a
 * WHERE only when the condition is non-empty, binds its values in placeholder order, orders by
 * zc_jc.id and maps each row through ReadLend. The inner JOIN drops lends whose asset number is
 * not in zcinfo.
 */
#include "outstandinglends.h"

namespace lumora::OutstandingLends {

QString Select()
{
    return QStringLiteral(
        "SELECT zc_jc.id, zc_jc.zcbh, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm, zc_jc.jcr, zc_jc.jcrq, "
        "zc_jc.jybm, zc_jc.jyr, zc_jc.jysl, zc_jc.pzr, zc_jc.nhrq, zc_jc.bz "
        "FROM zc_jc JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh");
}

QString Order()
{
    return QStringLiteral(" ORDER BY zc_jc.id");
}

QVariant NullableText(const QVariant &value)
{
    // A NULL date becomes an invalid QVariant, and a null string from a non-NULL value becomes "",
    // so NULL and empty text stay apart.
    if (value.isNull())
        return {};
    const QString text = value.toString();
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

namespace {

SqlCondition AnyContains(const QStringList &columns, const QString &text)
{
    // An empty search text gives an empty condition, which Find turns into no WHERE at all, so
    // every lend is listed.
    if (text.isEmpty())
        return {};
    SqlCondition condition;
    QStringList pieces;
    for (const QString &column : columns) {
        pieces << column + QStringLiteral(" LIKE ?");
        // Each column gets its own copy of the pattern, e.g. three columns give "(a LIKE ? OR b
        // LIKE ? OR c LIKE ?)" with three bound values.
        condition.values << Db::LikeContains(text);
    }
    condition.sql = QLatin1Char('(') + pieces.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return condition;
}

} // namespace

OutstandingLend ReadLend(const SqlQuery &query)
{
    OutstandingLend lend;
    // The indices follow Select(): 0 is id and 12 is bz, so a column added to Select() shifts
    // every index after it.
    lend.id = query.value(0).toLongLong();
    lend.zcbh = query.text(1);
    lend.zcmc = query.text(2);
    lend.ggxh = query.text(3);
    lend.sybm = query.text(4);
    lend.jcr = query.text(5);
    lend.jcrq = query.text(6);
    lend.jybm = query.text(7);
    lend.jyr = query.text(8);
    lend.jysl = query.integer(9);
    lend.pzr = query.text(10);
    lend.nhrq = NullableText(query.value(11));
    lend.bz = query.text(12);
    return lend;
}

SqlCondition AssetBoxCondition(const QString &text)
{
    // The number and model are compared exactly and only the name by containment; the three values
    // are in placeholder order.
    return {QStringLiteral("(zc_jc.zcbh = ? OR zcinfo.zcmc LIKE ? OR zcinfo.ggxh = ?)"),
            {text, Db::LikeContains(text), text}};
}

SqlCondition PickerCondition(const QString &text)
{
    return AnyContains({QStringLiteral("zc_jc.zcbh"), QStringLiteral("zcinfo.zcmc"),
                        QStringLiteral("zcinfo.sybm"), QStringLiteral("zc_jc.jybm"),
                        QStringLiteral("zc_jc.jcr"), QStringLiteral("zc_jc.jyr")},
                       text);
}

SqlCondition SelectorCondition(const QString &text)
{
    return AnyContains(
        {QStringLiteral("zc_jc.zcbh"), QStringLiteral("zcinfo.zcmc"), QStringLiteral("zcinfo.ggxh")}, text);
}

QList<OutstandingLend> Find(const SqlCondition &condition, const QSqlDatabase &db)
{
    // The condition's SQL goes directly after WHERE, so its placeholders must match
    // condition.values one for one.
    SqlQuery query(Select() + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                       Order(),
                   db);
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QList<OutstandingLend> lends;
    while (query.next())
        lends.append(ReadLend(query));
    return lends;
}

std::optional<OutstandingLend> ById(qint64 id, const QSqlDatabase &db)
{
    // Only the first of the rows found is returned.
    const QList<OutstandingLend> found = Find({QStringLiteral("zc_jc.id = ?"), {id}}, db);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace lumora::OutstandingLends
