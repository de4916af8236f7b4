// The delete of list rows chosen on screen: every row is looked up again first, and either all
// of them go or none.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QString>

#include <functional>

namespace lumora {

struct RecordToDelete {
    qint64 id = 0;
    QString label; // what a refusal names (the staff number, the code)
};

// Work a delete does on its rows while they are locked and still there (a reversal of what they
// recorded, a dependent row removed with them), in the delete's transaction. It refuses by
// throwing CheckFailed, which rolls back the whole delete.
using LockedRowsWork = std::function<void(const QList<RecordToDelete> &)>;

// Runs inside the caller's transaction: locks the rows by `id`; when one of them is gone (another
// workstation deleted it) throws CheckFailed with missing(row) for the first such row in the
// given order and deletes nothing; otherwise runs beforeDelete (when given) on the locked rows and
// deletes them all. table is the program's own name. Throws DbError.
void DeleteRecordsById(const QString &table, const QList<RecordToDelete> &rows,
                       const std::function<MessageText(const RecordToDelete &)> &missing,
                       const QSqlDatabase &db = Db::database(), const LockedRowsWork &beforeDelete = {});

} // namespace lumora
