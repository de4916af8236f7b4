/*
 * Builds the condition and the value list for a search that filters on one chosen field at a time.
 * The chosen field is searched either by a date range or by text, depending on its control.
 */
#include "onefieldsearch.h"

#include "entrysettlement.h"

namespace lumora {

QStringList SearchLists::Ways()
{
    return {SettlementWayText(SettlementWay::Cash), SettlementWayText(SettlementWay::OnAccount)};
}

SqlCondition OneFieldSearchCondition(const QList<OneFieldSearchField> &fields, int field,
                                     const QString &value, const QDate &from, const QDate &to,
                                     TextMatch match)
{
    // An index outside the field list returns a default condition instead of failing.
    if (field < 0 || field >= fields.size())
        return {};
    // Every field's column is registered with the criteria, but only the chosen one is filled.
    QStringList columns;
    for (const OneFieldSearchField &each : fields)
        columns << each.column;
    const OneFieldSearchField &chosen = fields.at(field);
    SearchCriteria criteria(columns, match);
    if (chosen.control == OneFieldSearchField::Control::Dates)
        criteria.dateRange(chosen.column, from, to);
    else
        criteria.text(chosen.column, value);
    return criteria.condition();
}

QStringList OneFieldSearchValues(const OneFieldSearchField &field, const QSqlDatabase &db)
{
    // Without values SQL the field's fixed item list is offered; otherwise the first column of
    // each result row is listed.
    if (field.valuesSql.isEmpty())
        return field.items;
    QStringList values;
    SqlQuery query(field.valuesSql, db);
    query.exec();
    while (query.next())
        values << query.text(0);
    return values;
}

} // namespace lumora
