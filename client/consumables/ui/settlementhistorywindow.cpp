/*
 * Lists the money rows for one stock-in's payments or one return's refunds, as a RecordListWindow
 * over the side's money table. The constructor sets the select statement, the grid layout and the
 * commands for export, print and close. Rows for the document number are loaded by FormShow, which
 * runs on the first show.
 */
#include "settlementhistorywindow.h"

#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "printreporttemplate.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "stockrecords.h"

#include <QMenu>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Payments belong to stock-in documents and refunds to stock-out documents; SettlementHistory is
// queried by that document kind.
DocumentKind KindOf(SettlementKind kind)
{
    return kind == SettlementKind::Payment ? DocumentKind::StockIn : DocumentKind::StockOut;
}

} // namespace

SettlementHistoryWindow::SettlementHistoryWindow(SettlementKind kind, const QString &number, QWidget *parent)
    : RecordListWindow(SettlementSideOf(kind).moneyTable, QString(), parent), m_kind(kind), m_number(number)
{
    const bool payment = kind == SettlementKind::Payment;
    setObjectName(payment ? QStringLiteral("frmdzyhp_rkinfo_fkhistory") : QStringLiteral("frmdzyhp_ckinfo_tkhistory"));
    const QString title = payment ? QStringLiteral("向供应商付款记录") : QStringLiteral("供应商退款记录");
    setWindowTitle(title);
    resize(900, 360);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listPanel());
    // Rows are ordered by id.
    setListStatement(SettlementHistory::Select(KindOf(kind)), QStringLiteral(" ORDER BY id"));
    const FixedListLayout rows = SettlementHistoryLayout(kind);
    grid()->applyLayout(rows.layout, rows.settings);
    // The grid's popup menu is emptied, so only the commands added below remain as actions.
    grid()->popupMenu()->clear();

    addCommand({QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), {}, {}, {}, [this, title, payment] {
                    exportList({ExcelHeaderRule::GridTitles, {}, 30, title,
                                payment ? QStringLiteral("确实要导出供应商付款数据到EXCEL文件吗？")
                                        : QStringLiteral("确实要导出供应商退款数据到EXCEL文件吗？"),
                                QStringLiteral("表格内没有要导出的数据！"), {}, {}});
                }});
    addCommand({QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {},
                QStringLiteral("表格内没有要打印的数据！"), [this, title, payment] {
                    ReportPrint print;
                    print.templateFile = payment ? QStringLiteral("gysfkinfo.rmf") : QStringLiteral("gystkinfo.rmf");
                    print.title = title;
                    print.companyLine = CompanyLine::Prefixed;
                    // The footer counts the rows bound to RMDBDataSet1; for example, 12 rows print
                    // as "共打印记录数：12 条".
                    print.fillTexts = [](ReportTemplate &report, const ReportData &data) {
                        report.setText(QStringLiteral("Meo_hj"),
                                       QStringLiteral("    共打印记录数：%1 条")
                                           .arg(data.rows(QStringLiteral("RMDBDataSet1")).count()));
                    };
                    printList(print);
                }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
}

// The base handling runs first. FormShow runs only until m_shown is set, so later hides and shows
// keep the list as it was loaded.
void SettlementHistoryWindow::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    if (!m_shown)
        FormShow();
}

void SettlementHistoryWindow::FormShow()
{
    // Setting the flag here means that calling FormShow directly also marks the window as shown,
    // so the first show does not load the list a second time.
    m_shown = true;
    loadList(SettlementHistory::Of(KindOf(m_kind), m_number));
}

} // namespace lumora
