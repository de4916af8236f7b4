/*
 * Copies the voucher's template, title and company line into a ReportPrint. The rows callback is
 * called only when the print binds its data, as RMDBDataSet1.
 */
#include "movementvoucher.h"

#include "printreporttemplate.h"

namespace lumora {

void PrintMovementVoucher(const MovementVoucher &voucher, QWidget *parent)
{
    ReportPrint print;
    print.templateFile = voucher.templateFile;
    print.title = voucher.title;
    print.companyLine = voucher.companyLine;
    print.bindData = [rows = voucher.rows](ReportData &data) {
        data.bind(QStringLiteral("RMDBDataSet1"), rows());
    };
    PrintReportTemplate(print, parent);
}

} // namespace lumora
