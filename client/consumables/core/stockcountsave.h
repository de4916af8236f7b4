// The save of a stock count document: each line's counted difference added to its item's stock,
// the header, the lines stamped with the saved number, inside the caller's one transaction.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "stockdocuments.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

struct StockCountDocument {
    QString number;   // the proposed "PD" number the window shows
    QString draftKey; // DraftKey(number)
    QDate pdrq;
    QString pdr;
    QString bz;
    QString czy;
};

struct StockCountSaved {
    QString pddh;
    int lines = 0;
};

// The checks before the question, on 完成 and on closing with Yes alike.
std::optional<DocumentRefusal> CheckStockCount(const StockCountDocument &document, int lineCount);

// Inside the caller's RunInTransaction. An item gone since it was counted is passed over; the
// stock may go below zero. Refusals throw CheckFailed; nothing stays written.
StockCountSaved SaveStockCount(const StockCountDocument &document, const QSqlDatabase &db = Db::database());

} // namespace lumora
