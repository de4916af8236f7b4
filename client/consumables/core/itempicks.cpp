/*
 * Keeps the pick list of a stock document in the scratch database and moves it into the shared
 * database. Stock-in and stock-out share temprkwp, keyed on sl, while the count uses tempkcpd,
 * keyed on pdsl. Add returns a scratch id, and Quantity, Count, SetQuantity, SetCount and Remove
 * address rows by that id. DraftQuantity and ReadIssueAvailability weigh stock against what is
 * already picked or drafted. CopyPicksToDraftLines reads every pick, inserts the rows as draft
 * lines in one db transaction, and empties the pick table inside a scratch transaction that
 * commits only if that db transaction succeeded.
 */
#include "itempicks.h"

#include "amountlimits.h"
#include "fieldchecks.h"
#include "storedtext.h"

#include <QSqlRecord>

#include <limits>

namespace lumora {

namespace {

// Every kind except the stock count is treated as a quantity document.
bool IsQuantityKind(DocumentKind kind)
{
    return kind != DocumentKind::StockCount;
}

} // namespace

QString PickTableOf(DocumentKind kind)
{
    return IsQuantityKind(kind) ? QStringLiteral("temprkwp") : QStringLiteral("tempkcpd");
}

std::optional<CountFigures> CountLineFigures(Money cost, int kcsl, qint64 pdsl)
{
    // The difference is computed in 64 bits before narrowing. For kcsl 10 and pdsl 7 it is −3;
    // pdsl 3,000,000,000 against kcsl 0 leaves the int range and gives nullopt.
    const qint64 difference = pdsl - qint64(kcsl);
    if (difference < std::numeric_limits<int>::min() || difference > std::numeric_limits<int>::max())
        return std::nullopt;
    CountFigures figures;
    // The cost is rounded to two decimals before multiplying, so ykje follows the price the line
    // keeps. A cost of 1.2345 becomes 1.23, and with a difference of −3 the amount is −3.69.
    figures.cbj = cost.roundedTo(2);
    figures.yksl = int(difference);
    // Within what Money holds, which a DECIMAL(19,4) column holds too.
    const std::optional<Money> amount = figures.cbj.times(difference);
    if (!amount)
        return std::nullopt;
    figures.ykje = *amount;
    return figures;
}

MessageText CountLineRefusal(int kcsl, qint64 pdsl)
{
    // Repeats the range test of CountLineFigures so the message names the same check that refused.
    // Any other refusal there came from the amount.
    const qint64 difference = pdsl - qint64(kcsl);
    if (difference < std::numeric_limits<int>::min() || difference > std::numeric_limits<int>::max())
        return *IntegerCheckOnExit(QStringLiteral("x")).refusal;
    return LineAmountTooLarge();
}

std::optional<Money> LineAmount(Money dj, qint64 sl)
{
    return dj.times(sl);
}

PickCloseStep PickConfirmedDecision(bool pickConfirmed, bool hasPicks)
{
    // With no picks the picker just closes. With picks, a confirmed OK copies them and anything
    // else asks whether to keep them.
    if (!hasPicks)
        return PickCloseStep::Close;
    return pickConfirmed ? PickCloseStep::Copy : PickCloseStep::AskToKeep;
}

namespace ItemPicks {

qint64 Add(const QuantityPick &pick, const QSqlDatabase &scratch)
{
    SqlQuery insert(QStringLiteral("INSERT INTO temprkwp (wpbh, wpmc, txm, ggxh, dw, dj, sl, zje) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    scratch);
    // zje is not taken from the pick but bound as dj × sl, so the stored amount always matches the
    // stored price and quantity.
    insert.bind(StoredText(pick.wpbh))
        .bind(StoredText(pick.wpmc))
        .bind(StoredText(pick.txm))
        .bind(StoredText(pick.ggxh))
        .bind(StoredText(pick.dw))
        .bind(pick.dj)
        .bind(pick.sl)
        .bind(pick.dj * pick.sl)
        .exec();
    // The returned scratch id is what the other ItemPicks functions use to find this row.
    return insert.lastInsertId().toLongLong();
}

qint64 Add(const CountPick &pick, const QSqlDatabase &scratch)
{
    SqlQuery insert(QStringLiteral("INSERT INTO tempkcpd (wpbh, wpmc, txm, ggxh, dw, wpfl, cbj, kcsl, pdsl, "
                                   "yksl, ykje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    scratch);
    insert.bind(StoredText(pick.wpbh))
        .bind(StoredText(pick.wpmc))
        .bind(StoredText(pick.txm))
        .bind(StoredText(pick.ggxh))
        .bind(StoredText(pick.dw))
        .bind(StoredText(pick.wpfl))
        .bind(pick.cbj)
        .bind(pick.kcsl)
        .bind(pick.pdsl)
        .bind(pick.yksl)
        .bind(pick.ykje)
        .exec();
    return insert.lastInsertId().toLongLong();
}

QuantityPick Quantity(qint64 id, const QSqlDatabase &scratch)
{
    SqlQuery row(QStringLiteral("SELECT wpbh, wpmc, txm, ggxh, dw, dj, sl FROM temprkwp WHERE id = ?"), {id},
                 scratch);
    row.exec();
    // A row deleted since it was listed throws DbError with a record-no-longer-exists message
    // instead of returning an empty pick.
    if (!row.next())
        throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
    // The positional order must follow the declaration order of QuantityPick's fields, which
    // matches the select's column order.
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.money(5), row.integer(6)};
}

CountPick Count(qint64 id, const QSqlDatabase &scratch)
{
    SqlQuery row(QStringLiteral("SELECT wpbh, wpmc, txm, ggxh, dw, wpfl, cbj, kcsl, pdsl, yksl, ykje "
                                "FROM tempkcpd WHERE id = ?"),
                 {id}, scratch);
    row.exec();
    if (!row.next())
        throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
    // The same positional rule applies: the eleven columns map onto CountPick's fields in
    // declaration order.
    return {row.text(0),  row.text(1),    row.text(2),    row.text(3),    row.text(4),  row.text(5),
            row.money(6), row.integer(7), row.integer(8), row.integer(9), row.money(10)};
}

void SetQuantity(qint64 id, Money dj, int sl, const QSqlDatabase &scratch)
{
    // zje is recomputed from the new dj and sl so it cannot drift from them.
    ExecuteOneRow(QStringLiteral("UPDATE temprkwp SET dj = ?, sl = ?, zje = ? WHERE id = ?"),
                  {dj.toSqlText(), sl, (dj * sl).toSqlText(), id}, scratch);
}

void SetCount(qint64 id, int pdsl, int yksl, Money ykje, const QSqlDatabase &scratch)
{
    // Unlike SetQuantity, yksl and ykje are stored as the caller gives them and are not derived
    // here.
    ExecuteOneRow(QStringLiteral("UPDATE tempkcpd SET pdsl = ?, yksl = ?, ykje = ? WHERE id = ?"),
                  {pdsl, yksl, ykje.toSqlText(), id}, scratch);
}

void Remove(DocumentKind kind, qint64 id, const QSqlDatabase &scratch)
{
    // The table follows the kind; an id identifies a row only within its own table.
    Execute(QStringLiteral("DELETE FROM ") + PickTableOf(kind) + QStringLiteral(" WHERE id = ?"), {id},
            scratch);
}

void Clear(DocumentKind kind, const QSqlDatabase &scratch)
{
    // Deletes every row of the kind's table, which for stock-in and stock-out is the same
    // temprkwp.
    Execute(QStringLiteral("DELETE FROM ") + PickTableOf(kind), {}, scratch);
}

int RowCount(DocumentKind kind, const QSqlDatabase &scratch)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + PickTableOf(kind), {}, scratch).toInt();
}

qint64 PickedQuantity(const QString &wpbh, const QSqlDatabase &scratch)
{
    // COALESCE turns the NULL sum over no matching rows into 0.
    return QueryValue(QStringLiteral("SELECT COALESCE(SUM(sl), 0) FROM temprkwp WHERE wpbh = ?"),
                      {wpbh.trimmed()}, scratch)
        .toLongLong();
}

} // namespace ItemPicks

qint64 DraftQuantity(DocumentKind kind, const QString &wpbh, const QString &draftKey, const QSqlDatabase &db)
{
    const DocumentLineTable &t = LineTableOf(kind);
    // The count's lines hold their quantity in pdsl; the other kinds hold it in sl.
    const QString quantity = IsQuantityKind(kind) ? QStringLiteral("sl") : QStringLiteral("pdsl");
    // The table and column names come from LineTableOf and are spliced into the text; only the
    // code and draft key are bound.
    return QueryValue(QStringLiteral("SELECT COALESCE(SUM(") + quantity + QStringLiteral("), 0) FROM ") +
                          t.table + QStringLiteral(" WHERE wpbh = ? AND ") + t.keyColumn +
                          QStringLiteral(" = ?"),
                      {wpbh.trimmed(), draftKey}, db)
        .toLongLong();
}

IssueAvailability ReadIssueAvailability(const QString &wpbh, qint64 kcsl, qint64 ownQuantity,
                                        const QString &draftKey, const QSqlDatabase &scratch,
                                        const QSqlDatabase &db)
{
    // For example, kcsl 10, own quantity 2, picked 5 and drafted 3 give available() = 4.
    IssueAvailability a;
    a.kcsl = kcsl;
    a.ownQuantity = ownQuantity;
    a.picked = ItemPicks::PickedQuantity(wpbh, scratch);
    a.drafted = DraftQuantity(DocumentKind::StockOut, wpbh, draftKey, db);
    return a;
}

namespace {

QList<QVariantList> PickRows(DocumentKind kind, const QSqlDatabase &scratch)
{
    // Each row is later bound by position after the number, so these columns must be in the order
    // of the kind's LineTableOf columns. Ordering by id keeps picking order.
    const QString select =
        IsQuantityKind(kind)
            ? QStringLiteral("SELECT wpbh, wpmc, ggxh, dw, dj, sl, zje FROM temprkwp ORDER BY id")
            : QStringLiteral("SELECT wpbh, wpmc, ggxh, txm, wpfl, dw, cbj, kcsl, pdsl, yksl, ykje "
                             "FROM tempkcpd ORDER BY id");
    SqlQuery rows(select, scratch);
    rows.exec();
    // The column count is taken from the result so one loop serves both selects.
    const int columns = rows.raw().record().count();
    QList<QVariantList> list;
    while (rows.next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << rows.value(c);
        list << row;
    }
    return list;
}

} // namespace

TransactionResult CopyPicksToDraftLines(DocumentKind kind, const QString &number, const QString &draftKey,
                                        const QSqlDatabase &scratch, const QSqlDatabase &db)
{
    const DocumentLineTable &t = LineTableOf(kind);
    QList<QVariantList> rows;
    try {
        // The rows are read before any transaction begins, so a read failure returns an error
        // result and leaves both databases untouched.
        rows = PickRows(kind, scratch);
    } catch (const DbError &error) {
        return {TransactionResult::Status::Error,
                {QStringLiteral("错误"), error.message(), MessageIcon::Critical}};
    }
    // One placeholder is written for the number, one for each column and one for the key, giving
    // columns + 2. For 7 columns that is 9.
    const QString insert = QStringLiteral("INSERT INTO ") + t.table + QStringLiteral(" (") + t.numberColumn +
                           QStringLiteral(", ") + t.columns.join(QStringLiteral(", ")) +
                           QStringLiteral(", ") + t.keyColumn + QStringLiteral(") VALUES (?") +
                           QStringLiteral(", ?").repeated(t.columns.size() + 1) + QStringLiteral(")");
    // The picks go with the copy: emptied in a scratch transaction that commits only after the
    // lines did, so a failed copy keeps them and a copied pick list is not copied twice.
    QSqlDatabase pickFile = scratch;
    // Commit or rollback is issued below only if this transaction actually began.
    const bool scratchTransaction = pickFile.transaction();
    const TransactionResult result = RunInTransaction(
        [&] {
            for (const QVariantList &row : std::as_const(rows)) {
                SqlQuery line(insert, db);
                line.bind(number);
                for (const QVariant &value : row)
                    line.bind(value);
                line.bind(draftKey).exec();
            }
            // The clear runs inside the db transaction's work, after every line has been inserted.
            ItemPicks::Clear(kind, scratch);
        },
        db);
    if (scratchTransaction) {
        if (result.ok())
            pickFile.commit();
        else
            pickFile.rollback();
    }
    return result;
}

} // namespace lumora
