// The saved stock-take records (`zc_pd_info`) with their assets' current cards: the list, its
// search columns, and the reversal a record's delete makes.
#pragma once

#include "db.h"
#include "recorddeletion.h"

#include <QString>
#include <QStringList>

namespace lumora {

// The list's statement without WHERE: records whose asset is still in the register.
QString StocktakeRecordsSelect();
// " ORDER BY zc_pd_info.id": the order the records were saved in.
QString StocktakeRecordsOrder();

// The reversal of deleted records, run on the locked records inside the delete's transaction
// (RecordDeleteTexts::beforeDelete; rows labelled with the number the list showed): for each
// record, the asset of its number is read locked and its quantity lowered by the record's stored
// difference (raised for a negative one). Refused with CheckFailed, and so nothing deleted, when
// the record's number is no longer the one listed, the asset is gone, or the quantity would fall
// below 0 (naming the asset). Throws DbError.
void ReverseStocktakeRecords(const QList<RecordToDelete> &records, const QSqlDatabase &db = Db::database());

} // namespace lumora
