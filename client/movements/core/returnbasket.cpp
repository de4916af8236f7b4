/*
 * Keeps the return basket: the scratch table tempzcgh, whose rows copy an outstanding lend's
 * columns plus gh_id, the return number proposed when the row went in. Add writes a lend once per
 * number after a count test. HandOver instead empties the basket and writes the lend as its only
 * row. Rows reads a number's rows back through ViewSelect, and Remove, Count and Clear act on the
 * same table.
 */
#include "returnbasket.h"

#include "db.h"

namespace lumora::ReturnBasket {

namespace {

// The columns of OutstandingLends::Select(), in its order (jcbm holds the asset's department).
const QString kColumns =
    QStringLiteral("id, zcbh, zcmc, ggxh, jcbm, jcr, jcrq, jybm, jyr, jysl, pzr, nhrq, bz");

// The fourteen placeholders take kColumns' thirteen values in their order, then number as gh_id;
// the lend's sybm fills the jcbm column.
void Insert(const OutstandingLend &lend, const QString &number, const QSqlDatabase &scratch)
{
    SqlQuery insert(QStringLiteral("INSERT INTO tempzcgh (") + kColumns +
                        QStringLiteral(", gh_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    scratch);
    // A lend with no planned return date binds a null QString-typed value, so the row stores NULL
    // rather than a converted value.
    insert.bind(QVariant(lend.id))
        .bind(lend.zcbh)
        .bind(lend.zcmc)
        .bind(lend.ggxh)
        .bind(lend.sybm)
        .bind(lend.jcr)
        .bind(lend.jcrq)
        .bind(lend.jybm)
        .bind(lend.jyr)
        .bind(lend.jysl)
        .bind(lend.pzr)
        .bind(lend.nhrq.isNull() ? QVariant(QMetaType::fromType<QString>()) : lend.nhrq)
        .bind(lend.bz)
        .bind(number)
        .exec();
}

} // namespace

QString ViewSelect()
{
    return QStringLiteral("SELECT ") + kColumns + QStringLiteral(", gh_id FROM tempzcgh WHERE gh_id = ?");
}

bool Add(const OutstandingLend &lend, const QString &number, const QSqlDatabase &scratch)
{
    // The duplicate test needs asset number, lend id and return number all to match, so the same
    // lend under another number is not a duplicate.
    const QVariant held =
        QueryValue(QStringLiteral("SELECT COUNT(*) FROM tempzcgh WHERE zcbh = ? AND id = ? AND gh_id = ?"),
                   {lend.zcbh, QVariant(lend.id), number}, scratch);
    if (held.toInt() > 0)
        return false;
    Insert(lend, number, scratch);
    return true;
}

QList<OutstandingLend> Rows(const QString &number, const QSqlDatabase &scratch)
{
    // Sorting by rowid returns the rows in the order they were added.
    SqlQuery query(ViewSelect() + QStringLiteral(" ORDER BY rowid"), {number}, scratch);
    query.exec();
    QList<OutstandingLend> rows;
    while (query.next())
        rows.append(OutstandingLends::ReadLend(query));
    return rows;
}

int Count(const QString &number, const QSqlDatabase &scratch)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM tempzcgh WHERE gh_id = ?"), {number}, scratch)
        .toInt();
}

void Remove(qint64 lendId, const QString &number, const QSqlDatabase &scratch)
{
    // Only that lend's row under that number goes; the same lend under another number stays.
    Execute(QStringLiteral("DELETE FROM tempzcgh WHERE id = ? AND gh_id = ?"), {QVariant(lendId), number},
            scratch);
}

void Clear(const QSqlDatabase &scratch)
{
    // No WHERE clause: rows of every number are deleted.
    Execute(QStringLiteral("DELETE FROM tempzcgh"), {}, scratch);
}

void HandOver(const OutstandingLend &lend, const QString &number, const QSqlDatabase &scratch)
{
    // Clear runs only when rows of number exist, but then it drops rows of every number. A failure
    // comes back as a result, not an exception, and is rethrown as DbError with its message text.
    const TransactionResult result = RunInTransaction(
        [&] {
            if (Count(number, scratch) > 0)
                Clear(scratch);
            Insert(lend, number, scratch);
        },
        scratch);
    if (!result.ok())
        throw DbError(result.message.text);
}

} // namespace lumora::ReturnBasket
