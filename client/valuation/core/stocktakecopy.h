// The stock-take working copy `tempzcpd` in the workstation's scratch file: every asset of the
// register copied at the start, counts written into it by scans and imports, the counted rows
// handed to the save, and a flag on the rows a save has written.
#pragma once

#include "db.h"
#include "scratchdb.h"
#include "sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace lumora {

// A row of the working copy found by its asset number.
struct StocktakeAsset {
    qint64 id = 0;
    QString number;       // as the copy holds it
    int bookQuantity = 0; // zcsl at the time of the copy
};

// One count: the quantity of an asset, when and by whom.
struct StocktakeCount {
    QString number;
    int quantity = 0;
    QString date;           // stored as given: "yyyy-mm-dd", or a text file's field as written
    QString person;         // counted by
    bool setsPerson = true; // the simple import forms leave the person as it was
};

// The copy's asset numbers, each to the first row that holds it, matched as find() matches
// them: letter case aside (the column's NOCASE, which folds the ASCII letters only).
class StocktakeNumbers {
public:
    std::optional<qint64> idOf(const QString &number) const;
    void add(const QString &number, qint64 id);

private:
    static QString key(const QString &number);
    QHash<QString, qint64> m_ids;
};

// A count for a row found by its id.
struct StocktakeRowCount {
    qint64 id = 0;
    StocktakeCount count;
};

// A counted row as the save writes it, in the list's order.
struct StocktakeCountedRow {
    qint64 id = 0;
    QString number;
    int quantity = 0;
    QString date; // "yyyy-mm-dd"
    QString person;
};

class StocktakeCopy {
public:
    explicit StocktakeCopy(const QSqlDatabase &scratch = TempDb(), const QSqlDatabase &db = Db::database());
    ~StocktakeCopy();

    // Drops and creates the table, then copies every asset of the register in `id` order, all in
    // one scratch transaction: a failure rolls back and leaves the copy as it was before.
    TransactionResult rebuild();

    // The list's statement over the copy in `id` order, narrowed by a search condition.
    static QString listSql(const SqlCondition &condition = {});
    // The same columns for one row by id (QueryRowsModel::setRowQuery).
    static QString rowSql();

    // The row of an asset number, matched without regard to letter case.
    std::optional<StocktakeAsset> find(const QString &number) const;
    // Writes a count over the row of its number: pdsl, yksl against the row's own book quantity,
    // the date and (when set) the person; the row is again one to save. Returns the row's id, or
    // nullopt when no row holds the number. Throws DbError.
    std::optional<qint64> count(const StocktakeCount &count);

    // Every number of the copy, read at once (an import looks each of its lines up here).
    StocktakeNumbers numbers() const;
    // Writes many counts in one statement, as count() writes each; of two counts of one row the
    // later wins. Inside the caller's scratch transaction; throws DbError.
    void countRows(const QList<StocktakeRowCount> &counts);

    // Of the rows shown (ids in list order), those counted (a date in pdrq) and not saved since
    // their last count, in the same order.
    QList<StocktakeCountedRow> countedRows(const QList<qint64> &shownIds) const;
    // Marks rows written by a committed save, in one scratch transaction and one statement:
    // skipped by the next save until counted again.
    TransactionResult markSaved(const QList<qint64> &ids);

    int rowCount() const;

    const QSqlDatabase &scratch() const { return m_scratch; }

private:
    QSqlDatabase m_scratch;
    QSqlDatabase m_db;
    // Prepared once per copy object: an import runs them for every line.
    mutable std::unique_ptr<SqlQuery> m_find;
    std::unique_ptr<SqlQuery> m_count;
    std::unique_ptr<SqlQuery> m_countKeepingPerson;
};

} // namespace lumora
