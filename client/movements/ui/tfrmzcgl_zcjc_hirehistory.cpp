/*
 * Shows the lend records of one asset, selected by LendRecords::HistoryCondition. The records
 * appear in a grid over a QueryRowsModel that the dialog owns. The constructor builds the toolbar
 * and the grid, the query runs once on the first show, and export and print work from whatever the
 * grid and model hold.
 */
#include "tfrmzcgl_zcjc_hirehistory.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "lendcolumns.h"
#include "lendrecords.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "toolbarmnemonics.h"
#include "waitcursor.h"

#include <QAction>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcgl_zcjc_hirehistory::Tfrmzcgl_zcjc_hirehistory(const QString &zcbh, QWidget *parent)
    : QDialog(parent), m_zcbh(zcbh), m_model(new QueryRowsModel(this))
{
    setObjectName(QStringLiteral("frmzcgl_zcjc_hirehistory"));
    setWindowTitle(LendRecords::HistoryCaption(zcbh));
    resize(980, 420);
    ToolBar1 = new QToolBar;
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *exportAction = ToolBar1->addAction(QStringLiteral("导出Excel(&E)"));
    exportAction->setObjectName(QStringLiteral("TBtnExport"));
    QAction *printAction = ToolBar1->addAction(QStringLiteral("打印(&P)"));
    printAction->setObjectName(QStringLiteral("TBtnPrint"));
    QAction *closeAction = ToolBar1->addAction(QStringLiteral("关闭(&X)"));
    closeAction->setObjectName(QStringLiteral("TBtnClose"));
    // Lets the toolbar captions' &E, &P and &X mnemonics trigger their actions.
    AnswerToolBarMnemonics(ToolBar1);
    connect(exportAction, &QAction::triggered, this, &Tfrmzcgl_zcjc_hirehistory::TBtnExportClick);
    connect(printAction, &QAction::triggered, this, &Tfrmzcgl_zcjc_hirehistory::TBtnPrintClick);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    GridSettings settings;
    settings.leftAligned = {QStringLiteral("zcbh"), QStringLiteral("zcmc"), QStringLiteral("jcbm"),
                            QStringLiteral("jybm"), QStringLiteral("bz")};
    settings.footerLabel = QStringLiteral("合计：");
    // The footer totals the jysl column, labelled in the footer.
    settings.footerSums = GridSums({QStringLiteral("jysl")});
    settings.freezable = false;
    // The column order here is the order the grid shows and exports.
    DBGridEh1->applyLayout(LendColumns({"zcbh", "zcmc", "ggxh", "jcbm", "syqk", "jcrq", "jcr", "jybm", "jyr",
                                        "jysl", "pzr", "nhrq", "bz"}),
                           settings);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGridEh1, 1);
    DialogKeys::install(this, {true, false});
}

Tfrmzcgl_zcjc_hirehistory::~Tfrmzcgl_zcjc_hirehistory()
{
    // The model is a child created before the grid, so it is destroyed first; detaching it here
    // keeps the grid from touching a deleted model.
    DBGridEh1->setModel(nullptr);
}

void Tfrmzcgl_zcjc_hirehistory::showEvent(QShowEvent *event)
{
    // The base class runs first so the window is already up while the query runs under the wait
    // cursor.
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tfrmzcgl_zcjc_hirehistory::FormShow()
{
    m_shown = true;
    WaitCursor wait;
    // The condition carries both SQL text and bound values; the values go to setQuery separately
    // rather than into the text.
    const SqlCondition condition = LendRecords::HistoryCondition(m_zcbh);
    try {
        m_model->setQuery(LendRecords::HistorySelect() + QStringLiteral(" WHERE ") + condition.sql +
                              QStringLiteral(" ORDER BY zc_jc.id"),
                          condition.values);
    } catch (const DbError &error) {
        // The cursor is restored before the message box so the user is not left with a busy
        // cursor.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmzcgl_zcjc_hirehistory::TBtnExportClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::GridTitles;
    options.widthAddend = 30;
    options.fileName = QStringLiteral("资产借出记录");
    options.emptyMessage = QStringLiteral("没有要导出的资产借出数据！");
    ExportGridToExcel(DBGridEh1, options, this);
}

void Tfrmzcgl_zcjc_hirehistory::TBtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcjc_info.rmf");
    print.title = QStringLiteral("资产借出记录");
    // An empty model stops printing with this message instead of printing a blank report.
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        if (m_model->rowCount() > 0)
            return std::nullopt;
        return MessageText{QStringLiteral("提示"), QStringLiteral("表格内没有要打印的资产借出数据！")};
    };
    print.bindData = [this](ReportData &data) {
        // The report is fed from the model's rows, so it prints what the grid shows.
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*m_model));
    };
    print.companyLine = CompanyLine::Prefixed;
    PrintReportTemplate(print, this);
}

} // namespace lumora
