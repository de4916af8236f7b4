/*
 * Deletes the chosen rows with two statements that share one IN list. A SELECT ... FOR UPDATE
 * checks and locks them all; then, after the caller's locked-row work, one DELETE removes them.
 */
#include "recorddeletion.h"

#include <QSet>
#include <QStringList>

namespace lumora {

void DeleteRecordsById(const QString &table, const QList<RecordToDelete> &rows,
                       const std::function<MessageText(const RecordToDelete &)> &missing,
                       const QSqlDatabase &db, const LockedRowsWork &beforeDelete)
{
    // Returns before any SQL, since "IN ()" is not valid.
    if (rows.isEmpty())
        return;
    QStringList marks;
    for (qsizetype i = 0; i < rows.size(); ++i)
        marks << QStringLiteral("?");
    const QString in = QStringLiteral(" WHERE id IN (") + marks.join(u',') + u')';

    SqlQuery present(QStringLiteral("SELECT id FROM ") + table + in + QStringLiteral(" FOR UPDATE"), db);
    for (const RecordToDelete &row : rows)
        present.bind(QVariant(row.id));
    present.exec();
    QSet<qint64> found;
    while (present.next())
        found.insert(present.value(0).toLongLong());
    // Checked in the caller's order, so the refusal names the first missing row.
    for (const RecordToDelete &row : rows) {
        if (!found.contains(row.id))
            throw CheckFailed(missing(row));
    }
    if (beforeDelete)
        beforeDelete(rows);

    SqlQuery remove(QStringLiteral("DELETE FROM ") + table + in, db);
    for (const RecordToDelete &row : rows)
        remove.bind(QVariant(row.id));
    remove.exec();
}

} // namespace lumora
