/*
 * Shows the saved lines of one document in a modal list and lets them be exported to Excel or
 * printed: the stock-in lines for the payment kind, the stock-out lines for the refund kind. The
 * constructor chooses the table, names, titles and the ledger's lines statement by kind, registers
 * the commands, and then calls FormShow. FormShow loads the list under the document number before
 * it applies the layout. The order matters because, for refunds, the visible columns depend on
 * isIssue, which reads the first loaded row. The print callback also calls isIssue to swap the
 * supplier captions and fields for the receiver's.
 */
#include "supplierledgerlines.h"

#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reporttemplate.h"
#include "supplierledger.h"

#include <QVBoxLayout>

namespace lumora {

// The list's table depends on the kind: "rkinfo" for payments, "ckinfo" for refunds.
SupplierLedgerLines::SupplierLedgerLines(SettlementKind kind, const QString &documentNumber, QWidget *parent)
    : RecordListWindow(kind == SettlementKind::Payment ? QStringLiteral("rkinfo") : QStringLiteral("ckinfo"),
                       QString(), parent),
      m_kind(kind), m_number(documentNumber)
{
    const bool payment = kind == SettlementKind::Payment;
    setObjectName(payment ? QStringLiteral("frmgysfk_rkinfo") : QStringLiteral("frmgystk_tkinfo"));
    setWindowTitle(payment ? QStringLiteral("供货商应付款单据_入库明细详单")
                           : QStringLiteral("供货商应退款单据_出库明细详单"));
    resize(900, 420);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listPanel(), 1);
    const SupplierLedger &ledger = SupplierLedgerOf(kind);
    // Unlike the ledger window's list, this statement is given an id column from the ledger.
    setListStatement(ledger.linesSelect, ledger.linesOrder, ledger.linesIdColumn);

    const QString word = payment ? QStringLiteral("入库") : QStringLiteral("出库");
    addCommand({QStringLiteral("TBtnExport"),
                QStringLiteral("导出Excel(&E)"),
                {},
                {},
                QStringLiteral("表格内没有要导出的%1明细数据！").arg(word),
                [this, word] {
                    // The file name and the question come from the word. A payment, for example,
                    // gives the file name "物品入库明细".
                    ExcelExportOptions options;
                    options.rule = ExcelHeaderRule::GridTitles;
                    options.widthAddend = 30;
                    options.fileName = QStringLiteral("物品%1明细").arg(word);
                    options.question = QStringLiteral("确实要导出物品%1明细数据到EXCEL文件吗？").arg(word);
                    exportList(options);
                }});
    addCommand({QStringLiteral("TBtnPrint"),
                QStringLiteral("打印(&P)"),
                {},
                {},
                QStringLiteral("没有要打印的物品%1明细数据！").arg(word),
                [this] { TBtnPrintClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // The list is loaded here in the constructor, so it is filled before the caller runs exec.
    FormShow();
}

void SupplierLedgerLines::FormShow()
{
    // Loading comes before the layout because isIssue, used below, reads the first row of what was
    // loaded.
    loadList(LedgerLinesCondition(m_kind, m_number));
    FixedListLayout list = LedgerLinesLayout(m_kind);
    // Payment lines keep the fixed layout unchanged.
    if (m_kind == SettlementKind::Refund) {
        // A return shows its supplier, an issue the department and the person who took it.
        const QStringList hidden =
            isIssue() ? QStringList{"gysbh", "gysmc", "tkfs", "jsr"} : QStringList{"lybm", "lyr"};
        // The columns are copied and flagged, and then a new layout is built from them, because
        // the fixed layout is not edited in place.
        QList<GridColumn> columns = list.layout.columns();
        for (GridColumn &column : columns)
            column.shown = !hidden.contains(column.fieldName);
        list.layout = GridLayout(QString(), columns);
    }
    grid()->applyLayout(list.layout, list.settings);
}

bool SupplierLedgerLines::isIssue() const
{
    const int column = model()->columnOf(QStringLiteral("tkfs"));
    // The list counts as an issue when it has no rows, has no "tkfs" column, or has a blank refund
    // way in row 0. Only the first row is read: a first row whose "tkfs" is "  " trims to empty,
    // so the list is an issue.
    return model()->rowCount() == 0 || column < 0 || model()->text(0, column).trimmed().isEmpty();
}

void SupplierLedgerLines::TBtnPrintClick()
{
    ReportPrint print;
    const bool payment = m_kind == SettlementKind::Payment;
    print.templateFile = payment ? QStringLiteral("ghsyfk_rkinfo.rmf") : QStringLiteral("ghsytk_ckinfo.rmf");
    print.title = windowTitle();
    print.companyLine = CompanyLine::Prefixed;
    print.fillTexts = [this, payment](ReportTemplate &report, const ReportData &) {
        // With 12 lines loaded, for example, this text becomes "单据总数：12".
        report.setText(QStringLiteral("Meo_hj"),
                       QStringLiteral("单据总数：") + QString::number(model()->rowCount()));
        // Payments and returns keep the template's own supplier captions and fields.
        if (payment || !isIssue())
            return;
        report.setText(QStringLiteral("Memo5"), QStringLiteral("领用人"));
        report.setText(QStringLiteral("Memo6"), QStringLiteral("领用部门"));
        report.setText(QStringLiteral("Memo11"), QStringLiteral("操作员"));
        // The line's own values in the places of the supplier's.
        const QString source = QStringLiteral("RMDBDataSet1");
        report.setField(QStringLiteral("Memo13"), source, QStringLiteral("lyr"));
        report.setField(QStringLiteral("Memo23"), source, QStringLiteral("lybm"));
        report.setField(QStringLiteral("Memo19"), source, QStringLiteral("czy"));
    };
    printList(print);
}

} // namespace lumora
