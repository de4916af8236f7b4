// The return basket `tempzcgh` of the scratch file: the lends a return dialog has gathered, each
// row stamped with the return number proposed when it was added. The dialog, its picker, its
// selector and the lend list's hand-over all add through here, with the one duplicate test.
#pragma once

#include "outstandinglends.h"
#include "scratchdb.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace lumora::ReturnBasket {

// The basket view of one number ("SELECT … FROM tempzcgh WHERE gh_id = ?"); the row's id is the
// lend's id.
QString ViewSelect();

// Adds the lend under number; false (nothing written) when that lend already stands in the
// basket under that number. Throws DbError.
bool Add(const OutstandingLend &lend, const QString &number, const QSqlDatabase &scratch = TempDb());
// The rows of number, in the order they were added. Throws DbError.
QList<OutstandingLend> Rows(const QString &number, const QSqlDatabase &scratch = TempDb());
int Count(const QString &number, const QSqlDatabase &scratch = TempDb());
void Remove(qint64 lendId, const QString &number, const QSqlDatabase &scratch = TempDb());
// Empties the whole basket, whatever the numbers.
void Clear(const QSqlDatabase &scratch = TempDb());
// The lend list's hand-over: a basket holding rows of number is emptied, then the lend is its
// only row under number. One scratch transaction. Throws DbError.
void HandOver(const OutstandingLend &lend, const QString &number, const QSqlDatabase &scratch = TempDb());

} // namespace lumora::ReturnBasket
