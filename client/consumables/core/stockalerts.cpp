/*
 * Builds the SQL for the stock-alert list, and checks and writes an item's stock limits.
 * ListSelect gives the fixed column list, and SearchCondition puts AlertRule ahead of the filled
 * search fields, so the caller appends one condition after the select. CheckLimits turns the two
 * typed limits into integers, or into a refusal naming the field to focus, and setLimits writes
 * them to dzyhp.
 */
#include "stockalerts.h"

#include "fieldchecks.h"

namespace lumora {

QString StockAlerts::ListSelect()
{
    // The column order is the list's own, with id last, after the stock and both limits.
    return QStringLiteral("SELECT wpbh,wpmc,txm,wpfl,ggxh,dw,cd,cbj,kcsl,kcsx,kcxx,id FROM dzyhp");
}

SqlCondition StockAlerts::AlertRule()
{
    // No values are bound, since each item's stock is compared with its own limits. For example, a
    // stock of 5 with limits 5 and 0 alerts, and so does a stock of 0.
    return {QStringLiteral("kcsl >= kcsx OR kcsl <= kcxx"), {}};
}

SqlCondition StockAlerts::SearchCondition(const StockAlertSearchInput &input)
{
    SearchCriteria criteria({QStringLiteral("wpbh"), QStringLiteral("wpmc"), QStringLiteral("txm"),
                             QStringLiteral("wpfl"), QStringLiteral("ggxh"), QStringLiteral("cd")},
                            input.match);
    // In parentheses: the rule's OR stays inside.
    criteria.fixed(AlertRule())
        .text(QStringLiteral("wpbh"), input.wpbh)
        .text(QStringLiteral("wpmc"), input.wpmc)
        .text(QStringLiteral("txm"), input.txm)
        .text(QStringLiteral("wpfl"), input.wpfl)
        .text(QStringLiteral("ggxh"), input.ggxh)
        .text(QStringLiteral("cd"), input.cd);
    return criteria.condition();
}

std::variant<StockLimits, StockLimitsRefusal> StockAlerts::CheckLimits(const QString &upper,
                                                                       const QString &lower)
{
    const auto empty = [](const QString &text) {
        return MessageText{QStringLiteral("提醒"), text, MessageIcon::Information};
    };
    // Emptiness is checked for both limits before either number, so an empty lower limit is
    // reported even when the upper one is malformed.
    if (upper.trimmed().isEmpty())
        return StockLimitsRefusal{empty(QStringLiteral("库存上限数值不能为空！")), StockLimitField::Upper};
    if (lower.trimmed().isEmpty())
        return StockLimitsRefusal{empty(QStringLiteral("库存下限数值不能为空！")), StockLimitField::Lower};
    IntegerFieldRule rule;
    rule.defaultText = QStringLiteral("0");
    StockLimits limits;
    for (auto [text, value, field] : {std::tuple{&upper, &limits.upper, StockLimitField::Upper},
                                      std::tuple{&lower, &limits.lower, StockLimitField::Lower}}) {
        const ExitCheckOutcome outcome = IntegerCheckOnExit(*text, rule);
        if (outcome.refusal)
            return StockLimitsRefusal{*outcome.refusal, field};
        *value = outcome.text.trimmed().toInt();
    }
    return limits;
}

void StockAlerts::setLimits(qint64 id, const StockLimits &limits, const QSqlDatabase &db)
{
    ExecuteOneRow(QStringLiteral("UPDATE dzyhp SET kcsx = ?, kcxx = ? WHERE id = ?"),
                  {limits.upper, limits.lower, QVariant(id)}, db);
}

} // namespace lumora
