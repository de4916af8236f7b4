#include "stocktakesave.h"

#include "bulkinsert.h"

namespace lumora {

namespace {

const QString kRows = QStringLiteral("tmp_zcpd_save");

} // namespace

StocktakeSaveResult WriteStocktakeCounts(const QList<StocktakeCountedRow> &rows, const QSqlDatabase &db)
{
    StocktakeSaveResult result;
    if (rows.isEmpty())
        return result;
    // A temporary table's CREATE and DROP leave the transaction open; its number column copies
    // the register's, so the join compares numbers as the register does.
    Execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kRows, {}, db);
    Execute(
        QStringLiteral(
            "CREATE TEMPORARY TABLE %1 (seq INT NOT NULL DEFAULT 0 PRIMARY KEY, pdsl INT NOT NULL DEFAULT 0, "
            "pdrq VARCHAR(10) NOT NULL DEFAULT '', pdr VARCHAR(255) NOT NULL DEFAULT '', KEY (zcbh)) "
            "SELECT zcbh FROM zcinfo LIMIT 0")
            .arg(kRows),
        {}, db);
    BulkInsert insert(kRows, {"seq", "zcbh", "pdsl", "pdrq", "pdr"}, db);
    for (int seq = 0; seq < rows.size(); ++seq) {
        const StocktakeCountedRow &row = rows[seq];
        insert.addRow(
            {QString::number(seq), row.number, QString::number(row.quantity), row.date, row.person});
    }
    insert.exec();

    // The assets locked until the commit: another workstation's change waits, and the quantity
    // recorded below is the one this save replaces.
    SqlQuery lock(
        QStringLiteral("SELECT COUNT(*) FROM zcinfo z JOIN %1 t ON z.zcbh = t.zcbh FOR UPDATE").arg(kRows),
        db);
    lock.exec();
    // COUNT(*) of a locking read: the locks are taken on every joined row all the same.
    result.saved = lock.next() ? lock.integer(0) : 0;
    result.gone = int(rows.size()) - result.saved;

    Execute(QStringLiteral("INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) "
                           "SELECT z.zcbh, z.zcsl, t.pdsl, t.pdsl - z.zcsl, t.pdrq, t.pdr "
                           "FROM %1 t JOIN zcinfo z ON z.zcbh = t.zcbh ORDER BY t.seq")
                .arg(kRows),
            {}, db);
    Execute(QStringLiteral("UPDATE zcinfo z JOIN %1 t ON z.zcbh = t.zcbh "
                           "SET z.zcsl = t.pdsl, z.yz = t.pdsl * z.dj, z.jz = t.pdsl * z.dj - z.ljzj")
                .arg(kRows),
            {}, db);
    Execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kRows, {}, db);
    return result;
}

MessageText StocktakeSavedMessage(const StocktakeSaveResult &result)
{
    QString text =
        QStringLiteral("盘点资产数据保存成功！\n\n共保存了 %1 条符合条件的数据。").arg(result.saved);
    if (result.gone > 0)
        text += QStringLiteral("\n另有 %1 条盘点数据的资产已不在资产数据中，没有保存。").arg(result.gone);
    return {QStringLiteral("提醒"), text, MessageIcon::Information};
}

} // namespace lumora
