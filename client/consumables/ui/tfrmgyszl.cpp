/*
 * Runs the supplier list window in maintenance or picker mode. The constructor sets the list
 * statement ordered by id, the fixed column layout and the command bar. In picker mode, a
 * double-click or "选择(&C)" hands back the bh and mc columns; in maintenance mode a double-click
 * runs the modify command. The first show calls FormShow, which sets the mode's caption and loads
 * the list. Add and modify open Tfrmgyszl_add on this grid and refresh the saved row in place.
 * Delete goes through deleteChosenRows with texts for suppliers, and the account command asks
 * CommandTable for the supplier balance window.
 */
#include "tfrmgyszl.h"

#include "checkpermission.h"
#include "commandtable.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "gridtableview.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reporttemplate.h"
#include "suppliers.h"
#include "tfrmgyszl_add.h"
#include "tfrmgyszl_in_excel.h"
#include "tfrmgyszl_search.h"
#include "waitcursor.h"
#include "windowrequests.h"

#include <QAction>
#include <QVBoxLayout>

namespace lumora {

Tfrmgyszl::Tfrmgyszl(Mode mode, QWidget *parent)
    : RecordListWindow(QStringLiteral("gyszl"), QString(), parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmgyszl"));
    resize(900, 460);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listPanel(), 1);

    // Rows are read in id order, so a newly added supplier normally appears last.
    setListStatement(Suppliers::ListSelect(), QStringLiteral(" ORDER BY id"));
    const FixedListLayout list = SupplierListLayout();
    grid()->applyLayout(list.layout, list.settings);
    // The commands act on the current supplier alone.
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);

    addCommand(
        {QStringLiteral("TBtnAdd"), QStringLiteral("新增(&N)"), {}, {}, {}, [this] { TBtnAddClick(); }});
    addCommand({QStringLiteral("TBtnModify"),
                QStringLiteral("修改(&M)"),
                {},
                {},
                QStringLiteral("没有要修改的供应商资料！"),
                [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                {},
                QStringLiteral("没有要删除的供应商资料！"),
                [this] { TBtnDeleteClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { FormShow(); }});
    addCommand({QStringLiteral("TBtnOutExcel"),
                QStringLiteral("导出(E)"),
                {},
                {},
                QStringLiteral("表格内没有要导出到EXCEL的供应商数据！"),
                [this] {
                    ExcelExportOptions options;
                    options.rule = ExcelHeaderRule::GridTitles;
                    options.widthAddend = 30;
                    options.fileName = QStringLiteral("供应商资料");
                    options.emptyMessage = QStringLiteral("表格内没有要导出到EXCEL的供应商数据！");
                    // The same empty message is given to both the command and the export options.
                    exportList(options);
                }});
    addCommand({QStringLiteral("TBtnInExcel"), QStringLiteral("导入(&I)"), {}, {}, {}, [this] {
                    TBtnInExcelClick();
                }});
    addCommand({QStringLiteral("TBtnPrint"),
                QStringLiteral("打印(&P)"),
                {},
                {},
                QStringLiteral("表格内没有要打印的供应商数据！"),
                [this] {
                    ReportPrint print;
                    print.templateFile = QStringLiteral("gyszl.rmf");
                    print.title = QStringLiteral("供应商资料");
                    print.companyLine = CompanyLine::Prefixed;
                    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
                        // Here Meo_hj gets a prefixed count line, while the balance window sets
                        // the bare count.
                        report.setText(QStringLiteral("Meo_hj"), QStringLiteral("    共打印记录数：") +
                                                                     QString::number(model()->rowCount()));
                    };
                    printList(print);
                }});
    addCommand({QStringLiteral("TBtnBill"), QStringLiteral("往来账务(&W)"), QStringLiteral("查询供应货账务情况"),
                QStringLiteral("dzyhp_gysbill"), QStringLiteral("表格内没有要查询账务信息的供应商资料！"),
                [this] { TBtnBillClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnChoice"),
                QStringLiteral("选择(&C)"),
                {},
                {},
                QStringLiteral("表格内没有要选择的供应商资料！"),
                [this] { pick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});

    // In picker mode a double-click picks bh and mc instead of opening the edit dialog.
    if (m_mode == Mode::Picker)
        setPicker(QStringList{QStringLiteral("bh"), QStringLiteral("mc")},
                  QStringLiteral("表格内没有要选择的供应商资料！"));
    else
        setDoubleClickCommand(QStringLiteral("TBtnModify"));
    // Choice stays disabled in maintenance mode, so only a picker can hand back a supplier.
    commandAction(QStringLiteral("TBtnChoice"))->setEnabled(m_mode == Mode::Picker);
}

void Tfrmgyszl::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // The list loads only on the first show; later shows keep the current rows and any search.
    if (!m_shown)
        FormShow();
}

void Tfrmgyszl::FormShow()
{
    // The wait cursor lasts for the whole load and is restored when FormShow returns.
    WaitCursor wait;
    m_shown = true;
    const bool picker = m_mode == Mode::Picker;
    setWindowTitle(picker ? QStringLiteral("供应商资料管理     (双击选择供应商资料)")
                          : QStringLiteral("供应商资料管理"));
    grid()->setToolTip(picker ? QStringLiteral("双击选择供应商资料！")
                              : QStringLiteral("双击供应商所在栏进行修改，单击列表头进行排序！"));
    // With no condition this reads the full list, so refresh also drops any earlier search.
    loadList();
}

void Tfrmgyszl::TBtnAddClick()
{
    openSupplierDialog(true);
}

void Tfrmgyszl::TBtnModifyClick()
{
    openSupplierDialog(false);
}

// The dialog is modal and works on this grid, so in edit mode its navigation buttons move this
// list's current row.
void Tfrmgyszl::openSupplierDialog(bool adding)
{
    Tfrmgyszl_add dialog(adding ? Tfrmgyszl_add::Mode::Add : Tfrmgyszl_add::Mode::Edit, grid(), this);
    // Only editing reads the current row first; if that read fails, the dialog is never shown.
    if (!adding && !dialog.fillFromCurrentRow()) {
        // The dialog said why; a row another workstation deleted leaves the list.
        try {
            // Errors from this second read are swallowed, because the user has already seen a
            // message.
            model()->refreshRow(grid()->currentId());
        } catch (const DbError &) {
        }
        return;
    }
    // Each save, including every add in a run of adds, refreshes only that row and moves the grid
    // to it. If reading the single row fails, the whole list is reloaded instead.
    connect(&dialog, &Tfrmgyszl_add::saved, this, [this](qint64 id) {
        try {
            model()->refreshRow(id);
        } catch (const DbError &) {
            reloadList();
        }
        grid()->goToId(id);
    });
    dialog.exec();
}

void Tfrmgyszl::TBtnDeleteClick()
{
    // The confirmation shows the row's bh and mc. The same warning covers a missing row whether
    // one row or several were chosen.
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("bh");
    texts.confirmOne = [this](int row) {
        return QStringLiteral("确实要删除供应商〖") +
               model()->text(row, model()->columnOf(QStringLiteral("bh"))) + QStringLiteral("〗，《") +
               model()->text(row, model()->columnOf(QStringLiteral("mc"))) + QStringLiteral("》吗？");
    };
    texts.missingOne = [](const RecordToDelete &) {
        return MessageText{QStringLiteral("提醒"),
                           QStringLiteral("准备删除的这条供应商资料不存在，可能已经被其它客户端删除！"),
                           MessageIcon::Warning};
    };
    texts.missingOfSeveral = texts.missingOne;
    deleteChosenRows(texts);
}

void Tfrmgyszl::TBtnSearchClick()
{
    Tfrmgyszl_search dialog(this);
    // The search dialog stays open until loadList accepts the condition, so a failed load leaves
    // it open for another try.
    connect(&dialog, &Tfrmgyszl_search::searched, this, [this, &dialog](const SqlCondition &condition) {
        if (loadList(condition))
            dialog.accept();
    });
    dialog.exec();
}

void Tfrmgyszl::TBtnInExcelClick()
{
    Tfrmgyszl_in_excel dialog(this);
    dialog.exec();
    // Reloads only when at least one row was imported; a cancelled or empty import leaves the list
    // as it is.
    if (dialog.importedRows() > 0)
        reloadList();
}

void Tfrmgyszl::TBtnBillClick()
{
    SupplierAccountsRequest request;
    // The current row's mc seeds the balance window's supplier box. If no window takes the
    // request, NotProvided tells the user.
    request.supplierName = currentText(QStringLiteral("mc"));
    if (!CommandTable::instance().open(request, {this, nullptr}))
        CommandTable::NotProvided(this);
}

} // namespace lumora
