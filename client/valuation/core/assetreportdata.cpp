/*
 * Builds the ReportRows that report previews read. Two functions read zcinfo through
 * ReportRowsFromQuery, one in id order and one in a checked grouping order with optional bound
 * conditions. The third converts register rows already in memory, using a fixed field list.
 */
#include "assetreportdata.h"

#include "assetregisterquery.h"
#include "db.h"
#include "mariadbrowstream.h"
#include "money.h"

#include <stdexcept>

namespace lumora {

ReportRows AssetReportData::AllAssets()
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zcinfo ORDER BY id"));
}

ReportRows AssetReportData::GroupedBy(const QString &column, const SqlCondition &condition)
{
    // The column name is spliced into the SQL text because identifiers cannot be bound, so it is
    // checked against this list before any query runs.
    static const QStringList kColumns{"sybm", "zcfl", "cfdd", "syqk", "zjfs", "zjff", "bgry", "zcmc"};
    if (!kColumns.contains(column))
        throw std::invalid_argument("not a grouping column");
    // The column comes from the fixed list above; the binary order keeps "A" and "a" apart,
    // id keeps the rows of a group in order of entry.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    // For column "zcfl" and an empty condition this gives "SELECT * FROM zcinfo ORDER BY zcfl,
    // zcfl COLLATE utf8mb4_bin, id"; the condition's values are bound to its placeholders.
    return ReportRowsFromQuery(
        QStringLiteral("SELECT * FROM zcinfo%1 ORDER BY %2, %2 COLLATE utf8mb4_bin, id").arg(where, column),
        condition.values);
}

ReportRows AssetReportData::FromRegister(const QList<RegisterRow> &rows)
{
    ReportRows result;
    // Every row gets one value per field in this order, whatever keys the row holds.
    result.fields = AssetRegisterQuery::Columns();
    result.rows.reserve(rows.size());
    for (const RegisterRow &row : rows) {
        QList<ReportValue> values;
        values.reserve(result.fields.size());
        for (const QString &field : std::as_const(result.fields)) {
            const QVariant value = row.values.value(field);
            // Money stays typed and whole numbers become qint64; every other value is passed as
            // text.
            if (value.metaType() == QMetaType::fromType<Money>())
                values << value.value<Money>();
            else if (IsWholeNumberType(value.metaType().id()))
                values << qint64(value.toLongLong());
            else
                values << value.toString();
        }
        result.rows << std::move(values);
    }
    return result;
}

} // namespace lumora
