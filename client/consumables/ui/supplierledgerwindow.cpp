/*
 * Lists the supplier documents with what is owed on each (stock-ins for payments, stock-outs for
 * refunds), and shows below them a second grid with the settlements of the current document. One
 * LedgerTexts record per kind supplies the object names, captions, rights, messages, template and
 * column names. TextsOf picks the record, so the constructor and every handler serve both kinds
 * alike. The list loads on the first show or on refresh, and each change of current row reloads
 * the lower grid through loadSettlements. Settling opens SettlementDialog for the current id and
 * re-reads that row after acceptance. Printing fills the report from the current row and the lower
 * grid.
 */
#include "supplierledgerwindow.h"

#include "amountincapitals.h"
#include "checkpermission.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "settlementdialog.h"
#include "supplierledger.h"
#include "supplierledgerlines.h"
#include "onefieldsearchdialog.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace lumora {

namespace {

// The words and names that tell the twins apart.
struct LedgerTexts {
    // The last seven members are column names that are read from the current row by the handlers
    // and the printout.
    const char *objectName, *caption, *settleName, *settleText, *settleRight, *linesName, *linesText,
        *linesMenu, *linesEmpty, *hint, *settleEmpty, *exportEmpty, *exportQuestion, *fileName, *printEmpty,
        *templateFile, *designRight, *numberField, *wayField, *typeField, *totalField, *settledField,
        *remainderField;
};

// The strings are assigned by aggregate initialization in the order of declaration, so every entry
// has to stay in that order.
const LedgerTexts kPayables{"frmgysyfk",
                            "供应商应付款——应该付给供应商的款项",
                            "TBtnFukuan",
                            "付款(&F)",
                            "dzyhp_gysyfk_fk",
                            "TBtnRkdinfo",
                            "入库详单(&I)",
                            "查看入库物品详单",
                            "表格内没有相关的入库单数据，无法查看！",
                            "双击未付款的入库单所在行进行付款操作！\r\n\r\n单击右键，查看入库物品详单！",
                            "表格内没有要付款的入库单数据！",
                            "表格内没有要导出的供应商应付款数据！",
                            "确实要导出供应商应付款数据到EXCEL文件吗？",
                            "供应商应付款",
                            "没有要打印的供应商应付款明细数据！",
                            "gysyfk.rmf",
                            "dzyhp_gysyfk_designer",
                            "rkdh",
                            "fkfs",
                            "rklx",
                            "yfje",
                            "yf",
                            "wfje"};
const LedgerTexts kRefunds{"frmgysytk",
                           "供应商应退款——供应商应退还我单位的款项",
                           "TBtnTuiKuan",
                           "退款(&T)",
                           "dzyhp_gysytk_tk",
                           "TBtnCKInfo",
                           "出库详单(&I)",
                           "查看出库物品详单",
                           "表格内没有相关的出库单数据，无法查看！",
                           "双击未退款的单据所在行进行退款操作！\r\n\r\n单击右键，查看出库单据的详单！",
                           "表格内没有要退款的出库单数据！",
                           "表格内没有要导出的供应商应退款数据！",
                           "确实要导出供应商应退款数据到EXCEL文件吗？",
                           "供应商应退款",
                           "没有要打印的供应商应退款明细数据！",
                           "gysytk.rmf",
                           "dzyhp_gysytk_designer",
                           "ckdh",
                           "tkfs",
                           "cklx",
                           "ytje",
                           "yt",
                           "wtje"};

// Any kind other than Payment gets the refund texts.
const LedgerTexts &TextsOf(SettlementKind kind)
{
    return kind == SettlementKind::Payment ? kPayables : kRefunds;
}

// The tables hold UTF-8 literals, and S turns them into QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

SupplierLedgerWindow::SupplierLedgerWindow(SettlementKind kind, QWidget *parent)
    : RecordListWindow(SettlementSideOf(kind).documentTable, QString(), parent), m_kind(kind)
{
    const LedgerTexts &t = TextsOf(kind);
    setObjectName(S(t.objectName));
    setWindowTitle(S(t.caption));
    resize(1000, 600);
    DialogKeys::install(this, {true, false});

    // The settlements model is parented to the window, and the lower grid shows it.
    m_settlements = new QueryRowsModel(this);
    DBGridEh2 = new DataGrid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(m_settlements);
    // The splitter puts the document list on top and the settlements below, sharing the height
    // 3:2.
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(listPanel());
    splitter->addWidget(DBGridEh2);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);

    const SupplierLedger &ledger = SupplierLedgerOf(kind);
    // No id column is given here, unlike the lines window.
    setListStatement(ledger.listSelect, ledger.listOrder);
    const FixedListLayout list = SupplierLedgerLayout(kind);
    grid()->applyLayout(list.layout, list.settings);
    grid()->setToolTip(S(t.hint));
    const FixedListLayout rows = SettlementRowsLayout(kind);
    DBGridEh2->applyLayout(rows.layout, rows.settings);
    // A row is painted red when its way column holds the on-account text, which marks the only
    // documents that TBtnSettleClick will settle.
    setRowColour([this, way = S(t.wayField)](int row) -> std::optional<QColor> {
        if (model()->text(row, model()->columnOf(way)) == SettlementWayText(SettlementWay::OnAccount))
            return QColor(Qt::red);
        return std::nullopt;
    });

    addCommand({S(t.settleName), S(t.settleText), {}, {}, S(t.settleEmpty), [this] { TBtnSettleClick(); }});
    addCommand({S(t.linesName), S(t.linesText), {}, {}, S(t.linesEmpty), [this] { TBtnLinesClick(); }});
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { FormShow(); }});
    addCommand(
        {QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), {}, {}, S(t.exportEmpty), [this, &t] {
             ExcelExportOptions options;
             options.rule = ExcelHeaderRule::GridTitles;
             options.widthAddend = 30;
             options.fileName = S(t.fileName);
             options.question = S(t.exportQuestion);
             exportList(options);
         }});
    addCommand({QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {}, S(t.printEmpty), [this] {
                    TBtnPrintClick();
                }});
    addCommand({QStringLiteral("TBtnReportDesigner"),
                QStringLiteral("报表设计(&G)"),
                QStringLiteral("点击设计打印报表"),
                {},
                {},
                [this, &t] { designReport(S(t.templateFile), S(t.designRight)); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // A double click runs the same settle command as the button.
    setDoubleClickCommand(S(t.settleName));
    auto *viewLines = new QAction(S(t.linesMenu), this);
    // The menu entry runs the registered lines command by name rather than calling TBtnLinesClick
    // directly.
    connect(viewLines, &QAction::triggered, this, [this, &t] { runCommand(S(t.linesName)); });
    QMenu *popup = grid()->popupMenu();
    // The entry goes before the menu's first action. On an empty menu, value(0) yields a null
    // pointer and insertAction appends instead.
    popup->insertAction(popup->actions().value(0), viewLines);
    // Every move of the current row re-queries the lower grid.
    connect(grid(), &DataGrid::currentRowChanged, this, &SupplierLedgerWindow::loadSettlements);
}

void SupplierLedgerWindow::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // Only the first show loads; showing the window again later keeps what it had.
    if (!m_shown)
        FormShow();
}

void SupplierLedgerWindow::FormShow()
{
    m_shown = true;
    // No condition is passed, so any earlier search is dropped.
    loadList();
    loadSettlements();
}

void SupplierLedgerWindow::loadSettlements()
{
    // With no current row the number is read but left unused, and the lower grid is cleared
    // instead.
    const QString number = currentText(S(TextsOf(m_kind).numberField));
    try {
        if (grid()->currentRow() < 0)
            m_settlements->clearRows();
        else
            m_settlements->setQuery(SupplierLedgerOf(m_kind).settlementsSelect, {number});
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void SupplierLedgerWindow::TBtnSettleClick()
{
    const LedgerTexts &t = TextsOf(m_kind);
    const QString way = currentText(S(t.wayField)).trimmed();
    // A stock-out with a blank refund way was never returned to a supplier, so there is nothing to
    // refund.
    if (m_kind == SettlementKind::Refund && way.isEmpty()) {
        Messages::warning(QStringLiteral("提示"), QStringLiteral("该笔出库单没有退货给供应商，不存在退款！"),
                          this);
        return;
    }
    // Every way except on account, which for payments includes a blank one, counts as already
    // settled and is refused.
    if (way != SettlementWayText(SettlementWay::OnAccount)) {
        Messages::info(QStringLiteral("提示"), SettlementSideOf(m_kind).alreadySettled, this);
        return;
    }
    // The permission is checked only after the state checks, so a settled document is refused
    // without a permission prompt.
    if (!CheckPermission(S(t.settleRight), this))
        return;
    const qint64 id = grid()->currentId();
    // The dialog receives the current row's id and the lower grid's model.
    SettlementDialog dialog(m_kind, id, m_settlements, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The document's figures as the save left them, in place.
    try {
        // Only this row is re-read: the list's condition is not run again, and the other rows stay
        // as they were.
        model()->refreshRow(id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void SupplierLedgerWindow::TBtnLinesClick()
{
    // The lines window is modal and gets the current row's document number.
    SupplierLedgerLines lines(m_kind, currentText(S(TextsOf(m_kind).numberField)), this);
    lines.exec();
}

void SupplierLedgerWindow::TBtnSearchClick()
{
    const bool payment = m_kind == SettlementKind::Payment;
    OneFieldSearchDialog dialog({payment ? QStringLiteral("frmgysyfk_search") : QStringLiteral("frmgysytk_search"),
                                 payment ? QStringLiteral("供应商应付款查询") : QStringLiteral("供应商应退款查询"),
                                 payment ? QStringLiteral("Cmbfkfs") : QStringLiteral("Cmbtkfs"),
                                 SupplierLedgerOf(m_kind).searchFields},
                                this);
    // A failed load leaves the dialog open for another try. After a successful one, the
    // settlements follow the new current row and the dialog closes.
    connect(&dialog, &OneFieldSearchDialog::searched, this, [this, &dialog](const SqlCondition &condition) {
        if (!loadList(condition))
            return;
        loadSettlements();
        dialog.accept();
    });
    dialog.exec();
}

void SupplierLedgerWindow::TBtnPrintClick()
{
    const LedgerTexts &t = TextsOf(m_kind);
    // The row may be -1. In that case no PDF name is set, and the text and amount lambdas read
    // from row -1.
    const int row = grid()->currentRow();
    const auto text = [this, row](const char *field) {
        return model()->text(row, model()->columnOf(S(field)));
    };
    const auto amount = [this, row](const char *field) {
        // Amounts are formatted with two decimals.
        return model()->money(row, model()->columnOf(S(field))).toText(2);
    };
    ReportPrint print;
    print.templateFile = S(t.templateFile);
    print.title = S(t.fileName);
    if (row >= 0)
        print.pdfName = text(t.numberField);
    print.companyLine = CompanyLine::Alone;
    if (m_kind == SettlementKind::Refund)
        print.beforeTemplate.append([text]() -> std::optional<MessageText> {
            if (!text("tkfs").trimmed().isEmpty())
                return std::nullopt;
            return MessageText{QStringLiteral("提示"),
                               QStringLiteral("该笔出库单没有退货给供应商，不存在退款情况打印！"),
                               MessageIcon::Warning};
        });
    // The sum is shared between two callbacks: bindData writes it, and fillTexts reads it through
    // its own copy of the pointer.
    auto settled = std::make_shared<Money>();
    // The number is fixed when the print is set up, so the sum is queried for the row that was
    // current when printing was clicked.
    print.bindData = [this, settled, number = text(t.numberField)](ReportData &data) {
        *settled = SettledSum(m_kind, number);
        // The report's dataset is built from the rows of the lower grid.
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*m_settlements));
    };
    const bool payment = m_kind == SettlementKind::Payment;
    print.fillTexts = [text, amount, settled, payment, &t](ReportTemplate &report, const ReportData &) {
        report.setText(QStringLiteral("Meo_Gys"), text("gysmc"));
        report.setText(payment ? QStringLiteral("Meo_Rklx") : QStringLiteral("Meo_cklx"), text(t.typeField));
        report.setText(payment ? QStringLiteral("Meo_Rkdh") : QStringLiteral("Meo_ckdh"),
                       text(t.numberField));
        // The capitals line shows the settled sum, not the document total.
        report.setText(QStringLiteral("Meo_Hj"), QStringLiteral("人民币大写：") + AmountInCapitals(*settled));
        report.setText(QStringLiteral("Meo_Bz"), text("bz"));
        // Memo names are built from the column names, for example "Meo_fkfs" and "Meo_yfje",
        // "Meo_yf", "Meo_wfje" for payments.
        report.setText(QStringLiteral("Meo_") + S(t.wayField), text(t.wayField));
        for (const char *field : {t.totalField, t.settledField, t.remainderField})
            report.setText(QStringLiteral("Meo_") + S(field), amount(field));
    };
    printList(print);
}

} // namespace lumora
