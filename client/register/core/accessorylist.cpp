/*
 * Reads and deletes one asset's attached-equipment rows in zc_fssb, filtered by the parent number
 * fzcbh. Columns and the two SQL texts describe the grid. Load and Totals run their own statements
 * with the same filter, so the list and its footer cover the same rows.
 */
#include "accessorylist.h"

#include "db.h"

namespace lumora {

// `ssl` is a reserved word of the server and is always quoted.

const QStringList &AccessoryList::Columns()
{
    // Same order as the select lists after id. Load adds fzcbh at index 1, so its later indexes
    // are shifted by one against this list.
    static const QStringList columns = {"szcbh", "szcmc", "sggxh", "sjldw", "sdj",
                                        "ssl",   "szje",  "sdjrq", "sbz"};
    return columns;
}

QString AccessoryList::SelectSql()
{
    return QStringLiteral("SELECT id, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq, sbz FROM zc_fssb "
                          "WHERE fzcbh = ? ORDER BY id");
}

QString AccessoryList::EmptySelectSql()
{
    return QStringLiteral("SELECT id, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq, sbz FROM zc_fssb "
                          "WHERE 1 = 0");
}

QList<AccessoryRow> AccessoryList::Load(const QString &assetNumber)
{
    SqlQuery query(
        QStringLiteral("SELECT id, fzcbh, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq, sbz "
                       "FROM zc_fssb WHERE fzcbh = ? ORDER BY id"),
        {assetNumber});
    query.exec();
    QList<AccessoryRow> rows;
    while (query.next()) {
        AccessoryRow row;
        row.id = query.integer(0);
        row.fzcbh = query.text(1);
        row.szcbh = query.text(2);
        row.szcmc = query.text(3);
        row.sggxh = query.text(4);
        row.sjldw = query.text(5);
        row.sdj = query.money(6);
        row.ssl = query.integer(7);
        row.szje = query.money(8);
        row.sdjrq = query.text(9);
        row.sbz = query.text(10);
        rows.append(row);
    }
    return rows;
}

AccessoryTotals AccessoryList::Totals(const QString &assetNumber)
{
    // COALESCE makes the sums of an asset with no rows 0 instead of NULL; COUNT without GROUP BY
    // still yields one row, so the if below only guards a missing result.
    SqlQuery query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(`ssl`),0), COALESCE(SUM(szje),0) "
                                  "FROM zc_fssb WHERE fzcbh = ?"),
                   {assetNumber});
    query.exec();
    AccessoryTotals totals;
    if (query.next()) {
        totals.count = query.integer(0);
        totals.ssl = query.value(1).toLongLong();
        totals.szje = query.money(2);
    }
    return totals;
}

void AccessoryList::Delete(int id)
{
    // The id is bound as a value, never concatenated into the statement.
    ExecuteOneRow(QStringLiteral("DELETE FROM zc_fssb WHERE id = ?"), {id});
}

} // namespace lumora
