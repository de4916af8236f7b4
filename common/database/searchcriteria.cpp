/*
 * Builds a search condition step by step. Each criterion method checks its column against the list
 * given to the constructor. A blank entry adds nothing. Otherwise the method passes one SQL piece
 * and its bound values to add, which keeps pieces and values in step. condition then joins the
 * pieces in the order they were added. Wrong column names, operators or numbers throw
 * std::invalid_argument; blank fields never do.
 */
#include "searchcriteria.h"

#include "datetext.h"
#include "db.h"

#include <QRegularExpression>

#include <stdexcept>

namespace lumora {

namespace {

bool isColumnName(const QString &name)
{
    // Allows a bare name or one table-qualified name: "zc_wx.wxfy" passes, while "a.b.c" and "zcbh
    // desc" do not.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return pattern.match(name).hasMatch();
}

} // namespace

SearchCriteria::SearchCriteria(const QStringList &columns, TextMatch match, SqlDialect dialect)
    : m_columns(columns), m_match(match), m_dialect(dialect)
{
    for (const QString &column : columns) {
        if (!isColumnName(column))
            throw std::invalid_argument("not a column name: " + column.toStdString());
    }
}

SearchCriteria &SearchCriteria::setTextMatch(TextMatch match)
{
    m_match = match;
    return *this;
}

SearchCriteria &SearchCriteria::text(const QString &column, const QString &value)
{
    return text(column, value, m_match);
}

SearchCriteria &SearchCriteria::text(const QString &column, const QString &value, TextMatch match)
{
    requireColumn(column);
    const QString trimmed = value.trimmed();
    // Blank or all-space text adds neither a piece nor a value.
    if (trimmed.isEmpty())
        return *this;
    if (match == TextMatch::Exact) {
        add(column + QStringLiteral(" = ?"), {trimmed});
    } else {
        // MariaDB escapes with "\" unless told otherwise; SQLite has no escape character of its own.
        const QString like = m_dialect == SqlDialect::Sqlite ? QStringLiteral(" LIKE ? ESCAPE '\\'")
                                                             : QStringLiteral(" LIKE ?");
        add(column + like, {Db::LikeContains(trimmed)});
    }
    return *this;
}

SearchCriteria &SearchCriteria::number(const QString &column, const QString &op, const QString &value)
{
    requireColumn(column);
    const QString chosen = op.trimmed();
    // An empty operator returns before the value is looked at, so a junk value beside it is no
    // error.
    if (chosen.isEmpty())
        return *this;
    if (!NumberOperators().contains(chosen))
        throw std::invalid_argument("not a search operator: " + chosen.toStdString());
    const QString number = value.trimmed();
    if (!IsNumberText(number))
        throw std::invalid_argument("not a number: " + number.toStdString());
    // Bound as text and read as an exact decimal wide enough for any value the fields take, so
    // "1.23456" is not rounded to the columns' four decimals before comparing.
    add(column + u' ' + chosen + QStringLiteral(" CAST(? AS DECIMAL(65,30))"), {number});
    return *this;
}

SearchCriteria &SearchCriteria::dateRange(const QString &column, const QDate &from, const QDate &to)
{
    requireColumn(column);
    add(column + QStringLiteral(" BETWEEN ? AND ?"), {DateText(from), DateText(to)});
    return *this;
}

SearchCriteria &SearchCriteria::fixed(const SqlCondition &piece)
{
    if (piece.isEmpty())
        return *this;
    // Its values follow those of earlier pieces, so its own marks keep their place in the joined
    // condition.
    add(u'(' + piece.sql + u')', piece.values);
    return *this;
}

SqlCondition SearchCriteria::condition() const
{
    // Values were appended piece by piece, so they line up with the "?" marks across the whole
    // joined text.
    return {m_pieces.join(QStringLiteral(" AND ")), m_values};
}

const QStringList &SearchCriteria::NumberOperators()
{
    static const QStringList operators = {"=", ">", "<", ">=", "<=", "<>"};
    return operators;
}

bool SearchCriteria::IsNumberText(const QString &text)
{
    // The lookahead wants a digit after an optional leading point: ".5" and "5." pass, while ".",
    // "+" and "" fail.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(?=\\.?[0-9])[0-9]{0,30}(\\.[0-9]{0,30})?$"));
    return pattern.match(text.trimmed()).hasMatch();
}

void SearchCriteria::requireColumn(const QString &column) const
{
    // An exact, case-sensitive match against the constructor's list.
    if (!m_columns.contains(column))
        throw std::invalid_argument("not a search column: " + column.toStdString());
}

void SearchCriteria::add(const QString &sql, const QVariantList &values)
{
    // Pieces and values grow together; condition depends on this pairing.
    m_pieces << sql;
    m_values << values;
}

} // namespace lumora
