// The lend records list's own rules: the overdue filter, the delete question and the lend
// history of one asset.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "sqlcondition.h"

#include <QDate>
#include <QString>

namespace lumora::LendRecords {

// Lends whose planned return date lies before today, compared as "yyyy-mm-dd" text: a date
// left empty ("") counts as overdue, one never given (NULL) does not; due today is not overdue.
SqlCondition OverdueCondition(const QDate &today);
// The overdue lends of every asset, listed or not (a lend of a disposed asset counts too).
int OverdueCount(const QDate &today, const QSqlDatabase &db = Db::database());
MessageText NoOverdue();

QString DeleteQuestion(const QString &zcmc, const QString &jcrq);
// The lend was returned or deleted elsewhere since the list was read.
MessageText LendGone(const QString &zcbh);

// The outstanding lends of one asset, as the lend history lists them (without `id`, in the
// order the lends were made).
QString HistorySelect();
SqlCondition HistoryCondition(const QString &zcbh);
// Whether the asset has any lend on record. Throws DbError.
bool HasHistory(const QString &zcbh, const QSqlDatabase &db = Db::database());
QString HistoryCaption(const QString &zcbh);

} // namespace lumora::LendRecords
