// The system log viewer "系统日志".
#include "tfrmrzinfo.h"

#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatornames.h"
#include "operatorrepository.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "waitcursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// Sets text beside the icon, but no icon is set here.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *picker = new DateEdit(parent);
    picker->setObjectName(name);
    return picker;
}

} // namespace

Tfrmrzinfo::Tfrmrzinfo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"系统日志"_s);
    resize(640, 480);

    // Toolbar.
    TBtnDeleteAll = toolButton(this, u"TBtnDeleteAll"_s, u"清空全部(&C)"_s, u"删除所有的日志信息"_s);
    TBtnDelete100 = toolButton(this, u"TBtnDelete100"_s, u"条件清除(&T)"_s, u"有条件地清除日志数据"_s);
    TBtnExport = toolButton(this, u"TBtnExport"_s, u"导出日志(&E)"_s, u"导出日志信息到EXCEL文件"_s);
    TBtnPrint = toolButton(this, u"TBtnPrint"_s, u"打印(&P)"_s, u"打印表格内的日志信息"_s);
    TBtnClose = toolButton(this, u"TBtnClose"_s, u"关闭(&X)"_s, QString());
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(u"保留最后一天的日志"_s);
    N2 = PopupMenu1->addAction(u"保留最后三天的日志"_s);
    N3 = PopupMenu1->addAction(u"保留最后一周的日志"_s);
    N4 = PopupMenu1->addAction(u"保留最后一月的日志"_s);
    // Because of instant pop-up mode, clicking 条件清除 opens the menu at once, so the purges come
    // only from N1 to N4.
    TBtnDelete100->setMenu(PopupMenu1);
    TBtnDelete100->setPopupMode(QToolButton::InstantPopup);
    auto *toolbar = new QHBoxLayout;
    for (QToolButton *button : {TBtnDeleteAll, TBtnDelete100, TBtnExport, TBtnPrint, TBtnClose})
        toolbar->addWidget(button);
    toolbar->addStretch();

    // Filter panel.
    Cmbrq = new QComboBox(this);
    Cmbrq->setObjectName(u"Cmbrq"_s);
    // The item order must match LogPeriod, because the index is cast to LogPeriod in FormShow and
    // CmbrqChange.
    Cmbrq->addItems(LoginLogQuery::periodNames());
    DTP1 = datePicker(this, u"DTP1"_s);
    DTP2 = datePicker(this, u"DTP2"_s);
    Cmbczy = new QComboBox(this);
    Cmbczy->setObjectName(u"Cmbczy"_s);
    // Because the box is editable with NoInsert, a typed name is used as the filter text without
    // being added to the list.
    Cmbczy->setEditable(true);
    Cmbczy->setInsertPolicy(QComboBox::NoInsert);
    SearchBtn = new QPushButton(u"查询"_s, this);
    SearchBtn->setObjectName(u"SearchBtn"_s);
    SearchBtn->setToolTip(u"查询相应条件的日志信息"_s);
    // With auto-default off, Enter does not press 查询. Enter in Cmbczy is handled by
    // DialogKeys::onEnter instead.
    SearchBtn->setAutoDefault(false);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"登陆时间"_s, this));
    filter->addWidget(Cmbrq);
    filter->addWidget(new QLabel(u"自"_s, this));
    filter->addWidget(DTP1);
    filter->addWidget(new QLabel(u"至"_s, this));
    filter->addWidget(DTP2);
    filter->addWidget(new QLabel(u"登陆用户"_s, this));
    filter->addWidget(Cmbczy, 1);
    filter->addWidget(SearchBtn);

    // The list.
    DBQuery = new QueryRowsModel(this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setModel(DBQuery);
    GridSettings settings;
    settings.footerLabel = u"日志数据共："_s;
    settings.freezable = false;
    DBGridEh1->applyLayout(GridLayout(QString(), {{0, u"login_name"_s, u"登陆用户"_s, 120, true, 0},
                                                  {0, u"in_time"_s, u"登陆时间"_s, 200, true, 1},
                                                  {0, u"out_time"_s, u"离开时间"_s, 200, true, 2}}),
                           settings);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh1, 1);

    // Each period change sets both dates from periodRange and reloads the list.
    connect(Cmbrq, &QComboBox::currentIndexChanged, this, [this] { CmbrqChange(); });
    connect(SearchBtn, &QPushButton::clicked, this, [this] { LoadLogList(); });
    connect(TBtnDeleteAll, &QToolButton::clicked, this, [this] { TBtnDeleteAllClick(); });
    connect(N1, &QAction::triggered, this, [this] { KeepLastClick(LogKeep::OneDay); });
    connect(N2, &QAction::triggered, this, [this] { KeepLastClick(LogKeep::ThreeDays); });
    connect(N3, &QAction::triggered, this, [this] { KeepLastClick(LogKeep::OneWeek); });
    connect(N4, &QAction::triggered, this, [this] { KeepLastClick(LogKeep::OneMonth); });
    connect(TBtnExport, &QToolButton::clicked, this, [this] { TBtnExportClick(); });
    connect(TBtnPrint, &QToolButton::clicked, this, [this] { TBtnPrintClick(); });
    connect(TBtnClose, &QToolButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    DialogKeys::onEnter(Cmbczy, [this] { LoadLogList(); });
    DBGridEh1->setFocus(); // not the toolbar's first button, 清空全部
}

void Tfrmrzinfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list loads on the first show only, so showing the dialog again keeps the filter and
    // rows.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void Tfrmrzinfo::FormShow()
{
    WaitCursor cursor;
    {
        // Blocking signals keeps CmbrqChange from loading once here, before FormShow loads again
        // at its end.
        const QSignalBlocker block(Cmbrq);
        Cmbrq->setCurrentIndex(int(LogPeriod::Today));
    }
    DTP1->setDate(Clock::today());
    DTP2->setDate(Clock::today());
    try {
        Cmbczy->addItems(OperatorNames());
    } catch (const DbError &error) {
        // The wait cursor is restored before the error box. The dialog then still sets the dates
        // and loads the list.
        cursor.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    Cmbczy->setCurrentIndex(-1);
    Cmbczy->setEditText(QString());
    LoadLogList();
}

void Tfrmrzinfo::CmbrqChange()
{
    // The index is -1 when the box has no selection, and casting that to LogPeriod is avoided.
    if (Cmbrq->currentIndex() < 0)
        return;
    const auto range = LoginLogQuery::periodRange(LogPeriod(Cmbrq->currentIndex()), Clock::today());
    DTP1->setDate(range.first);
    DTP2->setDate(range.second);
    LoadLogList();
}

void Tfrmrzinfo::LoadLogList()
{
    WaitCursor cursor;
    // The list is closed first, so a failed query leaves it empty with m_listOpen false. That
    // state blocks the purges and print.
    closeList();
    try {
        const SqlCondition condition =
            LoginLogQuery::listCondition(DTP1->date(), DTP2->date(), Cmbczy->currentText());
        DBQuery->setQuery(LoginLogQuery::selectSql(condition), condition.values);
        m_listOpen = true;
    } catch (const DbError &error) {
        cursor.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmrzinfo::closeList()
{
    m_listOpen = false;
    // The next load comes in the query's own order (newest first), not in a local sort order.
    DBGridEh1->view()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBQuery->clearRows();
}

int Tfrmrzinfo::listRowCount() const
{
    return DBQuery->rowCount();
}

bool Tfrmrzinfo::listIsEmpty() const
{
    // Returns true when the last load failed or returned no rows.
    return !m_listOpen || DBQuery->rowCount() == 0;
}

void Tfrmrzinfo::TBtnDeleteAllClick()
{
    if (listIsEmpty()) {
        Messages::info(u"提示"_s, u"表格内没有要清除的数据！"_s, this);
        return;
    }
    if (!Messages::question(u"提示"_s, u"确实要清空所有日志数据吗？清除之后，将无法恢复！"_s, QMessageBox::No,
                            this))
        return;
    // After deleting everything the list is not reloaded, so it stays closed until the next
    // search.
    closeList();
    try {
        LoginLogQuery::deleteAll();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
}

void Tfrmrzinfo::KeepLastClick(LogKeep keep)
{
    if (listIsEmpty()) {
        Messages::info(u"提示"_s, u"表格内没有要清除的日志数据！"_s, this);
        return;
    }
    const MessageText question = LoginLogQuery::keepQuestion(keep);
    if (!Messages::question(question.caption, question.text, QMessageBox::No, this))
        return;
    // The dates are set to the kept range before the purge reads them back, so the reload shows
    // exactly what was kept. For OneDay, DTP1 becomes keepFrom(OneDay, today) and DTP2 becomes
    // today. If the delete fails, the function returns without reloading.
    DTP1->setDate(LoginLogQuery::keepFrom(keep, Clock::today()));
    DTP2->setDate(Clock::today());
    closeList();
    try {
        LoginLogQuery::deleteOutsideRange(DTP1->date(), DTP2->date());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    LoadLogList();
}

void Tfrmrzinfo::TBtnExportClick()
{
    ExportGridToExcel(DBGridEh1, {ExcelHeaderRule::GridTitles, {}, 30, u"系统日志"_s, {}, u"表格内没有要导出的日志数据！"_s, {}, {}},
                      this);
}

void Tfrmrzinfo::TBtnPrintClick()
{
    ReportPrint print;
    print.templateFile = u"rzinfo.rmf"_s;
    print.title = u"系统日志"_s;
    // No right of its own: the window's right covers the print.
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        if (listIsEmpty())
            return MessageText{u"提示"_s, u"表格内没有要打印的日志信息数据！"_s, MessageIcon::Information};
        return std::nullopt;
    };
    // The rows and the order the grid holds.
    print.bindData = [this](ReportData &data) {
        // All rows are fetched before binding, so the printed rows and the count in Meo_hj cover
        // the whole result.
        DBQuery->waitUntilLoaded();
        data.bind(u"RMDBDataSet1"_s, ReportRowsFromGrid(*DBQuery));
    };
    print.companyLine = CompanyLine::Prefixed;
    print.fillTexts = [](ReportTemplate &report, const ReportData &data) {
        // Meo_hj gets the bound row count after three spaces. For example, 57 rows gives "   57".
        report.setText(u"Meo_hj"_s, u"   "_s + QString::number(data.rows(u"RMDBDataSet1"_s).count()));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
