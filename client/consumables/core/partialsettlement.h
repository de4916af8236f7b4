// The partial payment of a stock-in and the partial refund of a return at entry: the words of
// each twin, the amount field's rule and the question before the amount is recorded. Amounts are
// exact: against a total of 10.005 the amount 10.005 leaves nothing, 10.01 is too high.
#pragma once

#include "fieldchecks.h"
#include "money.h"
#include "settlement.h"

#include <QString>

namespace lumora {

struct PartialSettlementWords {
    QString caption;        // "采购入库--向供货商支付部分款"
    QString numberLabel;    // "入库单号"
    QString dueLabel;       // "应付金额"
    QString nowLabel;       // "本次实付"
    QString remainingLabel; // "未付金额"
    QString remainingWord;  // "未付"
    QString tooHigh;        // "本次实付金额不得大于应付金额！"
    QString noLines;        // "还没有选择好要入库的商品！"
};

const PartialSettlementWords &PartialWordsOf(SettlementKind kind);

// Leaving the amount: empty becomes "0"; not an amount is refused; an amount above due is refused
// with the twin's words and the field shows due itself.
ExitCheckOutcome PartialAmountOnExit(SettlementKind kind, const QString &text, Money due);

// What remains after now, two decimals (negative while now is too high).
QString PartialRemaining(Money due, Money now);

MessageText PartialQuestion(SettlementKind kind, Money due, Money now);

// The window's refusal when the document has no draft line yet, in place of the dialog.
MessageText PartialNoLines(SettlementKind kind);

} // namespace lumora
