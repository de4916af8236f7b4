/*
 * Lists saved stock-take records in a RecordListWindow, with toolbar commands to search, show all,
 * delete, export to Excel, print and design the report. The constructor fixes the list statement
 * and the commands, but loads nothing. FormShow restores the grid's saved view for the zcpdinfo
 * key and loads the full list. A search reloads the list with the dialog's condition. A delete
 * passes the chosen rows to ReverseStocktakeRecords, then asks the register view to reload if the
 * delete succeeded and a view was given.
 */
#include "tfrmzcpd_info.h"

#include "datagrid.h"
#include "exportgridtoexcel.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "registerview.h"
#include "reporttemplate.h"
#include "stocktakerecords.h"
#include "stocktakesearchdialog.h"
#include "waitcursor.h"

#include <QVBoxLayout>

namespace lumora {

Tfrmzcpd_info::Tfrmzcpd_info(RegisterView *registerView, QWidget *parent)
    : RecordListWindow(QStringLiteral("zc_pd_info"), QStringLiteral("zcpdinfo"), parent),
      m_registerView(registerView)
{
    setWindowTitle(QStringLiteral("资产盘点情况查询"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listPanel());
    grid()->setToolTip(QStringLiteral("鼠标右键，可以设置表格属性！"));
    // The statement and its order are used by every later loadList, both the unfiltered one in
    // FormShow and the filtered one after a search, so they must be set before the first show.
    setListStatement(StocktakeRecordsSelect(), StocktakeRecordsOrder());

    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("全部(&A)"), {}, {}, {}, [this] { FormShow(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                QStringLiteral("zcgl_zcpd_info_del"),
                QStringLiteral("表格内没有可删除的资产盘点数据！"),
                [this] { TBtnDeleteClick(); }});
    addCommand({QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), {}, {}, {}, [this] {
                    exportList({.rule = ExcelHeaderRule::FieldShow,
                                .fieldShowKey = QStringLiteral("zcpdinfo"),
                                .widthAddend = 20,
                                .fileName = QStringLiteral("资产盘点情况"),
                                .question = QStringLiteral("确实要导出资产盘点情况数据到EXCEL文件吗？"),
                                .emptyMessage = QStringLiteral("表格内没有要导出的资产盘点数据！"),
                                .dictionaryField = {},
                                .groupingCaptions = {}});
                }});
    addCommand({QStringLiteral("TBtnPrint"),
                QStringLiteral("打印(&P)"),
                {},
                {},
                QStringLiteral("表格内没有要打印的盘点详细数据！"),
                [this] {
                    ReportPrint print;
                    print.templateFile = QStringLiteral("zc_pd_info.rmf");
                    print.title = QStringLiteral("资产盘点情况表");
                    print.companyLine = CompanyLine::Prefixed;
                    // The record total is the model's row count at print time, so after a search
                    // it counts only the rows that matched.
                    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
                        report.setText(QStringLiteral("Meo_hj"),
                                       QStringLiteral(" 记录总数：") + QString::number(model()->rowCount()));
                    };
                    printList(print);
                }});
    // The right comes before the template here.
    addCommand({QStringLiteral("TBtnDesigner"),
                QStringLiteral("报表设计(&G)"),
                QStringLiteral("点击设计打印报表"),
                QStringLiteral("zcgl_zcpd_info_designer"),
                {},
                [this] { designReport(QStringLiteral("zc_pd_info.rmf"), {}); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
}

void Tfrmzcpd_info::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // showEvent runs on every show, but FormShow sets m_shown, so only the first show loads the
    // list; later loads come from 全部 or a search.
    if (!m_shown)
        FormShow();
}

void Tfrmzcpd_info::FormShow()
{
    m_shown = true;
    // The wait cursor lasts until FormShow returns, covering both the grid-view load and the list
    // query.
    WaitCursor wait;
    grid()->LoadGirdView(QStringLiteral("zcpdinfo"));
    loadList();
}

void Tfrmzcpd_info::TBtnSearchClick()
{
    Tfrmzcpd_info_search dialog(this);
    // A cancelled search leaves the list as it was; only an accepted dialog's condition reloads
    // it.
    if (dialog.exec() == QDialog::Accepted)
        loadList(dialog.condition());
}

void Tfrmzcpd_info::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("zcbh");
    texts.confirmOne = [](int) { return QStringLiteral("确实要删除选中的这条盘点记录吗？"); };
    texts.confirmSeveral = QStringLiteral("确实要删除选中的这些盘点记录吗？");
    const MessageText gone{QStringLiteral("提示"), QStringLiteral("所选资产盘点记录已被删除！"),
                           MessageIcon::Information};
    // The same notice is shown whether a missing record was the only one chosen or one of several.
    texts.missingOne = [gone](const RecordToDelete &) { return gone; };
    texts.missingOfSeveral = [gone](const RecordToDelete &) { return gone; };
    texts.deletedOne = {QStringLiteral("提示"), QStringLiteral("所选资产盘点记录删除成功！")};
    texts.deletedSeveral = {QStringLiteral("提示"), QStringLiteral("所选资产盘点记录删除成功！")};
    // beforeDelete hands every chosen row to ReverseStocktakeRecords, so each record's quantity
    // change is undone before the row is removed.
    texts.beforeDelete = [](const QList<RecordToDelete> &rows) { ReverseStocktakeRecords(rows); };
    // The register view reloads only when deleteChosenRows reports success and a view was passed;
    // the constructor accepts a null view.
    if (deleteChosenRows(texts) && m_registerView)
        m_registerView->reload();
}

} // namespace lumora
