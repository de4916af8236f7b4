/*
 * Supplies the SQL and checks behind the stock statistics window. ListSelect computes each item's
 * stock value in the database. FilterCondition combines the in-stock condition with fuzzy text
 * fields through SearchCriteria. CheckPrice, CostQuestion and setCostPrice are used in that order
 * when an operator corrects a cost price.
 */
#include "stockstatistics.h"

#include "fieldchecks.h"
#include "searchcriteria.h"

namespace lumora {

QString StockStatistics::ListSelect()
{
    return QStringLiteral("SELECT wpbh,wpmc,txm,wpfl,ggxh,dw,cd,cbj,kcsl,(kcsl*cbj) AS kccb,id FROM dzyhp");
}

SqlCondition StockStatistics::InStock()
{
    return {QStringLiteral("kcsl > 0"), {}};
}

SqlCondition StockStatistics::FilterCondition(const StockStatisticsFilter &filter)
{
    // The four columns hold no NULL, so an empty field (which matches every text) adds nothing.
    SearchCriteria criteria(
        {QStringLiteral("wpmc"), QStringLiteral("ggxh"), QStringLiteral("wpfl"), QStringLiteral("cd")},
        TextMatch::Fuzzy);
    // The in-stock condition is fixed, so even an all-empty filter lists only items whose kcsl is
    // above 0.
    criteria.fixed(InStock())
        .text(QStringLiteral("wpmc"), filter.wpmc)
        .text(QStringLiteral("ggxh"), filter.ggxh)
        .text(QStringLiteral("wpfl"), filter.wpfl)
        .text(QStringLiteral("cd"), filter.cd);
    return criteria.condition();
}

QStringList StockStatistics::CategoryNames(const QSqlDatabase &db)
{
    QStringList names;
    // The pid >= 0 test is the query's only filter, so it alone keeps the root out of the list.
    SqlQuery query(QStringLiteral("SELECT fl_name FROM dzyhpfl WHERE pid >= 0 ORDER BY id"), db);
    query.exec();
    while (query.next())
        names << query.text(0);
    return names;
}

std::optional<MessageText> StockStatistics::CheckCostPrice(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return MessageText{QStringLiteral("提示"), QStringLiteral("请填写现成本价！")};
    // A non-blank text is refused only if the currency check refuses it; any text it accepts
    // yields no message.
    return CurrencyCheckOnExit(typed).refusal;
}

QString StockStatistics::CostQuestion(const Money &old, const QString &typed)
{
    // The old price is shown with two decimals and the new one exactly as typed. For example, 12.5
    // and "13" give 【12.50】 and 【13】.
    return QStringLiteral("确实要将该物品成本价由原来的【") + old.toText(2) +
           QStringLiteral("】元调整为现在的【") + typed + QStringLiteral("】元吗？");
}

void StockStatistics::setCostPrice(qint64 id, const Money &price, const QSqlDatabase &db)
{
    // The price goes to the database as Money's SQL text.
    ExecuteOneRow(QStringLiteral("UPDATE dzyhp SET cbj = ? WHERE id = ?"), {price.toSqlText(), QVariant(id)},
                  db);
}

} // namespace lumora
