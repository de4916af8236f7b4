// Settling a saved stock document with its supplier afterwards: a payment against a stock-in on
// account, a refund against a return to a supplier on account. The two are twins that differ in
// their tables, columns and words; both decide from the document as stored, under its row lock.
#pragma once

#include "db.h"
#include "docnumbers.h"
#include "fieldchecks.h"
#include "money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

enum class SettlementKind {
    Payment, // 付款: gysyfkinfo against rkd
    Refund,  // 退款: gysytkinfo against ckd
};

// The fixed names and words of one twin.
struct SettlementSide {
    SettlementKind kind = SettlementKind::Payment;
    QString documentTable;   // rkd / ckd
    QString numberColumn;    // rkdh / ckdh
    QString dateColumn;      // rkrq / ckrq
    QString typeColumn;      // rklx / cklx
    QString totalColumn;     // yfje / ytje
    QString settledColumn;   // yf / yt
    QString remainderColumn; // wfje / wtje
    QString wayColumn;       // fkfs / tkfs
    QString moneyTable;      // gysyfkinfo / gysytkinfo
    QString moneyNumberColumn;
    QString moneyDateColumn;
    QString moneyAmountColumn;
    DocSeries series;       // FK / TK
    QString word;           // 付款 / 退款
    QString remainderWord;  // 未付 / 未退
    QString alreadySettled; // "该笔入库单已经付过款了！"
    QString documentGone;
    QString aboveRemainder; // "本次付款金额不能超过未付金额！"
    QString emptyAmount;    // "请填写本次付款金额！"
    QString done;           // "本次付款操作成功！"
};

const SettlementSide &SettlementSideOf(SettlementKind kind);

// The document as stored.
struct SettlementDocument {
    qint64 id = 0;
    QString number, date, gysbh, gysmc, type, way;
    Money total, settled, remainder;
};

struct SettlementInput {
    QString proposedNumber; // as shown; moved on at the save when taken meanwhile
    QDate day;              // the settlement's date
    Money amount;
    QString jsr;
    QString bz;
    QString czy;
};

class Settlement {
public:
    explicit Settlement(SettlementKind kind, QSqlDatabase db = Db::database());

    const SettlementSide &side() const { return m_side; }

    // The document by id (locking: the latest commit, locked until the transaction ends);
    // nullopt when it is gone. Throws DbError.
    std::optional<SettlementDocument> read(qint64 id, bool locking = false) const;

    // Leaving the amount field: empty becomes "0", text that is no amount or a negative one is
    // refused, as is an amount above the remainder.
    ExitCheckOutcome amountOnExit(const QString &text, Money remainder) const;
    // The amount typed, exact (nullopt: not an amount the field takes).
    static std::optional<Money> ParseAmount(const QString &text);

    // Inside the caller's RunInTransaction: the document locked and checked again as stored now
    // (no longer on account, or the amount above what remains, is a CheckFailed), the number
    // checked under its series' lock, the money row, the supplier's account (none without a
    // supplier code), the document's settled and remaining amounts, 现付 when nothing remains.
    // Returns the number written. Throws CheckFailed or DbError.
    QString save(qint64 documentId, const SettlementInput &input) const;

    // The question before the save.
    QString question(const QString &amountText, Money remaining) const;

private:
    const SettlementSide &m_side;
    QSqlDatabase m_db;
};

} // namespace lumora
