// The stock-take save: the counted rows written back to the register and recorded in
// `zc_pd_info`, set-based, inside the caller's transaction.
#pragma once

#include "db.h"
#include "stocktakecopy.h"

#include <QList>

namespace lumora {

struct StocktakeSaveResult {
    int saved = 0; // assets written and recorded
    int gone = 0;  // counted rows whose asset has left the register since the copy
};

// Inside the caller's RunInTransaction: the rows go into a temporary table in list order, the
// assets' rows are locked, one INSERT … SELECT records each asset (its quantity as read locked,
// yksl = pdsl − that quantity) in list order, and one UPDATE sets zcsl := pdsl, yz := pdsl × dj,
// jz := yz − ljzj (exact). An asset no longer in the register gets neither. Throws DbError.
StocktakeSaveResult WriteStocktakeCounts(const QList<StocktakeCountedRow> &rows,
                                         const QSqlDatabase &db = Db::database());

// "盘点资产数据保存成功！" with the number saved, and the number left out when assets had gone.
MessageText StocktakeSavedMessage(const StocktakeSaveResult &result);

} // namespace lumora
