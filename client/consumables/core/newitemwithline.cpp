/*
 * Checks a new item and its stock-in line, then writes the item and a draft rkinfo line. Every
 * refusal is thrown before anything is written, so a failure leaves nothing behind.
 */
#include "newitemwithline.h"

#include "amountlimits.h"
#include "itempicks.h"
#include "stockdocuments.h"

namespace lumora {

qint64 AddItemWithStockInLine(const ItemInput &item, const NewItemLine &line, const QSqlDatabase &db)
{
    if (const auto refusal = ConsumableItems::Check(item))
        throw CheckFailed(refusal->message);
    // Quantities below 1 are refused, even though NewItemLine defaults sl to 1.
    if (line.sl < 1)
        throw CheckFailed(QStringLiteral("提示"), QStringLiteral("入库数量不能小于1！"));
    // The amount is checked here so that an overflowing dj × sl is refused before the item is
    // added.
    const std::optional<Money> amount = LineAmount(line.dj, line.sl);
    if (!amount)
        throw CheckFailed(LineAmountTooLarge());
    const qint64 id = ConsumableItems::add(item, db);
    // The line carries the document number and draft key and stores the exact amount computed
    // above.
    Execute(QStringLiteral("INSERT INTO rkinfo (rkdh, wpbh, wpmc, ggxh, dw, dj, sl, zje, rkid_bak) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {line.number, StoredText(item.wpbh), StoredText(item.wpmc), StoredText(item.ggxh),
             StoredText(item.dw), line.dj.toSqlText(), line.sl, amount->toSqlText(),
             line.draftKey},
            db);
    return id;
}

} // namespace lumora
