// The save of a stock-out document: an issue to a department (no supplier, no money) or a return
// to a supplier (a refund owed, part of it perhaps taken at entry), inside the caller's one
// transaction.
#pragma once

#include "db.h"
#include "entrysettlement.h"
#include "messagekind.h"
#include "stockdocuments.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

struct StockOutDocument {
    QString number;       // the proposed "CK" number the window shows
    QString refundNumber; // the proposed "TK" number
    QString draftKey;     // DraftKey(number)
    QDate ckrq;
    QString gysbh; // the resolved supplier's code: a return; empty: an issue
    QString gysmc; // the supplier field as shown
    QString cklx;
    QString lybm;   // the receiving department of an issue
    QString person; // the receiver of an issue, the handler of a return
    QString bz;
    QString czy;
    EntrySettlement settlement; // a return's refund
    bool isReturn() const { return !gysbh.trimmed().isEmpty(); }
};

struct StockOutSaved {
    QString ckdh;
    QString tkdh;           // empty when no refund row was written
    SettledAmounts amounts; // all 0 for an issue
    int lines = 0;
};

// The checks before the question, on 完成 and on closing with Yes alike.
std::optional<DocumentRefusal> CheckStockOut(const StockOutDocument &document, int lineCount,
                                             std::optional<Money> total);

MessageText PartialRefundTooHigh();

// Inside the caller's RunInTransaction: the number re-checked under the series' lock, the draft
// lines read in entry order, issued by StockLedger (each item's quantity checked against its
// stock under the lock), the header, the lines stamped with the saved number and, for a return,
// the refund row and the supplier's account. Refusals throw CheckFailed; nothing stays written.
StockOutSaved SaveStockOut(const StockOutDocument &document, const QSqlDatabase &db = Db::database());

} // namespace lumora
