// The voucher of an open stock document (rkd.rmf, ckd.rmf, kcpdd.rmf): its checks, the texts of
// its header and its draft lines. Printing saves nothing.
#pragma once

#include "db.h"
#include "entrysettlement.h"
#include "reportdata.h"
#include "stockdocuments.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

struct StockVoucher {
    DocumentKind kind = DocumentKind::StockIn;
    QString number;
    QDate date;
    bool isReturn = false; // stock-out: a return to a supplier, else an issue to a department
    QString supplier;
    QString department;
    QString person; // 经手人, 领用人 or 盘点人
    QString type;
    QString remark;
    QString operatorName;
    EntrySettlement settlement; // a stock-in, a return
};

// "rkd.rmf", "ckd.rmf", "kcpdd.rmf".
QString VoucherTemplateFile(DocumentKind kind);
// The stock-out checks its fields before it looks for the template; the others after.
bool VoucherChecksBeforeTemplate(DocumentKind kind);

// The person, the type, at least one line and, for a stock-in or a return, a recorded partial
// amount not above the lines' total.
std::optional<DocumentRefusal> CheckStockVoucher(const StockVoucher &voucher, int lineCount,
                                                 std::optional<Money> total);

struct VoucherText {
    QString object;
    QString text;
};

// The text objects the voucher fills. The amounts are those the save books: a recorded partial
// amount decides the way again against the total now.
QList<VoucherText> StockVoucherTexts(const StockVoucher &voucher, Money total);

// The objects shown or hidden by the document: a stock-out shows its refund side for a return
// only. The others are left as the template has them.
QList<std::pair<QString, bool>> StockVoucherShown(const StockVoucher &voucher);

// The draft lines under draftKey in entry order. Throws DbError.
ReportRows StockVoucherLines(DocumentKind kind, const QString &draftKey,
                             const QSqlDatabase &db = Db::database());
// The lines' amounts added up exactly (0 for a stock count); nullopt beyond what an amount holds.
std::optional<Money> StockVoucherTotal(const ReportRows &lines);

} // namespace lumora
