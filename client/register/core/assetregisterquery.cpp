/*
 * Builds and runs the statements behind the asset register list over zcinfo. Each list statement
 * selects id and then the fixed column list, and takes at most one SqlCondition. The condition's
 * SQL text goes into the WHERE clause and its values are bound in order. The condition builders
 * check column names against the fixed list and pass user text only as bound values, with LIKE
 * patterns made by Db helpers. Totals and Footer run one aggregate statement under the same
 * condition as the list.
 */
#include "assetregisterquery.h"

#include "datetext.h"
#include "db.h"

#include <stdexcept>

namespace lumora {

namespace {

// Column names are concatenated into SQL, so any name not in Columns() is rejected before it
// reaches a statement.
void requireColumn(const QString &column)
{
    if (!AssetRegisterQuery::IsColumn(column))
        throw std::invalid_argument("not a register column: " + column.toStdString());
}

QString whereClause(const SqlCondition &condition)
{
    // An empty condition adds nothing, and the statement then covers every row.
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

void bindAll(SqlQuery &query, const SqlCondition &condition)
{
    // Values are bound by position, in the order their placeholders appear in condition.sql.
    for (const QVariant &value : condition.values)
        query.bind(value);
}

} // namespace

const QStringList &AssetRegisterQuery::Columns()
{
    static const QStringList columns = {"zcbh",   "zcmc",   "ggxh",   "zcfl",   "xxpz",   "gbbm",   "sccj",
                                        "ccrq",   "zjfs",   "sybm",   "syqk",   "cfdd",   "bgry",   "gzrq",
                                        "zcsl",   "jldw",   "dj",     "yz",     "jczl",   "ljzj",   "jz",
                                        "yjsynx", "zjff",   "djrq",   "djr",    "bz",     "zdylb1", "zdylb2",
                                        "zdylb3", "zdylb4", "zdysz1", "zdysz2", "zdysz3", "zdysz4", "zdywb1",
                                        "zdywb2", "zdywb3", "zdywb4", "zdyrq1", "zdyrq2", "zdyrq3"};
    return columns;
}

bool AssetRegisterQuery::IsColumn(const QString &column)
{
    return Columns().contains(column);
}

QString AssetRegisterQuery::SelectSql(const SqlCondition &condition)
{
    // With WholeText("zcbh", v) the result is "SELECT id,zcbh,…,zdyrq3 FROM zcinfo WHERE zcbh = ?
    // ORDER BY id".
    return QStringLiteral("SELECT id,") + Columns().join(u',') + QStringLiteral(" FROM zcinfo") +
           whereClause(condition) + QStringLiteral(" ORDER BY id");
}

QString AssetRegisterQuery::RowSql(const SqlCondition &condition)
{
    // The id placeholder comes before the condition's, so the id is bound first. The condition is
    // parenthesised so that an OR inside it cannot escape the AND.
    QString sql =
        QStringLiteral("SELECT id,") + Columns().join(u',') + QStringLiteral(" FROM zcinfo WHERE id = ?");
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition.sql + u')';
    return sql;
}

SqlQuery AssetRegisterQuery::Open(const SqlCondition &condition)
{
    // The query is returned after exec with no row read; the caller steps through it.
    SqlQuery query(SelectSql(condition));
    bindAll(query, condition);
    query.exec();
    return query;
}

RegisterTotals AssetRegisterQuery::Totals(const SqlCondition &condition)
{
    // Nine result columns: count, zcsl, yz, ljzj, jz, then zdysz1 to zdysz4; COALESCE keeps each
    // sum at 0 when no row matches.
    SqlQuery query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(zcsl),0), COALESCE(SUM(yz),0), "
                                  "COALESCE(SUM(ljzj),0), COALESCE(SUM(jz),0), COALESCE(SUM(zdysz1),0), "
                                  "COALESCE(SUM(zdysz2),0), COALESCE(SUM(zdysz3),0), "
                                  "COALESCE(SUM(zdysz4),0) FROM zcinfo") +
                   whereClause(condition));
    bindAll(query, condition);
    query.exec();
    RegisterTotals totals;
    // An aggregate without GROUP BY returns one row, so this only guards a missing result, and the
    // totals then stay zero.
    if (!query.next())
        return totals;
    totals.count = query.integer(0);
    totals.zcsl = query.value(1).toLongLong();
    totals.yz = query.money(2);
    totals.ljzj = query.money(3);
    totals.jz = query.money(4);
    // Result columns 5 to 8 fill zdysz[0] to zdysz[3].
    for (int i = 0; i < 4; ++i)
        totals.zdysz[i] = query.money(5 + i);
    return totals;
}

FooterTotals AssetRegisterQuery::Footer(const SqlCondition &condition)
{
    const RegisterTotals totals = Totals(condition);
    FooterTotals footer;
    footer.count = totals.count;
    // The quantity is summed as a whole number, but the footer keeps every sum as Money, so it is
    // converted here.
    footer.setSum(QStringLiteral("zcsl"), Money::fromInt(totals.zcsl));
    footer.setSum(QStringLiteral("yz"), totals.yz);
    footer.setSum(QStringLiteral("ljzj"), totals.ljzj);
    footer.setSum(QStringLiteral("jz"), totals.jz);
    for (int i = 0; i < 4; ++i)
        footer.setSum(QStringLiteral("zdysz%1").arg(i + 1), totals.zdysz[i]);
    return footer;
}

SqlCondition AssetRegisterQuery::WholeText(const QString &column, const QString &value)
{
    requireColumn(column);
    return {column + QStringLiteral(" = ?"), {value}};
}

SqlCondition AssetRegisterQuery::DepartmentAndBelow(const QString &path)
{
    // The appended "/%" stops a sibling that only shares a prefix: for "A/B" it matches "A/B" and
    // "A/B/C" but not "A/BC". The path passes through Db::LikeEscape before the wildcard is added.
    return {QStringLiteral("(sybm = ? OR sybm LIKE ?)"), {path, Db::LikeEscape(path) + QStringLiteral("/%")}};
}

SqlCondition AssetRegisterQuery::CategoryCode(const QString &code)
{
    // zcfl is fixed here, so no column check is needed.
    return {QStringLiteral("zcfl LIKE ?"), {Db::LikeStartsWith(code)}};
}

SqlCondition AssetRegisterQuery::ContainsText(const QString &column, const QString &text)
{
    requireColumn(column);
    return {column + QStringLiteral(" LIKE ?"), {Db::LikeContains(text)}};
}

SqlCondition AssetRegisterQuery::Compare(const QString &column, NumberComparison comparison,
                                         const Money &value)
{
    requireColumn(column);
    // The enum's value indexes NumberComparisonTexts, so the two must stay in the same order;
    // GreaterOrEqual (3) gives ">=".
    const QString op = NumberComparisonTexts().at(int(comparison));
    // The value travels as exact decimal text; a cast keeps the comparison decimal, not floating.
    return {column + op + QStringLiteral("CAST(? AS DECIMAL(19,4))"), {value.toSqlText()}};
}

SqlCondition AssetRegisterQuery::DateBetween(const QString &column, const QDate &from, const QDate &to)
{
    requireColumn(column);
    // BETWEEN does not swap its ends, so a from later than to matches nothing.
    return {column + QStringLiteral(" BETWEEN ? AND ?"), {DateText(from), DateText(to)}};
}

const QStringList &NumberComparisonTexts()
{
    static const QStringList texts = {"=", ">", "<", ">=", "<="};
    return texts;
}

std::optional<NumberComparison> NumberComparisonFromText(const QString &text)
{
    // The text is trimmed before the lookup, so " >= " finds index 3; an unknown text gives
    // nullopt, and casting the index back relies on the enum's order.
    const qsizetype index = NumberComparisonTexts().indexOf(text.trimmed());
    if (index < 0)
        return std::nullopt;
    return NumberComparison(index);
}

} // namespace lumora
