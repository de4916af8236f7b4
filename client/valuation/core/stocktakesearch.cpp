/*
 * Builds the SQL condition of the stock-take searches from the dialog's criteria. Build feeds
 * every text criterion, each number criterion that has an operator and each ticked date range into
 * one SearchCriteria, in the order given. The two public entry points differ only in the column
 * list and the SQL dialect they pass. A number criterion with an operator but an empty or
 * non-numeric value stops the build with a refusal instead of a condition.
 */
#include "stocktakesearch.h"

namespace lumora {

namespace {

StocktakeSearchResult Build(const QStringList &columns, SqlDialect dialect, const StocktakeSearch &search)
{
    StocktakeSearchResult result;
    SearchCriteria criteria(columns, search.match, dialect);
    for (const StocktakeTextCriterion &text : search.texts)
        criteria.text(text.column, text.value);
    for (int i = 0; i < search.numbers.size(); ++i) {
        const StocktakeNumberCriterion &number = search.numbers[i];
        // No operator means the row is not searched, so its value is never checked.
        if (number.op.trimmed().isEmpty())
            continue;
        const QString value = number.value.trimmed();
        if (value.isEmpty() || !SearchCriteria::IsNumberText(value)) {
            result.refusal =
                MessageText{QStringLiteral("提示"),
                            value.isEmpty() ? number.emptyMessage : QStringLiteral("请输入数字型数据！"),
                            MessageIcon::Information};
            // Example: numbers {yz with no operator, zcsl with ">" and "abc"} gives index 1 and
            // the not-a-number message, and the condition stays empty.
            result.refusedNumber = i;
            return result;
        }
        criteria.number(number.column, number.op, value);
    }
    for (const StocktakeDateCriterion &date : search.dates) {
        if (date.ticked)
            criteria.dateRange(date.column, date.from, date.to);
    }
    result.condition = criteria.condition();
    return result;
}

} // namespace

const QStringList &StocktakeSearchColumns()
{
    // Twenty columns; the records' list below adds dj and qualifies each name with its table.
    static const QStringList columns = {"zcbh", "zcmc", "ggxh", "zcfl", "zjfs", "syqk", "sybm",
                                        "bgry", "cfdd", "zjff", "sccj", "xxpz", "pdr",  "yz",
                                        "zcsl", "pdsl", "yksl", "pdrq", "ccrq", "gzrq"};
    return columns;
}

const QStringList &StocktakeRecordSearchColumns()
{
    static const QStringList columns = {
        "zc_pd_info.zcbh", "zcinfo.zcmc",     "zcinfo.ggxh",     "zcinfo.zcfl",     "zcinfo.zjfs",
        "zcinfo.syqk",     "zcinfo.sybm",     "zcinfo.bgry",     "zcinfo.cfdd",     "zcinfo.zjff",
        "zcinfo.sccj",     "zcinfo.xxpz",     "zc_pd_info.pdr",  "zcinfo.yz",       "zcinfo.dj",
        "zc_pd_info.zcsl", "zc_pd_info.pdsl", "zc_pd_info.yksl", "zc_pd_info.pdrq", "zcinfo.ccrq",
        "zcinfo.gzrq"};
    return columns;
}

StocktakeSearchResult BuildStocktakeSearch(const StocktakeSearch &search)
{
    return Build(StocktakeSearchColumns(), SqlDialect::Sqlite, search);
}

StocktakeSearchResult BuildStocktakeRecordSearch(const StocktakeSearch &search)
{
    return Build(StocktakeRecordSearchColumns(), SqlDialect::MariaDb, search);
}

} // namespace lumora
