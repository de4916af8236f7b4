// Locks the register rows a batch movement will change, before it changes any: one statement per
// 500 numbers, the rows taken in the number index's order, so two batches sharing assets queue
// instead of deadlocking.
#pragma once

#include "db.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace lumora {

// The ids of the assets holding the numbers, locked until the caller's transaction ends; a
// number no asset holds is left out. Throws DbError.
QHash<QString, qint64> LockAssetsByNumber(const QStringList &numbers,
                                          const QSqlDatabase &db = Db::database());

} // namespace lumora
