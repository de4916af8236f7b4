// The condition of a search dialog: the criteria the operator filled in, in the dialog's fixed
// order, each set criterion one piece, the pieces joined by AND into one bound condition.
//
//     SearchCriteria criteria(kColumns, TextMatch::Fuzzy);
//     criteria.text("zcmc", Cmbzcmc->currentText())          // empty text: no piece
//         .number("zcsl", Cmbtj_zcsl->currentText(), "1")      // empty operator: no piece
//         .dateRange("gzrq", from, to);                        // call it only when ticked
//     list.open(criteria.condition());                         // empty: the whole list
//
// Column names come from the caller's fixed list, never from input: a name outside it is a
// programming error (std::invalid_argument). Values are always bound; a fuzzy text matches as
// "contains" with "%", "_" and "\" in it matching themselves.
#pragma once

#include "sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

enum class TextMatch {
    Fuzzy, // 模糊查询: the column contains the text
    Exact, // 精确查询: the column is the text
};

// The database the condition runs on: the shared database, or the scratch file.
enum class SqlDialect { MariaDb, Sqlite };

class SearchCriteria {
public:
    // columns: the names criteria may use ("zcbh", or "zc_wx.wxfy" where a list joins tables).
    explicit SearchCriteria(const QStringList &columns, TextMatch match = TextMatch::Fuzzy,
                            SqlDialect dialect = SqlDialect::MariaDb);

    // The switch that governs text criteria added after it.
    SearchCriteria &setTextMatch(TextMatch match);
    TextMatch textMatch() const { return m_match; }

    // A text criterion under the current switch; the value is trimmed, empty adds nothing.
    SearchCriteria &text(const QString &column, const QString &value);
    // A text criterion matched one way whatever the switch says.
    SearchCriteria &text(const QString &column, const QString &value, TextMatch match);

    // column <operator> value. The operator is one of NumberOperators() or empty (no piece);
    // value must be a decimal number (IsNumberText), compared as the exact decimal typed.
    SearchCriteria &number(const QString &column, const QString &op, const QString &value);

    // Both ends included; dates compare as their "yyyy-mm-dd" texts, so "from" after "to"
    // simply finds nothing.
    SearchCriteria &dateRange(const QString &column, const QDate &from, const QDate &to);

    // A piece of the dialog's own that is not built from a field (bound values only); it is
    // put in parentheses, so an OR inside stays inside.
    SearchCriteria &fixed(const SqlCondition &piece);

    // The pieces in the order added, joined by " AND "; empty when nothing was set.
    SqlCondition condition() const;
    bool isEmpty() const { return m_pieces.isEmpty(); }

    // "=", ">", "<", ">=", "<=", "<>": the operators a search dialog's list may offer.
    static const QStringList &NumberOperators();
    // Digits with at most one ".", optionally signed ("12", "0.5", ".5", "-3"); at most 30
    // digits before and 30 after the point.
    static bool IsNumberText(const QString &text);

private:
    void requireColumn(const QString &column) const;
    void add(const QString &sql, const QVariantList &values);

    QStringList m_columns;
    TextMatch m_match;
    SqlDialect m_dialect;
    QStringList m_pieces;
    QVariantList m_values;
};

} // namespace lumora
