// A new catalogue item and its stock-in line, written together while a stock-in is entered: the
// item with stock 0, the line as a draft of the open document. Its stock and cost change only
// when the document is saved.
#pragma once

#include "consumableitems.h"
#include "db.h"
#include "money.h"

#include <QString>

namespace lumora {

struct NewItemLine {
    Money dj;
    int sl = 1;
    QString number;   // the stock-in's proposed number
    QString draftKey; // DraftKey(number)
};

// Inside the caller's RunInTransaction: the item (ConsumableItems::add, its code claimed) and its
// draft line (amount dj × sl, exact). A refused item (the dialog's checks, a code in use, also one
// another workstation stores at the same moment) throws CheckFailed and writes neither. Returns
// the new item's id.
qint64 AddItemWithStockInLine(const ItemInput &item, const NewItemLine &line,
                              const QSqlDatabase &db = Db::database());

} // namespace lumora
