/*
 * Adds two commands to a record list window: an export of the list to a workbook under the grid's
 * own titles, and a print of the list through a template that also shows a row count. Both lambdas
 * capture outputs by copy, so the struct passed in need not outlive this call.
 */
#include "stocklistoutputs.h"

#include "exportgridtoexcel.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "recordlistwindow.h"
#include "reporttemplate.h"

namespace lumora {

void AddStockListOutputs(RecordListWindow *window, const StockListOutputs &outputs)
{
    window->addCommand({outputs.exportName, outputs.exportText, {}, {}, {}, [window, outputs] {
                            ExcelExportOptions options;
                            options.rule = ExcelHeaderRule::GridTitles;
                            // The same header rule and width addend as the document-mode export in
                            // the stock records window.
                            options.widthAddend = 30;
                            options.fileName = outputs.fileName;
                            options.question = outputs.question;
                            options.emptyMessage = QStringLiteral("表格内没有要导出的数据！");
                            window->exportList(options);
                        }});
    window->addCommand({outputs.printName,
                        QStringLiteral("打印(&P)"),
                        {},
                        {},
                        QStringLiteral("表格内没有要打印的数据！"),
                        [window, outputs] {
                            ReportPrint print;
                            print.templateFile = outputs.templateFile;
                            print.title = outputs.fileName;
                            print.companyLine = CompanyLine::Prefixed;
                            // The count comes from the rows the window's model holds when the
                            // texts are filled, not from the report's bound data.
                            print.fillTexts = [window](ReportTemplate &report, const ReportData &) {
                                report.setText(QStringLiteral("Meo_hj"),
                                               QStringLiteral("单据总数：") +
                                                   QString::number(window->model()->rowCount()));
                            };
                            window->printList(print);
                        }});
}

} // namespace lumora
