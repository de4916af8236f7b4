// The save of a stock-in document: stock and cost of its items, the header, the payment made at
// entry and the supplier's account, all inside the caller's one transaction.
#pragma once

#include "db.h"
#include "entrysettlement.h"
#include "messagekind.h"
#include "stockdocuments.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

struct StockInDocument {
    QString number;        // the proposed "RK" number the window shows
    QString paymentNumber; // the proposed "FK" number
    QString draftKey;      // DraftKey(number): where the window's lines are
    QDate rkrq;
    QString gysbh; // the resolved supplier's code; empty: no supplier
    QString gysmc; // the supplier field as shown
    QString rklx;
    QString jsr;
    QString bz;
    QString czy;
    EntrySettlement settlement;
};

struct StockInSaved {
    QString rkdh;
    QString fkdh; // empty when no payment row was written
    SettledAmounts amounts;
    int lines = 0;
};

// The checks before the question, on 完成 and on closing with Yes alike: a supplier typed but not
// resolved, no handler, no type, no line, the lines' total beyond an amount (nullopt), a partial
// payment above the total.
std::optional<DocumentRefusal> CheckStockIn(const StockInDocument &document, int lineCount,
                                            std::optional<Money> total);
// Before the question as well: the first item (in line order) whose stock the draft lines would
// take past what its column holds, as the ledger refuses it again under the lock. Throws DbError.
std::optional<DocumentRefusal> CheckReceivedStock(const QString &draftKey, const QSqlDatabase &db = Db::database());

MessageText PartialPaymentTooHigh();

// Inside the caller's RunInTransaction: the number re-checked under the series' lock, the draft
// lines read in entry order, received by StockLedger, the header written, the lines stamped with
// the saved number, the payment row and the supplier's account. Refusals (no line left, a partial
// payment above the total, the ledger's) throw CheckFailed; nothing stays written.
StockInSaved SaveStockIn(const StockInDocument &document, const QSqlDatabase &db = Db::database());

} // namespace lumora
