/*
 * Validates and saves a stock-in document. CheckStockIn and CheckReceivedStock work on what the
 * window holds, while SaveStockIn, inside the caller's transaction, claims the RK number, reads
 * and locks the draft lines, repeats CheckStockIn on what it read and passes the lines to
 * StockLedger before any header is written. WriteNumberedHeader may store a different number than
 * the one claimed, so the lines are stamped and the payment row is linked with the number it
 * returns. The supplier's account is changed last.
 */
#include "stockinsave.h"

#include "amountlimits.h"
#include "stockdocuments.h"
#include "stockledger.h"
#include "supplieraccount.h"

namespace lumora {

namespace {

constexpr DocumentKind kInKind = DocumentKind::StockIn;

} // namespace

MessageText PartialPaymentTooHigh()
{
    return {QStringLiteral("错误"), QStringLiteral("部分付款金额不能大于总应付金额！"), MessageIcon::Warning};
}

std::optional<DocumentRefusal> CheckStockIn(const StockInDocument &document, int lineCount,
                                            std::optional<Money> total)
{
    // The checks run in this order and the first failing one is returned; its focus tells the
    // window which field to return to.
    if (auto refusal = UnresolvedSupplier(document.gysmc, document.gysbh))
        return refusal;
    if (StoredText(document.jsr).isEmpty())
        return DocumentRefusal{{QStringLiteral("提示"), QStringLiteral("请选择经手人！")},
                               DocumentField::Person};
    if (StoredText(document.rklx).isEmpty())
        return DocumentRefusal{{QStringLiteral("提示"), QStringLiteral("请选择入库类型！")},
                               DocumentField::Type};
    if (lineCount < 1)
        return DocumentRefusal{NoLinesMessage(kInKind), DocumentField::AddLines};
    if (!total)
        return DocumentRefusal{DocumentTotalTooLarge(), DocumentField::None};
    if (!SettleAtEntry(*total, document.settlement))
        return DocumentRefusal{PartialPaymentTooHigh(), DocumentField::Partial};
    return std::nullopt;
}

std::optional<DocumentRefusal> CheckReceivedStock(const QString &draftKey, const QSqlDatabase &db)
{
    // Sums each item's draft quantities and compares them with its stock: with kcsl 2147483600 and
    // lines of 30 and 20, the result is 2147483650, above kStockHighest, so that item is named.
    // Among several such items, the one whose earliest line comes first is reported. Only the
    // upper bound is checked here.
    SqlQuery beyond(QStringLiteral("SELECT d.wpmc, d.kcsl + SUM(r.sl) FROM rkinfo r JOIN dzyhp d ON d.wpbh = r.wpbh "
                                   "WHERE r.rkid_bak = ? GROUP BY d.id, d.wpmc, d.kcsl "
                                   "HAVING d.kcsl + SUM(r.sl) > ? ORDER BY MIN(r.id) LIMIT 1"),
                    {draftKey, QVariant(qlonglong(StockLedger::kStockHighest))}, db);
    beyond.exec();
    if (!beyond.next())
        return std::nullopt;
    return DocumentRefusal{
        StockLedger::stockBeyondColumn(beyond.text(0), beyond.value(1).toLongLong(), false),
        DocumentField::AddLines};
}

StockInSaved SaveStockIn(const StockInDocument &document, const QSqlDatabase &db)
{
    StockInSaved saved;
    const DocSeries &series = TablesOf(kInKind).number;
    // The claimed number can still move when the header is written.
    saved.rkdh = DocID_Recheck(series, document.number, document.rkrq, db);

    QList<StockLine> lines;
    QList<qint64> lineIds;
    std::optional<Money> total = Money();
    SqlQuery read = ReadDraftLinesToSave(kInKind, QStringLiteral("wpbh, sl, zje, dj"), document.draftKey, db);
    // Column 0 is the line id, then wpbh, sl, zje and dj, read as code, quantity, amount and unit
    // price.
    while (read.next()) {
        lineIds << read.value(0).toLongLong();
        lines << StockLine{read.text(1), read.value(2).toLongLong(), read.money(3), read.money(4)};
        // Once adding an amount fails, total stays empty for the rest of the loop, but every line
        // id is still collected.
        if (total && !AddToTotal(*total, read.money(3)))
            total.reset();
    }
    // The window's checks once more on what the transaction reads.
    if (const auto refusal = CheckStockIn(document, int(lines.size()), total))
        throw CheckFailed(refusal->message);
    // The dereferences hold because CheckStockIn passed, so total has a value and SettleAtEntry
    // succeeded on it.
    const std::optional<SettledAmounts> amounts = SettleAtEntry(*total, document.settlement);
    saved.amounts = *amounts;
    saved.lines = int(lines.size());

    // Runs before the header, so the ledger's refusals (unknown item, cost out of range, stock
    // beyond its column, lock wait) throw before any header or money row exists.
    StockLedger(db).receive(lines);

    const QString gysbh = StoredText(document.gysbh);
    const QString gysmc = StoredText(document.gysmc);
    const QString rkrq = document.rkrq.toString(QStringLiteral("yyyy-MM-dd"));
    const QString way = SettlementWayText(amounts->way);
    // Replaces the claimed number with the one actually stored, which the stamp and the payment
    // row then use.
    saved.rkdh = WriteNumberedHeader(
        kInKind, saved.rkdh, document.rkrq,
        [&](const QString &number) {
            Execute(QStringLiteral(
                        "INSERT INTO rkd (rkdh, gysbh, gysmc, rkrq, fkfs, rklx, jsr, bz, czy, yfje, yf, "
                        "wfje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {number, gysbh, gysmc, rkrq, way, StoredText(document.rklx), StoredText(document.jsr),
                     StoredText(document.bz), StoredText(document.czy), amounts->total.toSqlText(),
                     amounts->settled.toSqlText(), amounts->outstanding.toSqlText()},
                    db);
        },
        db);
    StampSavedLines(kInKind, lineIds, document.draftKey, saved.rkdh, db);

    if (amounts->moneyRow) {
        // The FK number is claimed only when a payment row is written, so fkdh stays empty
        // otherwise.
        saved.fkdh = DocID_Recheck(PaymentSeries(), document.paymentNumber, document.rkrq, db);
        Execute(QStringLiteral(
                    "INSERT INTO gysyfkinfo (fkdh, fkrq, rklx, gysbh, gysmc, fkje, jsr, czy, bz, rkdh) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {saved.fkdh, rkrq, StoredText(document.rklx), gysbh, gysmc, amounts->settled.toSqlText(),
                 StoredText(document.jsr), StoredText(document.czy), StoredText(document.bz), saved.rkdh},
                db);
    }

    SupplierAccountChange account;
    account.gysbh = gysbh;
    account.gysmc = gysmc;
    account.whenNew.yfje = account.added.yfje = amounts->total;
    account.whenNew.yf = account.added.yf = amounts->settled;
    account.whenNew.wfje = account.added.wfje = amounts->outstanding;
    ChangeSupplierAccount(account, db);
    return saved;
}

} // namespace lumora
