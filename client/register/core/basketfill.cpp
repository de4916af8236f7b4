/*
 * Copies selected register rows into a scratch basket table chosen by movement kind. BasketTable
 * names the table, BasketColumns pairs each basket column with the register field it is filled
 * from, and SourceFields lists those fields in the same order so a caller can ask the register for
 * just them. Fill then empties the basket and inserts the rows inside one scratch-database
 * transaction. Repair has no basket: its table name and its column list are both empty.
 */
#include "basketfill.h"

#include "assethandoff.h"
#include "db.h"

namespace lumora::BasketFill {

QString BasketTable(MovementKind kind)
{
    // Repair breaks out to the empty return below, as does any value outside the listed cases.
    switch (kind) {
    case MovementKind::Disposal:
        return QStringLiteral("tempzcql");
    case MovementKind::Lend:
        return QStringLiteral("tempzcjc");
    case MovementKind::Transfer:
        return QStringLiteral("tempzcdb");
    case MovementKind::Repair:
        break;
    }
    return {};
}

QList<QPair<QString, QString>> BasketColumns(MovementKind kind)
{
    // The four columns every basket shares, each filled from the register field of the same name.
    QList<QPair<QString, QString>> columns = {
        {"zcbh", "zcbh"}, {"zcmc", "zcmc"}, {"ggxh", "ggxh"}, {"syqk", "syqk"}};
    switch (kind) {
    case MovementKind::Disposal:
        columns += {{"sybm", "sybm"}, {"cfdd", "cfdd"}, {"bgry", "bgry"}};
        break;
    case MovementKind::Lend:
        // Lend renames: its jcbm column is filled from the register's sybm, and only Lend carries
        // the quantity zcsl.
        columns += {{"jcbm", "sybm"}, {"zcsl", "zcsl"}};
        break;
    case MovementKind::Transfer:
        // Transfer fills dcbm, ycfdd and ybgry from sybm, cfdd and bgry, giving seven pairs in
        // all.
        columns += {{"dcbm", "sybm"}, {"ycfdd", "cfdd"}, {"ybgry", "bgry"}};
        break;
    case MovementKind::Repair:
        // Repair returns an empty list, not the four shared columns.
        return {};
    }
    return columns;
}

QStringList SourceFields(MovementKind kind)
{
    QStringList fields;
    // Keeps BasketColumns' order, so fields[i] is the source of basket column i.
    for (const auto &column : BasketColumns(kind))
        fields << column.second;
    return fields;
}

void Fill(MovementKind kind, const QList<RegisterRow> &rows, const QSqlDatabase &scratch)
{
    const QString table = BasketTable(kind);
    const QList<QPair<QString, QString>> columns = BasketColumns(kind);
    QStringList names;
    QStringList marks;
    // names and marks grow in step, so for Lend the statement reads "(zcbh, zcmc, ggxh, syqk,
    // jcbm, zcsl) VALUES (?, ?, ?, ?, ?, ?)".
    for (const auto &column : columns) {
        names << column.first;
        marks << QStringLiteral("?");
    }
    const TransactionResult result = RunInTransaction(
        [&] {
            // The delete runs inside the same transaction as the inserts, so a failed insert rolls
            // the delete back too.
            Execute(QStringLiteral("DELETE FROM ") + table, {}, scratch);
            // Prepared once, executed per row.
            SqlQuery insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            scratch);
            // With no rows the basket is simply left empty once the transaction commits.
            for (const RegisterRow &row : rows) {
                for (int c = 0; c < columns.size(); ++c) {
                    // Reads by the source field name; a field the row lacks gives an invalid
                    // QVariant, which toLongLong turns into 0 for zcsl.
                    const QVariant value = row.values.value(columns[c].second);
                    // Quantities stay whole numbers; everything else is the value as text.
                    insert.raw().bindValue(c, columns[c].first == u"zcsl" ? QVariant(value.toLongLong())
                                                                          : QVariant(AssetHandOff::FieldText(value)));
                }
                insert.exec();
            }
        },
        scratch);
    // Any failure that RunInTransaction reports in its result is rethrown here as DbError with the
    // result's message text.
    if (!result.ok())
        throw DbError(result.message.text);
}

} // namespace lumora::BasketFill
