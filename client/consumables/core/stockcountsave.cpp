/*
 * Validates and saves a stock count from its draft lines in one pass. SaveStockCount settles the
 * number, reads and locks the draft lines, and checks them with CheckStockCount. It then applies
 * the differences to stock, writes the pdd header, and finally stamps the lines with the number
 * actually written.
 */
#include "stockcountsave.h"

#include "stockdocuments.h"
#include "stockledger.h"

namespace lumora {

namespace {

constexpr DocumentKind kCountKind = DocumentKind::StockCount;

} // namespace

std::optional<DocumentRefusal> CheckStockCount(const StockCountDocument &document, int lineCount)
{
    if (StoredText(document.pdr).isEmpty())
        return DocumentRefusal{{QStringLiteral("提示"), QStringLiteral("请选择盘点人！")},
                               DocumentField::Person};
    if (lineCount < 1)
        return DocumentRefusal{NoLinesMessage(kCountKind), DocumentField::AddLines};
    return std::nullopt;
}

StockCountSaved SaveStockCount(const StockCountDocument &document, const QSqlDatabase &db)
{
    StockCountSaved saved;
    const DocSeries &series = TablesOf(kCountKind).number;
    // The number is rechecked first, but WriteNumberedHeader may still move it on, so pddh is
    // replaced by its result before the lines are stamped.
    saved.pddh = DocID_Recheck(series, document.number, document.pdrq, db);

    QList<StockLine> lines;
    QList<qint64> lineIds;
    SqlQuery read = ReadDraftLinesToSave(kCountKind, QStringLiteral("wpbh, yksl"), document.draftKey, db);
    while (read.next()) {
        lineIds << read.value(0).toLongLong();
        lines << StockLine{read.text(1), read.value(2).toLongLong(), {}, {}};
    }
    // The check runs again on the lines locked now rather than on the count the window showed, so
    // a draft emptied meanwhile is refused.
    if (const auto refusal = CheckStockCount(document, int(lines.size())))
        throw CheckFailed(refusal->message);
    saved.lines = int(lines.size());

    StockLedger(db).adjust(lines);

    saved.pddh = WriteNumberedHeader(
        kCountKind, saved.pddh, document.pdrq,
        [&](const QString &number) {
            Execute(QStringLiteral("INSERT INTO pdd (pddh, pdrq, pdr, bz, czy) VALUES (?, ?, ?, ?, ?)"),
                    {number, document.pdrq.toString(QStringLiteral("yyyy-MM-dd")), StoredText(document.pdr),
                     StoredText(document.bz), StoredText(document.czy)},
                    db);
        },
        db);
    StampSavedLines(kCountKind, lineIds, document.draftKey, saved.pddh, db);
    return saved;
}

} // namespace lumora
