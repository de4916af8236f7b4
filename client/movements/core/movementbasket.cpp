/*
 * Reads and edits a batch window's scratch table through TempDb(), which every method fetches
 * afresh. Rows are addressed by SQLite rowid. The table name and the item words come from the
 * BasketKind, so each batch window shares this code.
 */
#include "movementbasket.h"

#include "db.h"

#include <QSqlRecord>

namespace lumora {

MovementBasket::MovementBasket(BasketKind kind) : m_kind(std::move(kind)) {}

QList<BasketRow> MovementBasket::rows() const
{
    // rowid is aliased and placed first, so value 0 is the row id, and the loop starting at 1
    // keeps it out of the per-field values. ORDER BY rowid gives the rows in rowid order.
    SqlQuery query(QStringLiteral("SELECT rowid AS basket_row, * FROM %1 ORDER BY rowid").arg(m_kind.table),
                   TempDb());
    query.exec();
    QList<BasketRow> rows;
    const QSqlRecord record = query.raw().record();
    while (query.next()) {
        BasketRow row;
        row.rowId = query.value(0).toLongLong();
        for (int i = 1; i < record.count(); ++i)
            row.values.insert(record.fieldName(i), query.value(i));
        rows << row;
    }
    return rows;
}

void MovementBasket::remove(qint64 rowId) const
{
    Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_kind.table), {rowId}, TempDb());
}

void MovementBasket::removeAll() const
{
    Execute(QStringLiteral("DELETE FROM %1").arg(m_kind.table), {}, TempDb());
}

void MovementBasket::stampForPrint(const QList<qint64> &ticked, const QHash<QString, QVariant> &values,
                                   const QList<qint64> &unticked) const
{
    const TransactionResult result = RunInTransaction(
        [&] {
            // Assignments and bound values are built in the same pass over the hash, so each
            // placeholder matches its value whatever order the hash yields.
            QStringList assignments;
            QList<QVariant> bound;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                assignments << it.key() + QStringLiteral(" = ?");
                // An empty text may be a null QString, which would bind as NULL.
                const bool nullText =
                    it.value().typeId() == QMetaType::QString && it.value().toString().isNull();
                bound << (nullText ? QVariant(QStringLiteral("")) : it.value());
            }
            // With no values nothing is stamped, but the unticked rows are still removed below.
            if (!assignments.isEmpty()) {
                // Prepared once, executed per row.
                SqlQuery stamp(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                   .arg(m_kind.table, assignments.join(u',')),
                               TempDb());
                for (const qint64 rowId : ticked) {
                    for (int i = 0; i < bound.size(); ++i)
                        stamp.raw().bindValue(i, bound[i]);
                    // The rowid takes the placeholder after the assignments. With two values the
                    // statement is "UPDATE tempzcjc SET a = ?,b = ? WHERE rowid = ?", and the
                    // rowid binds at index 2.
                    stamp.raw().bindValue(int(bound.size()), rowId);
                    stamp.exec();
                }
            }
            SqlQuery drop(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_kind.table), TempDb());
            for (const qint64 rowId : unticked) {
                drop.raw().bindValue(0, rowId);
                drop.exec();
            }
        },
        TempDb());
    // A failed scratch transaction is reported as DbError carrying its message text.
    if (!result.ok())
        throw DbError(result.message.text);
}

QString MovementBasket::nothingToSelect() const
{
    return QStringLiteral("表格内没有要选择的%1！").arg(m_kind.pending);
}

QString MovementBasket::nothingToUnselect() const
{
    return QStringLiteral("表格内没有要取消的%1！").arg(m_kind.pending);
}

QString MovementBasket::nothingToRemove() const
{
    return QStringLiteral("表格内没有要移除的%1！").arg(m_kind.pending);
}

QString MovementBasket::noneHighlighted() const
{
    return QStringLiteral("没有在表格内选取要移除的%1！").arg(m_kind.pending);
}

QString MovementBasket::removeOneQuestion(const QString &zcbh, const QString &zcmc) const
{
    // All three arguments are replaced in one arg call, so a % sequence inside a number or name is
    // not substituted again.
    return QStringLiteral("确实要移除当前行%1(资产编号：%2，资产名称：%3)吗？")
        .arg(m_kind.pending, zcbh, zcmc);
}

QString MovementBasket::removeAllQuestion() const
{
    return QStringLiteral("确实要移除当前表格内的所有%1吗？").arg(m_kind.pending);
}

} // namespace lumora
