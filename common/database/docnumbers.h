// Document numbers of the movement and stock documents: a two-letter prefix, the document's day
// as yyyyMMdd and a four-digit daily sequence, e.g. "JC202605310004". All rows written by one save
// share the one number, so the number column has no unique key; the series' row of
// number_series_lock keeps two saves apart instead.
//
// How an entry window uses it:
//   1. On show and whenever its date changes: `proposed = DocID_Add(series, date)` (outside any
//      transaction). nullopt means the day has no number left: keep the proposal empty; the save
//      then refuses with DayFullMessage.
//   2. Inside the save's RunInTransaction, before its first row is written:
//      `number = DocID_Recheck(series, proposed.value_or(QString()), date, db)`; write every row
//      with that number and show it as the document's number from then on. The series stays
//      locked until the transaction commits or rolls back, so another workstation's save of the
//      same prefix waits and then moves past this number.
// A window that modifies a saved document keeps its number and calls neither.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace lumora {

// The prefix and where its numbers are stored; all three are the program's fixed names.
struct DocSeries {
    QString prefix; // two upper-case letters, e.g. "JC"
    QString table;  // e.g. "zc_jc"
    QString column; // e.g. "jc_id"
};

// The number to propose for a document dated day: the number of the day's row inserted last
// (highest `id`, not the highest number) plus one; prefix + day + "0001" when the day has none.
// Rows of the day whose number is not the prefix, the day and four digits are passed over.
// nullopt when the day's sequence has reached 9999 (never carried into the date). Throws DbError.
std::optional<QString> DocID_Add(const DocSeries &series, const QDate &day,
                                 const QSqlDatabase &db = Db::database());

// Inside the save's transaction: locks the series (NumberSeriesGuard) and returns the number to
// store: proposed when it belongs to day and no row holds it now, else the next free number of
// the day, read as committed now (a proposal that is empty or of another day is made afresh).
// Throws CheckFailed with DayFullMessage when the day has no free number, with the guard's
// message when another workstation holds the series too long, DbError on other failures; the
// caller's RunInTransaction rolls back and shows it.
QString DocID_Recheck(const DocSeries &series, const QString &proposed, const QDate &day,
                      const QSqlDatabase &db = Db::database());

// The refusal of a document whose day has used all 9999 numbers.
MessageText DayFullMessage(const QDate &day);

} // namespace lumora
