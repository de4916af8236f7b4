/*
 * Checks and saves a stock-out document, which is an issue when no supplier code is resolved and a
 * return to a supplier otherwise. CheckStockOut runs the window's checks in a fixed order and
 * stops at the first refusal, which names the field to focus. SaveStockOut re-reads the draft
 * lines inside the caller's transaction and runs CheckStockOut again on what it read. It then
 * issues the stock, writes the header under its final number, stamps the lines with that number
 * and, for a return only, writes the refund row and changes the supplier's account.
 */
#include "stockoutsave.h"

#include "amountlimits.h"
#include "stockdocuments.h"
#include "stockledger.h"
#include "supplieraccount.h"

namespace lumora {

namespace {

// One kind drives every lookup here: the number series, the draft lines, the no-lines message, the
// header writer and the line stamping.
constexpr DocumentKind kOutKind = DocumentKind::StockOut;

} // namespace

MessageText PartialRefundTooHigh()
{
    return {QStringLiteral("错误"), QStringLiteral("部分退款金额不能大于总应退金额！"), MessageIcon::Warning};
}

// The order decides which refusal is shown: supplier, person, type, lines, total, refund. A
// nullopt total means the lines' amounts could not be added up.
std::optional<DocumentRefusal> CheckStockOut(const StockOutDocument &document, int lineCount,
                                             std::optional<Money> total)
{
    if (auto refusal = UnresolvedSupplier(document.gysmc, document.gysbh))
        return refusal;
    // The same person field means the handler of a return and the receiver of an issue, so only
    // the message changes.
    if (StoredText(document.person).isEmpty()) {
        return DocumentRefusal{{QStringLiteral("提示"), document.isReturn()
                                                            ? QStringLiteral("请选择经手人！")
                                                            : QStringLiteral("请选择领用人！")},
                               DocumentField::Person};
    }
    if (StoredText(document.cklx).isEmpty())
        return DocumentRefusal{{QStringLiteral("提示"), QStringLiteral("请选择出库类型！")},
                               DocumentField::Type};
    if (lineCount < 1)
        return DocumentRefusal{NoLinesMessage(kOutKind), DocumentField::AddLines};
    if (!total)
        return DocumentRefusal{DocumentTotalTooLarge(), DocumentField::None};
    // Only a return is checked against its settlement; an issue has no money side, so its
    // settlement is never read.
    if (document.isReturn() && !SettleAtEntry(*total, document.settlement))
        return DocumentRefusal{PartialRefundTooHigh(), DocumentField::Partial};
    return std::nullopt;
}

StockOutSaved SaveStockOut(const StockOutDocument &document, const QSqlDatabase &db)
{
    StockOutSaved saved;
    const DocSeries &series = TablesOf(kOutKind).number;
    // The proposed number is checked again against the series, so the number saved may differ from
    // the one the window showed.
    saved.ckdh = DocID_Recheck(series, document.number, document.ckrq, db);

    QList<StockLine> lines;
    QList<qint64> lineIds;
    // The total starts at zero and, after one failed addition, stays nullopt for the rest of the
    // loop. Lines are still collected, so the count stays right and CheckStockOut refuses on the
    // total rather than on the lines.
    std::optional<Money> total = Money();
    SqlQuery read = ReadDraftLinesToSave(kOutKind, QStringLiteral("wpbh, sl, zje"), document.draftKey, db);
    while (read.next()) {
        lineIds << read.value(0).toLongLong();
        // Column 0 is the line's id, kept apart for StampSavedLines; columns 1 to 3 are the
        // requested wpbh, sl and zje.
        lines << StockLine{read.text(1), read.value(2).toLongLong(), read.money(3), {}};
        if (total && !AddToTotal(*total, read.money(3)))
            total.reset();
    }
    // The window's checks once more on what the transaction reads.
    if (const auto refusal = CheckStockOut(document, int(lines.size()), total))
        throw CheckFailed(refusal->message);
    const bool isReturn = document.isReturn();
    if (isReturn)
        saved.amounts = *SettleAtEntry(*total, document.settlement);
    saved.lines = int(lines.size());

    // The stock is issued before any document row is written; a refusal from the ledger ends the
    // save with nothing of this document written.
    StockLedger(db).issue(lines);

    const SettledAmounts &amounts = saved.amounts;
    // An issue stores an empty supplier code and name, even when the supplier field showed text.
    const QString gysbh = isReturn ? StoredText(document.gysbh) : QStringLiteral("");
    const QString gysmc = isReturn ? StoredText(document.gysmc) : QStringLiteral("");
    const QString ckrq = document.ckrq.toString(QStringLiteral("yyyy-MM-dd"));
    const QString person = StoredText(document.person);
    // The number the writer returns replaces saved.ckdh. That number is the one the lines, the
    // refund row and the result carry.
    saved.ckdh = WriteNumberedHeader(
        kOutKind, saved.ckdh, document.ckrq,
        [&](const QString &number) {
            // The person goes to lyr for an issue and to jsr for a return. The department and the
            // refund way are each written only on their own side; the other side gets an empty
            // string.
            Execute(QStringLiteral(
                        "INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, cklx, lybm, lyr, jsr, tkfs, ytje, yt, "
                        "wtje, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {number, ckrq, gysbh, gysmc, StoredText(document.cklx),
                     isReturn ? QStringLiteral("") : StoredText(document.lybm),
                     isReturn ? QStringLiteral("") : person, isReturn ? person : QStringLiteral(""),
                     isReturn ? SettlementWayText(amounts.way) : QStringLiteral(""),
                     amounts.total.toSqlText(), amounts.settled.toSqlText(), amounts.outstanding.toSqlText(),
                     StoredText(document.bz), StoredText(document.czy)},
                    db);
        },
        db);
    StampSavedLines(kOutKind, lineIds, document.draftKey, saved.ckdh, db);
    if (!isReturn)
        return saved;

    // A return without a money row keeps an empty tkdh, yet still changes the supplier's account
    // below.
    if (amounts.moneyRow) {
        saved.tkdh = DocID_Recheck(RefundSeries(), document.refundNumber, document.ckrq, db);
        Execute(QStringLiteral(
                    "INSERT INTO gysytkinfo (tkdh, tkrq, ckdh, cklx, gysbh, gysmc, tkje, jsr, czy, bz) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {saved.tkdh, ckrq, saved.ckdh, StoredText(document.cklx), gysbh, gysmc,
                 amounts.settled.toSqlText(), person, StoredText(document.czy), StoredText(document.bz)},
                db);
    }

    SupplierAccountChange account;
    account.gysbh = gysbh;
    account.gysmc = gysmc;
    // The same three amounts are given both as the values of a new account row and as the amounts
    // added to an existing one.
    account.whenNew.ytje = account.added.ytje = amounts.total;
    account.whenNew.yt = account.added.yt = amounts.settled;
    account.whenNew.wtje = account.added.wtje = amounts.outstanding;
    ChangeSupplierAccount(account, db);
    return saved;
}

} // namespace lumora
