/*
 * Reads and writes the `is_show` flag of a grid key's `fieldshow` rows, split into a shown and a
 * hidden list.
 */
#include "fieldvisibility.h"

namespace lumora {

FieldVisibility FieldVisibilityStore::load(const QString &key, const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT field_name, f_name, is_show FROM fieldshow WHERE table_name = ? ORDER BY id"),
                   {key}, db);
    query.exec();
    FieldVisibility visibility;
    // Each row goes to shown or hidden by its flag, so both lists keep the query's `id` order.
    while (query.next())
        (query.value(2).toBool() ? visibility.shown : visibility.hidden).append({query.text(0), query.text(1)});
    return visibility;
}

void FieldVisibilityStore::save(const QString &key, const FieldVisibility &visibility, const QSqlDatabase &db)
{
    // Shown items are written as 1 and hidden ones as 0, one update per field name; a field in
    // neither list keeps its flag.
    for (const auto &[list, shown] : {std::pair{&visibility.shown, 1}, std::pair{&visibility.hidden, 0}}) {
        for (const FieldVisibilityItem &item : *list)
            Execute(QStringLiteral("UPDATE fieldshow SET is_show = ? WHERE table_name = ? AND field_name = ?"),
                    {shown, key, item.fieldName}, db);
    }
}

} // namespace lumora
