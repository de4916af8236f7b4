// The voucher of an open stock document (rkd.rmf, ckd.rmf, kcpdd.rmf): its draft lines in entry
// order and the header as the window shows it. Printing saves nothing.
#pragma once

#include "documentlinesmodel.h"
#include "money.h"
#include "stockdocuments.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lumora {

struct StockDocumentPrint {
    DocumentKind kind = DocumentKind::StockIn;
    QString number;        // the proposed number shown
    QString draftKey;      // DraftKey(number): the lines printed
    QDate date;            // the document date (the stock count prints it)
    bool isReturn = false; // stock-out: a return to a supplier, else an issue to a department
    QString supplier;      // stock-in and return: the supplier's name
    QString department;    // issue: the receiving department
    QString person;        // 经手人, 领用人 or 盘点人
    QString type;          // stock-in or stock-out type
    QString remark;
    QString way;                  // "现付" or "挂帐" as chosen (a stock-in, a return)
    std::optional<Money> settled; // paid or refunded at entry, as the partial dialog recorded
    QString operatorName;         // who prints
    // Told which field a refused check concerns, after its message (Partial: open the partial
    // payment or refund dialog again).
    std::function<void(DocumentField)> refused;
};

// The checks in the document's order (the template file, the person, the type, a line, the
// partial amount against the lines' total), then the preview. The amounts printed are those the
// save would book.
void PrintStockDocument(const StockDocumentPrint &what, QWidget *parent);

} // namespace lumora
