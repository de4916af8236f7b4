/*
 * Prints the voucher of a document still being entered. The header is copied into a StockVoucher
 * and the draft lines are read under the draft key. The check is placed before the template or
 * before the permission step, as the kind requires. When the print does not go ahead because the
 * check refused, the refused field is passed to the caller's handler.
 */
#include "stockdocumentprint.h"

#include "databaseerror.h"
#include "printreporttemplate.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "stockvoucher.h"

namespace lumora {

namespace {

StockVoucher VoucherOf(const StockDocumentPrint &what)
{
    StockVoucher v;
    v.kind = what.kind;
    v.number = what.number;
    v.date = what.date;
    v.isReturn = what.isReturn;
    v.supplier = what.supplier;
    v.department = what.department;
    v.person = what.person;
    v.type = what.type;
    v.remark = what.remark;
    v.operatorName = what.operatorName;
    // A way text that is empty or unknown falls back to cash.
    v.settlement.way = SettlementWayFromText(what.way.trimmed()).value_or(SettlementWay::Cash);
    v.settlement.partial = what.settled;
    return v;
}

} // namespace

void PrintStockDocument(const StockDocumentPrint &what, QWidget *parent)
{
    const StockVoucher voucher = VoucherOf(what);
    ReportRows lines;
    try {
        // A failed read of the lines stops the print before any check or preview.
        lines = StockVoucherLines(what.kind, what.draftKey);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, parent);
        return;
    }
    // nullopt when the lines' total cannot be formed; CheckStockVoucher receives it as it is.
    const std::optional<Money> total = StockVoucherTotal(lines);

    std::optional<DocumentField> refused;
    // PrintReportTemplate runs this check later; on a refusal it writes the field into the local
    // refused, which is read after PrintReportTemplate returns.
    const ReportCheck check = [&]() -> std::optional<MessageText> {
        const std::optional<DocumentRefusal> refusal = CheckStockVoucher(voucher, lines.count(), total);
        if (!refusal)
            return std::nullopt;
        refused = refusal->focus;
        return refusal->message;
    };
    ReportPrint print;
    print.templateFile = VoucherTemplateFile(what.kind);
    print.pdfName = what.number;
    print.companyLine = CompanyLine::Alone;
    (VoucherChecksBeforeTemplate(what.kind) ? print.beforeTemplate : print.beforePermission) << check;
    print.bindData = [&lines](ReportData &data) { data.bind(QStringLiteral("RMDBDataSet1"), lines); };
    print.fillTexts = [&voucher, total](ReportTemplate &report, const ReportData &) {
        // The checks refused a total beyond an amount before the texts are asked for.
        for (const VoucherText &t : StockVoucherTexts(voucher, total.value_or(Money())))
            report.setText(t.object, t.text);
        for (const auto &[object, shown] : StockVoucherShown(voucher))
            report.setVisible(object, shown);
    };
    // The caller is told only when the print did not go ahead, a check refused, and a handler was
    // given.
    if (!PrintReportTemplate(print, parent) && refused && what.refused)
        what.refused(*refused);
}

} // namespace lumora
