/*
 * Maps each field name to its trimmed caption from `fieldshow`; the register table's rows come
 * first, and otherwise rows follow table name and id order, so the first non-empty caption a field
 * meets is kept.
 */
#include "reportfieldcaptions.h"

namespace lumora {

QHash<QString, QString> ReadReportFieldCaptions(const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT field_name, f_name FROM fieldshow "
                                  "ORDER BY table_name <> 'zcinfo', table_name, id"),
                   db);
    query.exec();
    QHash<QString, QString> captions;
    while (query.next()) {
        const QString field = query.text(0);
        if (!captions.contains(field) && !query.text(1).trimmed().isEmpty())
            captions.insert(field, query.text(1).trimmed());
    }
    return captions;
}

} // namespace lumora
