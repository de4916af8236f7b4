/*
 * Runs the fixed-asset depreciation work list for this workstation. It shows the working rows in a
 * grid, computes them for a chosen year and month, and searches, exports, saves, prints or designs
 * reports over them. FormShow clears this workstation's rows and lists an empty search. A compute
 * fills the rows again and relists them. m_search is shared by listRows, the footer totals and
 * Save, so all three cover the same set of rows. kPrints drives both popup menus; each row pairs a
 * print with the template file its designer opens.
 */
#include "tfrmzcgl_zczjgl.h"

#include "checkpermission.h"
#include "clock.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "designreporttemplate.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "registerview.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "tfrmzcgl_zczjgl_search.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumora {

namespace {

using Print = Tfrmzcgl_zczjgl::Print;

// Each row is one print menu entry and its designer entry, which share one template file.
struct PrintItem {
    Print which;
    const char *printText;
    const char *designText;
    const char *file;
    const char *permission; // of the designer
    // When set, a separator is added before the item in both menus.
    bool separatorBefore;
};

// ItemOf indexes this table by the Print value, so row k must describe the Print whose integer
// value is k.
const PrintItem kPrints[] = {
    {Print::List1, "普通打印(一)", "设计普通报表(一)", "zczj_info.rmf", "zcgl_zczj_designer_ptbb1", false},
    {Print::List2, "普通打印(二)", "设计普通报表(二)", "zczj_ptdy2.rmf", "zcgl_zczj_designer_ptbb2", false},
    {Print::ByCategory, "按资产分类打印", "设计按资产分类报表", "zczj_zcfl.rmf", "zcgl_zczj_designer_zcfl",
     true},
    {Print::ByDepartment, "按使用部门打印", "设计按使用部门报表", "zczj_sybm.rmf", "zcgl_zczj_designer_sybm",
     false},
    {Print::CategoryTotals, "按资产分类汇总打印", "设计按资产分类汇总报表", "zczj_zcfl_hz.rmf",
     "zcgl_zczj_designer_zcfl_hz", true},
    {Print::DepartmentTotals, "按使用部门汇总打印", "设计按使用部门汇总报表", "zczj_sybm_hz.rmf",
     "zcgl_zczj_designer_sybm_hz", false},
};

const PrintItem &ItemOf(Print which)
{
    return kPrints[int(which)];
}

// The same data-set name is bound by each binder and counted by rowsRead.
const QString kDepreciationRows = QStringLiteral("RMDBDataSet1");

QPushButton *ToolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

Tfrmzcgl_zczjgl::Tfrmzcgl_zczjgl(RegisterView *registerView, const QString &workstation, QWidget *parent)
    : QDialog(parent), m_registerView(registerView), m_workstation(workstation)
{
    setObjectName(QStringLiteral("frmzcgl_zczjgl"));
    setWindowTitle(QStringLiteral("固定资产计提折旧情况"));
    resize(808, 442);

    TBtnJszj = ToolButton(QStringLiteral("TBtnJszj"), QStringLiteral("计提折旧(&Z)"), this);
    TBtnSave = ToolButton(QStringLiteral("TBtnSave"), QStringLiteral("保存数据(&S)"), this);
    TBtnSave->setToolTip(QStringLiteral("将资产资料中的累计折旧、净值用表格中计算出的折旧数据替换"));
    TBtnSearch = ToolButton(QStringLiteral("TBtnSearch"), QStringLiteral("查找(&F)"), this);
    TBtnExport = ToolButton(QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), this);
    TBtnPrint = ToolButton(QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), this);
    BitBtn1 = ToolButton(QStringLiteral("BitBtn1"), QStringLiteral("报表设计(&G)"), this);
    BitBtn1->setToolTip(QStringLiteral("点击设计打印报表"));
    BitBtn2 = ToolButton(QStringLiteral("BitBtn2"), QStringLiteral("关闭(&X)"), this);

    auto *monthLabel = new QLabel(QStringLiteral("计提月份："), this);
    monthLabel->setStyleSheet(QStringLiteral("color: blue"));
    Edtyear = new QLineEdit(this);
    Edtyear->setObjectName(QStringLiteral("Edtyear"));
    Edtyear->setFixedWidth(48);
    Edtmonth = new QLineEdit(this);
    Edtmonth->setObjectName(QStringLiteral("Edtmonth"));
    Edtmonth->setFixedWidth(32);

    auto *tools = new QHBoxLayout;
    for (QPushButton *button : {TBtnJszj, TBtnSave, TBtnSearch, TBtnExport, TBtnPrint, BitBtn1, BitBtn2})
        tools->addWidget(button);
    tools->addSpacing(16);
    tools->addWidget(monthLabel);
    tools->addWidget(Edtyear);
    tools->addWidget(new QLabel(QStringLiteral("年"), this));
    tools->addWidget(Edtmonth);
    tools->addWidget(new QLabel(QStringLiteral("月"), this));
    tools->addStretch(1);

    m_model = new QueryRowsModel(this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setToolTip(QStringLiteral("鼠标右键，可以设置表格属性！"));
    DBGridEh1->setModel(m_model);
    DBGridEh1->appendLayoutItems();
    // The footer adds up the rows listed in the database, not the rows read so far.
    DBGridEh1->setFooterTotalsProvider([this] {
        FooterTotals totals;
        // With no columns there has been no successful query yet, so the footer returns empty
        // totals without reading the database.
        if (m_model->columnCount() == 0)
            return totals;
        try {
            // The totals are read with m_search, so they match the search that listRows last
            // applied.
            const DepreciationRun::FooterFigures figures = DepreciationRun::ReadFooter(m_workstation, m_search);
            totals.count = figures.count;
            totals.setSum(QStringLiteral("yz"), figures.yz);
            totals.setSum(QStringLiteral("byzj"), figures.byzj);
            totals.setSum(QStringLiteral("ljzj"), figures.ljzj);
            totals.setSum(QStringLiteral("jz"), figures.jz);
            totals.setSum(QStringLiteral("cz"), figures.cz);
            // zcsl is an integer count, converted to Money because setSum takes money values.
            totals.setSum(QStringLiteral("zcsl"), Money::fromInt(figures.zcsl));
        } catch (const DbError &) {
            // The list's own read reports the failure.
        }
        return totals;
    });

    Pop_print = new QMenu(this);
    Pop_print->setObjectName(QStringLiteral("Pop_print"));
    Pop_designer = new QMenu(this);
    Pop_designer->setObjectName(QStringLiteral("Pop_designer"));
    for (const PrintItem &item : kPrints) {
        if (item.separatorBefore) {
            Pop_print->addSeparator();
            Pop_designer->addSeparator();
        }
        // Each action captures its own Print value, so one handler serves all six entries.
        Pop_print->addAction(QString::fromUtf8(item.printText), this,
                             [this, which = item.which] { print(which); });
        Pop_designer->addAction(QString::fromUtf8(item.designText), this,
                                [this, which = item.which] { design(which); });
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(DBGridEh1, 1);

    DialogKeys::install(this);
    DialogKeys::digitsOnly(Edtyear);
    DialogKeys::digitsOnly(Edtmonth);
    // The exit checks correct the year and month against today and never refuse. The result always
    // replaces the typed text.
    DialogKeys::setExitCheck(Edtyear, [](const QString &text) {
        return ExitCheckOutcome{QString::number(CorrectYear(text, Clock::today())), std::nullopt};
    });
    DialogKeys::setExitCheck(Edtmonth, [](const QString &text) {
        return ExitCheckOutcome{QString::number(CorrectMonth(text, Clock::today())), std::nullopt};
    });

    connect(TBtnJszj, &QPushButton::clicked, this, &Tfrmzcgl_zczjgl::TBtnJszjClick);
    connect(TBtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zczjgl::TBtnSaveClick);
    connect(TBtnSearch, &QPushButton::clicked, this, &Tfrmzcgl_zczjgl::TBtnSearchClick);
    connect(TBtnExport, &QPushButton::clicked, this, &Tfrmzcgl_zczjgl::TBtnExportClick);
    // Both menus pop up at the mouse position. The chosen action then runs print or design.
    connect(TBtnPrint, &QPushButton::clicked, this, [this] { Pop_print->exec(QCursor::pos()); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Pop_designer->exec(QCursor::pos()); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrmzcgl_zczjgl::~Tfrmzcgl_zczjgl()
{
    // The model was created before the grid, so it would be deleted first as a child. Detaching it
    // here means the grid never holds a deleted model.
    DBGridEh1->setModel(nullptr);
}

void Tfrmzcgl_zczjgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs once, on the first show started by the program.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void Tfrmzcgl_zczjgl::FormShow()
{
    const QDate today = Clock::today();
    Edtyear->setText(QString::number(today.year()));
    Edtmonth->setText(QString::number(today.month()));
    // Only this workstation's rows go: another workstation's list, search and prints stay.
    RunInTransaction(this, [this] { DepreciationRun::ClearOwnRows(m_workstation); });
    // The saved grid layout is loaded only when the listing succeeds.
    if (listRows({}))
        DBGridEh1->LoadGirdView(QStringLiteral("zczj"));
}

bool Tfrmzcgl_zczjgl::listRows(const SqlCondition &search)
{
    // The previous search is kept so a failed read can restore it. Then the footer and Save still
    // match the rows on screen.
    const SqlCondition before = m_search;
    m_search = search; // the footer's sums follow the rows read
    const BoundStatement statement = DepreciationRun::ListStatement(m_workstation, search);
    try {
        WaitCursor wait;
        m_model->setQuery(statement.sql, statement.values);
    } catch (const DbError &error) {
        m_search = before;
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    // The footer is refreshed only after a successful read, so its totals use the new m_search.
    DBGridEh1->refreshFooter();
    return true;
}

void Tfrmzcgl_zczjgl::TBtnJszjClick()
{
    try {
        if (DepreciationRun::AssetCount() == 0) {
            Messages::show(DepreciationRun::NoAssetsMessage(), this);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The typed year and month are turned into a month, which is written back so the boxes show
    // what was actually computed.
    const QDate month = DepreciationRun::ChosenMonth(Edtyear->text(), Edtmonth->text(), Clock::today());
    Edtyear->setText(QString::number(month.year()));
    Edtmonth->setText(QString::number(month.month()));
    DepreciationRunOutcome outcome;
    // RunInTransaction returns false when the work fails. outcome is used only when it succeeds.
    const bool computed = RunInTransaction(this, [&] {
        WaitCursor wait;
        outcome = DepreciationRun::Compute(m_workstation, month);
    });
    if (!computed)
        return;
    // This month is what the save message later reports.
    m_computedMonth = month;
    // A new computation always lists every row again, dropping any earlier search.
    listRows({});
    if (const std::optional<MessageText> excluded = DepreciationRun::ExcludedAssetsMessage(outcome.excluded))
        Messages::show(*excluded, this);
}

void Tfrmzcgl_zczjgl::TBtnSaveClick()
{
    // The permission is checked before anything else, including the empty-grid test and the
    // question.
    if (!CheckPermission(QString::fromLatin1(DepreciationRun::kSavePermission), this))
        return;
    if (m_model->rowCount() == 0) {
        Messages::show(DepreciationRun::EmptyGridMessage(), this);
        return;
    }
    if (Messages::show(DepreciationRun::SaveQuestion(), QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::NoButton, this) != QMessageBox::Yes)
        return;
    const bool saved = RunInTransaction(this, [this] {
        WaitCursor wait;
        // Only the rows matching the current search are saved.
        DepreciationRun::Save(m_workstation, m_search);
    });
    if (!saved)
        return;
    // The register view is optional. When present, it reloads so it shows the new depreciation
    // figures.
    if (m_registerView)
        m_registerView->reload();
    Messages::show(
        {QStringLiteral("提示"), DepreciationRun::SavedMessage(m_computedMonth), MessageIcon::Information},
        this);
}

void Tfrmzcgl_zczjgl::TBtnSearchClick()
{
    try {
        // Searching is offered only when this workstation has rows to search.
        if (DepreciationRun::OwnRowCount(m_workstation) < 1) {
            Messages::show(DepreciationRun::NoResultMessage(), this);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // The search dialog lists through listRows, so each search replaces the grid's rows and the
    // footer's totals together.
    Tfrmzcgl_zczjgl_search dialog([this](const SqlCondition &search) { return listRows(search); }, this);
    dialog.exec();
}

void Tfrmzcgl_zczjgl::TBtnExportClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::FieldShow;
    options.fieldShowKey = QStringLiteral("zczj");
    options.widthAddend = 20;
    options.fileName = QStringLiteral("资产计提折旧情况");
    options.question = QStringLiteral("确实要导出资产计提折旧数据到EXCEL文件吗？");
    options.emptyMessage = DepreciationRun::NoResultMessage().text;
    ExportGridToExcel(DBGridEh1, options, this);
}

void Tfrmzcgl_zczjgl::print(Print which)
{
    const PrintItem &item = ItemOf(which);
    ReportPrint print;
    print.templateFile = QString::fromUtf8(item.file);
    print.title = QStringLiteral("资产计提折旧情况");
    print.companyLine = CompanyLine::Alone;
    // This check waits for the model to finish loading before counting, so a partly read grid does
    // not count as empty.
    const ReportCheck listed = [this]() -> std::optional<MessageText> {
        m_model->waitUntilLoaded();
        if (m_model->rowCount() == 0)
            return DepreciationRun::NoResultMessage();
        return std::nullopt;
    };
    const auto rowsRead = [](const ReportData &data) -> std::optional<MessageText> {
        if (data.rows(kDepreciationRows).count() == 0)
            return DepreciationRun::NoResultMessage();
        return std::nullopt;
    };
    // The statement is built when print() runs. The returned binder keeps its own copy and runs
    // the statement when the data is bound.
    const auto bindStatement = [](const BoundStatement &statement) {
        return [statement](ReportData &data) {
            data.bind(kDepreciationRows, ReportRowsFromQuery(statement.sql, statement.values));
        };
    };
    using DepreciationRun::DepreciationGroup;
    switch (which) {
    case Print::List1:
        // The grid's rows in the grid's order, whatever a search left in it.
        print.beforeTemplate = {listed};
        // Only this list puts the company name in front of the title; the others print it alone.
        print.companyLine = CompanyLine::Prefixed;
        // The rows come from the grid's own model, not from a new query.
        print.bindData = [this](ReportData &data) {
            data.bind(kDepreciationRows, ReportRowsFromGrid(*m_model));
        };
        // Meo_hj receives the number of rows actually bound.
        print.fillTexts = [](ReportTemplate &report, const ReportData &data) {
            report.setText(QStringLiteral("Meo_hj"),
                           QStringLiteral("   共打印记录数：") +
                               QString::number(data.rows(kDepreciationRows).count()));
        };
        break;
    case Print::List2:
        print.beforeTemplate = {listed};
        // This statement is built from the workstation alone, without m_search.
        print.bindData = bindStatement(DepreciationRun::PrintListStatement(m_workstation));
        print.checkRows = rowsRead;
        break;
    case Print::ByCategory:
    case Print::ByDepartment:
        // The detail and totals prints differ only in grouping by category or by department.
        print.bindData = bindStatement(DepreciationRun::PrintDetailStatement(
            m_workstation,
            which == Print::ByCategory ? DepreciationGroup::Category : DepreciationGroup::Department));
        print.checkRows = rowsRead;
        break;
    case Print::CategoryTotals:
    case Print::DepartmentTotals:
        print.bindData = bindStatement(DepreciationRun::PrintTotalsStatement(
            m_workstation,
            which == Print::CategoryTotals ? DepreciationGroup::Category : DepreciationGroup::Department));
        print.checkRows = rowsRead;
        break;
    }
    // The right was the window's.
    PrintReportTemplate(print, this);
}

void Tfrmzcgl_zczjgl::design(Print which)
{
    const PrintItem &item = ItemOf(which);
    // The designer gets the same template file the print uses, with the right named in the row.
    DesignReportTemplate(QString::fromUtf8(item.file), QString::fromUtf8(item.permission), this);
}

} // namespace lumora
