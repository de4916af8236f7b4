// The asset register list: the 41 card columns of zcinfo in card order, in the order of entry,
// narrowed by at most one condition; its footer totals come from the same condition.
#pragma once

#include "gridfooter.h"
#include "money.h"
#include "sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumora {

class SqlQuery;

enum class NumberComparison { Equal, Greater, Less, GreaterOrEqual, LessOrEqual };

struct RegisterTotals {
    int count = 0;
    qint64 zcsl = 0;
    Money yz;
    Money ljzj;
    Money jz;
    std::array<Money, 4> zdysz; // zdysz1 .. zdysz4
};

class AssetRegisterQuery {
public:
    // zcbh .. zdyrq3: the columns the list shows, in card order (never id).
    static const QStringList &Columns();
    static bool IsColumn(const QString &column);

    // "SELECT id, <41 columns> FROM zcinfo [WHERE ...] ORDER BY id": id comes first and is
    // carried only so that a row can be told apart, edited and deleted.
    static QString SelectSql(const SqlCondition &condition = {});
    // One row of the list by its id (the first placeholder), still under the condition (its
    // values follow the id): a changed asset that no longer matches drops out of the list.
    static QString RowSql(const SqlCondition &condition = {});
    // Runs the list statement; throws DbError.
    static SqlQuery Open(const SqlCondition &condition = {});
    // Count and the sums the asset grid's footers show, over the same rows.
    static RegisterTotals Totals(const SqlCondition &condition = {});
    // The same as the asset grid's footer totals (sums by field name).
    static FooterTotals Footer(const SqlCondition &condition = {});

    // Conditions. Column names must be register columns (a fixed table in the caller), never
    // typed input; a wrong one throws std::invalid_argument.
    // No asset at all (a list left empty after a failure).
    static SqlCondition Nothing() { return {QStringLiteral("1 = 0"), {}}; }
    static SqlCondition WholeText(const QString &column, const QString &value);
    // The department and every department below it: "A/B" holds "A/B" and "A/B/…".
    static SqlCondition DepartmentAndBelow(const QString &path);
    // Categories whose code starts with the code (a category and its sub-categories).
    static SqlCondition CategoryCode(const QString &code);
    static SqlCondition ContainsText(const QString &column, const QString &text);
    static SqlCondition Compare(const QString &column, NumberComparison comparison, const Money &value);
    // Both ends included; dates compare as their "yyyy-mm-dd" texts.
    static SqlCondition DateBetween(const QString &column, const QDate &from, const QDate &to);
};

// "=", ">", "<", ">=", "<=" in that order, as the search bar offers them.
const QStringList &NumberComparisonTexts();
std::optional<NumberComparison> NumberComparisonFromText(const QString &text);

} // namespace lumora
