/*
 * Maps movement kinds to their document series, reads one statement row into a hash keyed by field
 * name, and turns typed quantity text into a number the checks can compare.
 */
#include "movemententry.h"

#include <QSqlRecord>

#include <limits>

namespace lumora {

std::optional<DocSeries> MovementDocSeries(MovementKind kind)
{
    switch (kind) {
    case MovementKind::Lend:
        return DocSeries{QStringLiteral("JC"), QStringLiteral("zc_jc"), QStringLiteral("jc_id")};
    case MovementKind::Transfer:
        return DocSeries{QStringLiteral("DB"), QStringLiteral("zc_db"), QStringLiteral("db_id")};
    case MovementKind::Disposal:
        return DocSeries{QStringLiteral("QL"), QStringLiteral("zc_ql"), QStringLiteral("ql_id")};
    case MovementKind::Repair:
        // Repair has no series and falls through to nullopt.
        break;
    }
    return std::nullopt;
}

std::optional<QVariantHash> ReadRecordValues(const QString &sql, const QVariantList &values,
                                             const QSqlDatabase &db)
{
    SqlQuery query(sql, db);
    for (const QVariant &value : values)
        query.bind(value);
    query.exec();
    if (!query.next())
        return std::nullopt;
    QVariantHash row;
    const QSqlRecord record = query.raw().record();
    // Field names come from the record, so aliased columns such as jcbm appear under their alias.
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}

std::optional<qint64> TypedQuantity(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // Text that fails to parse or exceeds int range becomes 2147483648. Both "99999999999" and
    // "12a" give that value.
    if (!ok || value > std::numeric_limits<int>::max())
        return qint64(std::numeric_limits<int>::max()) + 1;
    return value;
}

} // namespace lumora
