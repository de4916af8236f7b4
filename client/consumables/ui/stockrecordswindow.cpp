/*
 * The records window of one stock document kind: a document list with the current document's saved
 * lines beneath it, and a flat detail list that replaces both in detail mode. Per-kind texts come
 * from TextsOf and the SQL from StockRecordsOf. m_documentCondition and m_detailCondition hold the
 * active search; they drive both the loads and the database footer totals. Moving the current
 * document reloads its lines, and the detail list is first read when detail mode is shown.
 * Settling, history, deletion and the document prints require document mode; the detail print
 * requires detail mode.
 */
#include "stockrecordswindow.h"

#include "amountincapitals.h"
#include "checkpermission.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "gridtableview.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "settlement.h"
#include "settlementdialog.h"
#include "settlementhistorywindow.h"
#include "stockdocumentdeletion.h"
#include "stockrecords.h"
#include "onefieldsearchdialog.h"
#include "waitcursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace lumora {

namespace {

// printRows picks one of these two by the mode it needs; printSingle always uses the first.
const QString kToDocuments = QStringLiteral("请点击左上角按钮，切换到“单据模式”下再打印！");
const QString kToDetail = QStringLiteral("请点击左上角按钮，切换到“详细模式”下再打印！");

} // namespace

// One entry of the print or design menu: the action's object name, its text and its template file;
// design entries also carry the permission that is passed to designReport.
struct StockRecordMenuItem {
    QString name;
    QString text;
    QString templateFile;
    QString permission; // design items
};

// What tells the three windows apart, besides StockRecordsOf(kind).
struct StockRecordTexts {
    QString objectName, caption, documentHint, detailKey;
    // Pay or refund; history. Empty names: the window has neither (the stock count).
    QString settleName, settleText, settleHint, settleRight, settleWarning, settleEmpty;
    QString historyName, historyText, historyHint, historyWarning, historyEmpty, historyNone;
    QString deleteText, deleteHint, deleteRight, deleteWarning, deleteEmpty, deleteGone, deleted;
    // The caption of the empty-list refusal on delete; only the stock count changes it, to 提醒.
    QString deleteEmptyCaption = QStringLiteral("提示");
    // Builds the delete question from the current document's number.
    std::function<QString(const QString &number)> confirm;
    // The export options for each mode; their fileName also titles that mode's list prints.
    ExcelExportOptions detailExport, documentExport;
    StockRecordMenuItem printSingle, printAll, printDetail; // printAll.name empty: none
    QString printSingleEmpty, printDetailEmpty;
    QList<StockRecordMenuItem> designs;
};

namespace {

using MenuItem = StockRecordMenuItem;

// Each table is built once, on first call, as a function-local static, and returned by reference
// for the life of the program.
const StockRecordTexts &TextsOf(DocumentKind kind)
{
    static const StockRecordTexts in = [] {
        StockRecordTexts t;
        t.objectName = QStringLiteral("frmdzyhp_rkinfo");
        t.caption = QStringLiteral("入库单查询");
        t.documentHint = QStringLiteral("双击未付款的入库单所在行进行付款操作！");
        t.detailKey = QStringLiteral("dzrkinfo");
        t.settleName = QStringLiteral("TBtnFukuan");
        t.settleText = QStringLiteral("付款(&F)");
        t.settleHint = QStringLiteral("给供应商付款");
        t.settleRight = QStringLiteral("dzyhp_rkinfo_fk");
        t.settleWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下付款！");
        t.settleEmpty = QStringLiteral("表格内没有要付款的入库单数据！");
        t.historyName = QStringLiteral("TBtnFukuan_history");
        t.historyText = QStringLiteral("付款记录(&I)");
        t.historyHint = QStringLiteral("查看选中入库单的付款历史记录");
        t.historyWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下查看付款记录！");
        t.historyEmpty = QStringLiteral("表格内没有入库单据，不能查询付款记录！");
        t.historyNone = QStringLiteral("没有该入库单的付款记录！");
        t.deleteText = QStringLiteral("删除单据(&D)");
        t.deleteHint = QStringLiteral("删除当前选中的入库单据！");
        t.deleteRight = QStringLiteral("dzyhp_rkinfo_delete");
        t.deleteWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下再删除入库单！");
        t.deleteEmpty = QStringLiteral("表格内没有要删除的入库单据！");
        t.deleteGone = QStringLiteral("该笔入库单已经不存在，不能删除！");
        t.deleted = QStringLiteral("入库单据删除成功！");
        t.confirm = [](const QString &number) {
            return QStringLiteral("如删除本入库单，将会一并删除与本单据相关联的付款记录，\r\r确实要删除入库单【") + number +
                   QStringLiteral("】吗？");
        };
        t.detailExport = {ExcelHeaderRule::FieldShow, "dzrkinfo", 20, "入库详细资料", {}, "表格内没有要导出的入库详细数据！",
                          {}, {}};
        t.documentExport = {ExcelHeaderRule::GridTitles, {}, 30, "入库单资料", {}, "表格内没有要导出的入库单数据！", {}, {}};
        t.printSingle = {"pop_printsingle", "打印单个入库单", "rkd.rmf", {}};
        t.printAll = {"pop_printall", "打印所有入库单", "rkd_all.rmf", {}};
        t.printDetail = {"pop_printall_info", "打印入库详单数据", "rkd_info.rmf", {}};
        t.printSingleEmpty = QStringLiteral("表格内没有要打印的入库单数据！");
        t.printDetailEmpty = QStringLiteral("表格内没有要打印的入库详细数据！");
        t.designs = {{"pop_designer_rkd", "设计入库单报表", "rkd.rmf", "dzyhp_rkinfo_designer_rkd"},
                     {"pop_designer_rkdall", "设计入库单报表总表", "rkd_all.rmf", "dzyhp_rkinfo_designer_rkdhz"},
                     {"pop_designer_rkdinfo", "设计入库详单报表", "rkd_info.rmf", "dzyhp_rkinfo_designer_rkdinfo"}};
        return t;
    }();
    static const StockRecordTexts out = [] {
        StockRecordTexts t;
        t.objectName = QStringLiteral("frmdzyhp_ckinfo");
        t.caption = QStringLiteral("出库单查询");
        t.documentHint = QStringLiteral("双击未退款的出库单所在行进行退款操作！");
        t.detailKey = QStringLiteral("dzckinfo");
        // The stock-out sets no settle, history or delete hints; those stay empty.
        t.settleName = QStringLiteral("TBtnTuikuan");
        t.settleText = QStringLiteral("退款(&F)");
        t.settleRight = QStringLiteral("dzyhp_ckinfo_tk");
        t.settleWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下退款！");
        t.settleEmpty = QStringLiteral("表格内没有要退款的出库单数据！");
        t.historyName = QStringLiteral("TBtnTuikuan_history");
        t.historyText = QStringLiteral("退款记录(&I)");
        t.historyWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下查看退款记录！");
        t.historyEmpty = QStringLiteral("表格内没有出库单据，不能查询退款记录！");
        t.historyNone = QStringLiteral("没有找到该出库单的退款记录！");
        t.deleteText = QStringLiteral("删除单据(&D)");
        t.deleteRight = QStringLiteral("dzyhp_ckinfo_delete");
        t.deleteWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下再删除出库单！");
        t.deleteEmpty = QStringLiteral("表格内没有要删除的出库单据！");
        t.deleteGone = QStringLiteral("该笔出库单已经不存在，不能删除！");
        t.deleted = QStringLiteral("出库单据删除成功！");
        t.confirm = [](const QString &number) {
            return QStringLiteral("如删除本出库单，将会一并删除与本单据相关联的退款记录，\r\r确实要删除出库单【") + number +
                   QStringLiteral("】吗？");
        };
        t.detailExport = {ExcelHeaderRule::FieldShow, "dzckinfo", 20, "出库详细资料", {}, "表格内没有要导出的出库详细数据！",
                          {}, {}};
        t.documentExport = {ExcelHeaderRule::GridTitles, {}, 30, "出库单资料", {}, "表格内没有要导出的出库单数据！", {}, {}};
        t.printSingle = {"pop_printsingle", "打印单个出库单", "ckd.rmf", {}};
        t.printAll = {"pop_printall", "打印所有出库单", "ckd_all.rmf", {}};
        t.printDetail = {"pop_print_ckinfo", "打印出库详单数据", "ckd_info.rmf", {}};
        t.printSingleEmpty = QStringLiteral("表格内没有要打印的出库单数据！");
        t.printDetailEmpty = QStringLiteral("表格内没有要打印的出库详细数据！");
        t.designs = {{"pop_designer_ckd", "设计出库单报表", "ckd.rmf", "dzyhp_ckinfo_designer_ckd"},
                     {"pop_designer_ckdall", "设计出库单报表总表", "ckd_all.rmf", "dzyhp_ckinfo_designer_ckdhz"},
                     {"pop_designer_ckdinfo", "设计出库详单报表", "ckd_info.rmf", "dzyhp_ckinfo_designer_ckdinfo"}};
        return t;
    }();
    static const StockRecordTexts count = [] {
        StockRecordTexts t;
        // The stock count sets no settle or history name, so addModeCommands adds neither. It also
        // sets no printAll, so its print menu has one document entry.
        t.objectName = QStringLiteral("frmdzyhp_pdinfo");
        t.caption = QStringLiteral("盘点单查询");
        t.detailKey = QStringLiteral("dzpdinfo");
        t.deleteText = QStringLiteral("删除(&D)");
        t.deleteRight = QStringLiteral("dzyhp_pdinfo_delete");
        t.deleteWarning = QStringLiteral("请点击左上角按钮，切换到“单据模式”下再删除盘点单！");
        t.deleteEmpty = QStringLiteral("表格内没有要删除的盘点单数据！");
        t.deleteEmptyCaption = QStringLiteral("提醒");
        t.deleteGone = QStringLiteral("该盘点单已经不存在，不能删除！");
        t.deleted = QStringLiteral("库存盘点单据删除成功！");
        t.confirm = [](const QString &number) {
            return QStringLiteral("确实要删除该库存盘点单【") + number + QStringLiteral("】的数据吗？");
        };
        t.detailExport = {ExcelHeaderRule::FieldShow, "dzpdinfo", 20, "盘点详细资料", {}, "表格内没有要导出的盘点详细数据！",
                          {}, {}};
        t.documentExport = {ExcelHeaderRule::GridTitles, {}, 30, "盘点单资料", {}, "表格内没有要导出的盘点单数据！", {}, {}};
        t.printSingle = {"pop_printsingle", "打印盘点单", "kcpdd.rmf", {}};
        t.printDetail = {"pop_printall_info", "打印盘点详单数据", "pdd_info.rmf", {}};
        t.printSingleEmpty = QStringLiteral("表格内没有要打印的盘点单数据！");
        t.printDetailEmpty = QStringLiteral("表格内没有要打印的盘点详细数据！");
        // These object names match those of the stock-in's design entries; runMenuItem searches
        // only this window's own menus, so the two never meet.
        t.designs = {{"pop_designer_rkd", "设计盘点单报表", "kcpdd.rmf", "dzyhp_pdinfo_designer_pdd"},
                     {"pop_designer_rkdinfo", "设计盘点详单报表", "pdd_info.rmf", "dzyhp_pdinfo_designer_pddinfo"}};
        return t;
    }();
    switch (kind) {
    case DocumentKind::StockIn:
        return in;
    case DocumentKind::StockOut:
        return out;
    case DocumentKind::StockCount:
        // As in the texts above, the stock count is also the fallback for a value outside the
        // three cases.
        break;
    }
    return count;
}

// Any kind other than stock-in maps to Refund. The stock count never gets here, because settle and
// history exist only for kinds with a settle name.
SettlementKind SettlementOf(DocumentKind kind)
{
    return kind == DocumentKind::StockIn ? SettlementKind::Payment : SettlementKind::Refund;
}

// An empty condition adds nothing, so detailSelect is directly followed by detailOrder. Otherwise
// " WHERE " is added with the condition's SQL, and its values are bound separately by the caller.
QString Where(const SqlCondition &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

} // namespace

StockRecordsWindow::StockRecordsWindow(DocumentKind kind, QWidget *parent)
    : RecordListWindow(StockRecordsOf(kind).documentTable, QString(), parent), m_kind(kind), m_texts(TextsOf(kind))
{
    const StockRecords &records = StockRecordsOf(kind);
    setObjectName(m_texts.objectName);
    setWindowTitle(m_texts.caption);
    resize(1000, 600);
    DialogKeys::install(this, {true, false});

    grid()->setObjectName(QStringLiteral("DBGridEh1"));
    grid()->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // The documents' and lines' context menus are emptied; only the detail grid gets the layout
    // items.
    grid()->popupMenu()->clear();
    DBGridEh2 = addGrid(QStringLiteral("DBGridEh2"));
    DBGridEh2->popupMenu()->clear();
    DBGridEh3 = addGrid(QStringLiteral("DBGridEh3"));
    DBGridEh3->setToolTip(QStringLiteral("鼠标右键，可以设置表格属性！"));
    DBGridEh3->appendLayoutItems();
    DBGridEh3->hide();
    // The flat list takes the documents' place under the tool bar; the lines sit below both.
    static_cast<QBoxLayout *>(listPanel()->layout())->addWidget(DBGridEh3, 1);
    // On resize, the documents pane and the lines pane share the spare height in a 3:2 ratio.
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(listPanel());
    splitter->addWidget(DBGridEh2);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);

    // The documents are read with this statement under whatever condition loadDocuments passes to
    // loadList.
    setListStatement(records.documentSelect, records.documentOrder);
    const FixedListLayout documents = RecordDocumentsLayout(kind);
    grid()->applyLayout(documents.layout, documents.settings);
    grid()->setToolTip(m_texts.documentHint);
    const FixedListLayout lines = RecordLinesLayout(kind);
    DBGridEh2->applyLayout(lines.layout, lines.settings);
    DBGridEh3->LoadGirdView(m_texts.detailKey);

    // The footers are the database's totals over the list's condition, not the rows added up.
    grid()->setFooterTotalsProvider([this] { return DocumentTotals(m_kind, m_documentCondition); });
    // The lines' totals follow m_linesNumber, which loadLines sets to the current document's
    // number, or to empty when there is none.
    DBGridEh2->setFooterTotalsProvider([this] { return LineTotals(m_kind, m_linesNumber); });
    DBGridEh3->setFooterTotalsProvider([this] { return DetailTotals(m_kind, m_detailCondition); });

    if (!records.wayColumn.isEmpty()) {
        // An unsettled stock-in is anything but 现付; a return only while 挂帐 (an issue has no way).
        const bool in = kind == DocumentKind::StockIn;
        // For a stock-in, 现付 stays plain and any other text, including an empty one, is red; for a
        // stock-out, only the on-account text is red. The column name is captured by copy.
        const auto onAccount = [in, way = records.wayColumn](const QueryRowsModel *model, int row) {
            const QString text = model->text(row, model->columnOf(way));
            return in ? text != QStringLiteral("现付") : text == SettlementWayText(SettlementWay::OnAccount);
        };
        // The documents grid and the flat list are coloured by the same rule, each reading its own
        // model.
        for (DataGrid *shown : {grid(), DBGridEh3}) {
            setRowColour(shown, [this, shown, onAccount](int row) -> std::optional<QColor> {
                return onAccount(modelOf(shown), row) ? std::optional<QColor>(QColor(Qt::red)) : std::nullopt;
            });
        }
    } else {
        // The stock count has no way column: a detail row turns red when its yksl amount is
        // nonzero, and stays plain at zero.
        setRowColour(DBGridEh3, [this](int row) -> std::optional<QColor> {
            const QueryRowsModel *model = detailModel();
            const Money difference = model->money(row, model->columnOf(QStringLiteral("yksl")));
            return difference.isZero() ? std::nullopt : std::optional<QColor>(QColor(Qt::red));
        });
    }

    addModeCommands();
    addOutputCommands();
    // Each change of the current document reloads the lines pane below.
    connect(grid(), &DataGrid::currentRowChanged, this, &StockRecordsWindow::loadLines);
}

QueryRowsModel *StockRecordsWindow::linesModel() const
{
    return modelOf(DBGridEh2);
}

QueryRowsModel *StockRecordsWindow::detailModel() const
{
    return modelOf(DBGridEh3);
}

void StockRecordsWindow::addModeCommands()
{
    // The action gets the menu, and the toolbar's button for it, when one exists, opens the menu
    // on a plain press.
    const auto withMenu = [this](QAction *action, QMenu *menu) {
        action->setMenu(menu);
        if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    };
    m_modeMenu = new QMenu(this);
    QAction *documents = m_modeMenu->addAction(QStringLiteral("单据模式"));
    documents->setObjectName(QStringLiteral("pop_show_danju"));
    connect(documents, &QAction::triggered, this, [this] { setMode(Mode::Documents); });
    QAction *detail = m_modeMenu->addAction(QStringLiteral("详细模式"));
    detail->setObjectName(QStringLiteral("pop_show_xiangxi"));
    connect(detail, &QAction::triggered, this, [this] { setMode(Mode::Detail); });
    // The command has no run function of its own; it only carries the mode menu.
    withMenu(addCommand({QStringLiteral("TBtnShowMode"), QStringLiteral("切换显示模式"),
                         QStringLiteral("点击切换显示模式"), {}, {}, {}}),
             m_modeMenu);
    addSeparator();

    // Produces a precheck that passes in document mode and otherwise refuses with the given
    // warning.
    const auto inDocuments = [this](const QString &warning) {
        return [this, warning] { return needs(Mode::Documents, warning); };
    };
    // Only kinds with a settle name get settle and history; a double click on a document runs
    // settle through its command, precheck included.
    if (!m_texts.settleName.isEmpty()) {
        RecordListCommand settle{m_texts.settleName, m_texts.settleText, m_texts.settleHint, {},
                                 m_texts.settleEmpty, [this] { this->settle(); }};
        settle.precheck = inDocuments(m_texts.settleWarning);
        addCommand(settle);
        setDoubleClickCommand(m_texts.settleName);
        RecordListCommand history{m_texts.historyName, m_texts.historyText, m_texts.historyHint, {},
                                  m_texts.historyEmpty, [this] { this->history(); }};
        history.precheck = inDocuments(m_texts.historyWarning);
        addCommand(history);
    }
    // The command carries no empty text; the precheck below handles the empty list itself, under
    // deleteEmptyCaption.
    RecordListCommand remove{QStringLiteral("TBtnDelete"), m_texts.deleteText, m_texts.deleteHint,
                             m_texts.deleteRight, {}, [this] { this->remove(); }};
    // The mode first, then the empty list (under its own caption), then the right.
    remove.precheck = [this]() -> std::optional<MessageText> {
        if (std::optional<MessageText> refusal = needs(Mode::Documents, m_texts.deleteWarning))
            return refusal;
        if (!hasRows())
            return MessageText{m_texts.deleteEmptyCaption, m_texts.deleteEmpty};
        return std::nullopt;
    };
    addCommand(remove);
    addSeparator();
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] { TBtnSearchClick(); }});
    addCommand({QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { TBtnRefreshClick(); }});
    addCommand({QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"), {}, {}, {}, [this] { exportShown(); }});
}

void StockRecordsWindow::addOutputCommands()
{
    const auto withMenu = [this](QAction *action, QMenu *menu) {
        action->setMenu(menu);
        if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    };
    // Document prints come first, then a separator, then the detail print.
    m_printMenu = new QMenu(this);
    const auto addPrint = [this](const MenuItem &item, std::function<void()> run) {
        QAction *action = m_printMenu->addAction(item.text);
        action->setObjectName(item.name);
        connect(action, &QAction::triggered, this, std::move(run));
    };
    addPrint(m_texts.printSingle, [this] { printSingle(); });
    // Only kinds that name a printAll get the all-documents print; it reuses printSingleEmpty as
    // its empty message.
    if (!m_texts.printAll.name.isEmpty())
        addPrint(m_texts.printAll,
                 [this] { printRows(Mode::Documents, m_texts.printAll.templateFile, m_texts.printSingleEmpty); });
    m_printMenu->addSeparator();
    addPrint(m_texts.printDetail,
             [this] { printRows(Mode::Detail, m_texts.printDetail.templateFile, m_texts.printDetailEmpty); });
    m_designMenu = new QMenu(this);
    for (const MenuItem &item : m_texts.designs) {
        QAction *action = m_designMenu->addAction(item.text);
        action->setObjectName(item.name);
        // Each action captures its own item by copy, so it keeps its own template and permission.
        connect(action, &QAction::triggered, this, [this, item] { designReport(item.templateFile, item.permission); });
    }
    // Print and design commands have no run function; pressing them opens their menus.
    withMenu(addCommand({QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {}, {}, {}}), m_printMenu);
    withMenu(addCommand({QStringLiteral("TBtnReportDesigner"), QStringLiteral("报表设计(&G)"),
                         QStringLiteral("点击设计打印报表"), {}, {}, {}}),
             m_designMenu);
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
}

void StockRecordsWindow::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // FormShow marks the window as shown, so later show events don't reload the lists.
    if (!m_shown)
        FormShow();
}

void StockRecordsWindow::FormShow()
{
    m_shown = true;
    // Opens in document mode with an empty line condition, so all documents are read.
    setMode(Mode::Documents);
    loadDocuments({});
}

// Switches the visible grids and the grid the base's commands act on. The flat list is read only
// while m_detailLoaded is false, so a failed read is retried on the next switch to detail mode.
void StockRecordsWindow::setMode(Mode mode)
{
    m_mode = mode;
    const bool detail = mode == Mode::Detail;
    grid()->setVisible(!detail);
    DBGridEh2->setVisible(!detail);
    DBGridEh3->setVisible(detail);
    setShownGrid(detail ? DBGridEh3 : grid());
    if (detail && !m_detailLoaded)
        loadDetail();
}

// Triggers the first action with that object name, searching the mode, print and design menus in
// that order; returns false when no action has the name.
bool StockRecordsWindow::runMenuItem(const QString &name)
{
    for (QMenu *menu : {m_modeMenu, m_printMenu, m_designMenu}) {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

// Returns nothing when the window is already in the given mode; otherwise a warning with the given
// text, for example deleteWarning when deleting in detail mode.
std::optional<MessageText> StockRecordsWindow::needs(Mode mode, const QString &warning) const
{
    if (m_mode == mode)
        return std::nullopt;
    return MessageText{QStringLiteral("提示"), warning, MessageIcon::Warning};
}

// The line condition becomes a condition on documents through DocumentsMatching. When loadList
// returns false, the previous condition is restored so the footer totals keep matching the rows
// still shown. The lines are reloaded either way.
void StockRecordsWindow::loadDocuments(const SqlCondition &lineCondition)
{
    const SqlCondition before = m_documentCondition;
    m_documentCondition = DocumentsMatching(m_kind, lineCondition);
    if (!loadList(m_documentCondition))
        m_documentCondition = before;
    loadLines();
}

void StockRecordsWindow::loadLines()
{
    // With no current row (an empty list), the lines are cleared and m_linesNumber is emptied
    // along with them.
    const bool none = grid()->currentRow() < 0;
    m_linesNumber = none ? QString() : currentText(StockRecordsOf(m_kind).numberColumn);
    try {
        if (none)
            linesModel()->clearRows();
        else
            linesModel()->setQuery(StockRecordsOf(m_kind).linesSelect, {m_linesNumber, m_linesNumber});
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void StockRecordsWindow::loadDetail()
{
    const StockRecords &records = StockRecordsOf(m_kind);
    // A failed read leaves m_detailLoaded false; the busy cursor is restored before the error
    // message shows.
    WaitCursor wait;
    try {
        detailModel()->setQuery(records.detailSelect + Where(m_detailCondition) + records.detailOrder,
                                m_detailCondition.values);
        m_detailLoaded = true;
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// In detail mode the search condition is dropped and the flat list is read again; in document mode
// all documents are read again. Either way, the other mode's condition is left as it was.
void StockRecordsWindow::TBtnRefreshClick()
{
    if (m_mode == Mode::Detail) {
        m_detailCondition = {};
        loadDetail();
    } else {
        loadDocuments({});
    }
}

namespace {

// The dialog's object name, group caption and list name per kind, with the stock count as the
// fallback.
OneFieldSearchSetup SearchSetupOf(DocumentKind kind)
{
    const QList<OneFieldSearchField> &fields = StockRecordsOf(kind).searchFields;
    switch (kind) {
    case DocumentKind::StockIn:
        return {QStringLiteral("frmdzyhp_rkinfo_search"), QStringLiteral("入库查询"), QStringLiteral("Cmbfkfs"), fields};
    case DocumentKind::StockOut:
        return {QStringLiteral("frmdzyhp_ckinfo_search"), QStringLiteral("出库查询"), QStringLiteral("Cmbtkfs"), fields};
    case DocumentKind::StockCount:
        break;
    }
    return {QStringLiteral("frmdzyhp_pdinfo_search"), QStringLiteral("库存盘点查询"), QStringLiteral("Cmbtj"), fields};
}

} // namespace

void StockRecordsWindow::TBtnSearchClick()
{
    // The lambda captures the dialog by reference, which holds because it can only run during
    // exec().
    OneFieldSearchDialog dialog(SearchSetupOf(m_kind), this);
    connect(&dialog, &OneFieldSearchDialog::searched, this, [this, &dialog](const SqlCondition &condition) {
        loadDocuments(condition);
        // The flat list takes the same condition directly, while the documents get it through
        // DocumentsMatching.
        m_detailCondition = condition;
        // The flat list follows now when it has been read, else when it is first shown.
        if (m_detailLoaded || m_mode == Mode::Detail)
            loadDetail();
        // The dialog is closed after the loads run, even if the document load failed.
        dialog.accept();
    });
    dialog.exec();
}

void StockRecordsWindow::settle()
{
    const SettlementKind kind = SettlementOf(m_kind);
    // Worked cases: a stock-out with a blank way is refused as not returned; any way other than
    // the on-account text is reported as already settled. The right is checked only after both
    // cases, so users without it still see those messages.
    const QString way = currentText(StockRecordsOf(m_kind).wayColumn).trimmed();
    if (kind == SettlementKind::Refund && way.isEmpty()) {
        Messages::warning(QStringLiteral("提示"), QStringLiteral("该笔出库单没有退货给供应商，不存在退款！"), this);
        return;
    }
    if (way != SettlementWayText(SettlementWay::OnAccount)) {
        Messages::info(QStringLiteral("提示"), SettlementSideOf(kind).alreadySettled, this);
        return;
    }
    if (!CheckPermission(m_texts.settleRight, this))
        return;
    const qint64 id = grid()->currentId();
    // The lines passed in belong to the current document, because loadLines follows the current
    // row.
    SettlementDialog dialog(kind, id, linesModel(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The document's figures as the save left them, in place.
    try {
        // Only this document's row is read again, so the list's position and condition stay as
        // they were.
        model()->refreshRow(id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void StockRecordsWindow::history()
{
    // Counting first lets an empty history show historyNone instead of opening an empty window; a
    // read error stops here.
    const QString number = currentText(StockRecordsOf(m_kind).numberColumn);
    try {
        if (SettlementHistory::Count(m_kind, number) == 0) {
            Messages::info(QStringLiteral("提醒"), m_texts.historyNone, this);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    SettlementHistoryWindow window(SettlementOf(m_kind), number, this);
    window.exec();
}

void StockRecordsWindow::remove()
{
    RecordDeleteTexts texts;
    texts.labelField = StockRecordsOf(m_kind).numberColumn;
    // The question always uses the current row's number, whatever row index is passed in.
    texts.confirmOne = [this](int) { return m_texts.confirm(currentText(StockRecordsOf(m_kind).numberColumn)); };
    texts.missingOne = [this](const RecordToDelete &) { return MessageText{QStringLiteral("提示"), m_texts.deleteGone}; };
    // The same missing and deleted messages serve one row or several.
    texts.missingOfSeveral = texts.missingOne;
    texts.deletedOne = {QStringLiteral("提示"), m_texts.deleted};
    texts.deletedSeveral = texts.deletedOne;
    // What the save did is taken back under the header's lock, from the rows as stored.
    texts.beforeDelete = StockDocumentReversal(m_kind);
    // On success the lines are reloaded: for the new current row, or cleared when no row is left.
    if (deleteChosenRows(texts))
        loadLines();
}

void StockRecordsWindow::exportShown()
{
    // Uses the export options of the mode currently shown.
    exportList(m_mode == Mode::Detail ? m_texts.detailExport : m_texts.documentExport);
}

void StockRecordsWindow::printRows(Mode mode, const QString &templateFile, const QString &emptyMessage)
{
    // The mode check comes first; the empty-list check runs afterwards, as part of the print.
    if (const std::optional<MessageText> refusal = needs(mode, mode == Mode::Detail ? kToDetail : kToDocuments)) {
        Messages::show(*refusal, this);
        return;
    }
    ReportPrint print;
    print.templateFile = templateFile;
    print.title = mode == Mode::Detail ? m_texts.detailExport.fileName : m_texts.documentExport.fileName;
    // Refuses with emptyMessage when the list has no rows.
    print.beforeTemplate << [this, emptyMessage]() -> std::optional<MessageText> {
        if (hasRows())
            return std::nullopt;
        return MessageText{QStringLiteral("提示"), emptyMessage};
    };
    print.companyLine = CompanyLine::Prefixed;
    // Counts the rows bound as RMDBDataSet1, not the rows in the grid.
    print.fillTexts = [](ReportTemplate &report, const ReportData &data) {
        report.setText(QStringLiteral("Meo_hj"),
                       QStringLiteral("单据总数：") + QString::number(data.rows(QStringLiteral("RMDBDataSet1")).count()));
    };
    RecordListWindow::printList(print);
}

void StockRecordsWindow::printSingle()
{
    if (const std::optional<MessageText> refusal = needs(Mode::Documents, kToDocuments)) {
        Messages::show(*refusal, this);
        return;
    }
    const int row = grid()->currentRow();
    // Both helpers read the current document's row and return an empty string when there is none;
    // amounts come with two decimals.
    const auto text = [this, row](const char *field) {
        return row < 0 ? QString() : model()->text(row, model()->columnOf(QString::fromLatin1(field)));
    };
    const auto amount = [this, row](const char *field) {
        return row < 0 ? QString() : model()->money(row, model()->columnOf(QString::fromLatin1(field))).toText(2);
    };
    ReportPrint print;
    print.templateFile = m_texts.printSingle.templateFile;
    // The title is the menu text without 打印: 打印单个入库单 becomes 单个入库单.
    print.title = QString(m_texts.printSingle.text).remove(QStringLiteral("打印"));
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        if (hasRows())
            return std::nullopt;
        return MessageText{QStringLiteral("提示"), m_texts.printSingleEmpty};
    };
    print.companyLine = CompanyLine::Alone;
    // bindData and fillTexts share this one string: the first writes the amount in capitals, the
    // second puts it in Meo_Hj. For the stock count it stays empty.
    auto words = std::make_shared<QString>();
    const QString number = text(m_kind == DocumentKind::StockIn    ? "rkdh"
                                 : m_kind == DocumentKind::StockOut ? "ckdh"
                                                                    : "pddh");
    // The PDF is named after the document number.
    print.pdfName = number;
    print.bindData = [this, words, number](ReportData &data) {
        // The amount in capitals comes from the saved lines of that number, read when the data is
        // bound, not from the grid.
        if (m_kind != DocumentKind::StockCount)
            *words = AmountInCapitals(SavedLinesAmount(m_kind, number));
        // The voucher's lines are the rows of the lines grid as currently shown.
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*linesModel()));
    };
    const DocumentKind kind = m_kind;
    // The lambda copies the kind and the helpers; the helpers in turn hold this and the row
    // captured above.
    print.fillTexts = [kind, text, amount, words](ReportTemplate &report, const ReportData &) {
        const auto set = [&report, &text](const char *object, const char *field) {
            report.setText(QString::fromLatin1(object), text(field));
        };
        switch (kind) {
        case DocumentKind::StockIn:
            set("Meo_Gys", "gysmc");
            set("Meo_Rklx", "rklx");
            set("Meo_Rkdh", "rkdh");
            set("Meo_fkfs", "fkfs");
            for (const char *field : {"yfje", "yf", "wfje"})
                report.setText(QStringLiteral("Meo_") + QString::fromLatin1(field), amount(field));
            break;
        case DocumentKind::StockOut: {
            // A return to a supplier, or an issue to a department with no refund side.
            const bool supplier = !text("gysmc").trimmed().isEmpty();
            report.setText(QStringLiteral("Meo_gys_title"),
                           supplier ? QStringLiteral("供 应 商：") : QStringLiteral("领用部门："));
            set("Meo_gysorlybm", supplier ? "gysmc" : "lybm");
            set("Meo_Cklx", "cklx");
            set("Meo_Ckdh", "ckdh");
            set("Meo_tkfs", "tkfs");
            report.setText(QStringLiteral("Meo_jsr_title"),
                           supplier ? QStringLiteral("经 手 人：") : QStringLiteral("领 用 人："));
            set("Meo_jsrorlyr", supplier ? "jsr" : "lyr");
            for (const char *field : {"ytje", "yt", "wtje"})
                report.setText(QStringLiteral("Meo_") + QString::fromLatin1(field), amount(field));
            for (const char *object : {"Meo_tkfs_title", "Meo_tkfs", "Meo_ytje_title", "Meo_ytje", "Meo_yt_title",
                                       "Meo_yt", "Meo_wtje_title", "Meo_wtje"})
                report.setVisible(QString::fromLatin1(object), supplier);
            break;
        }
        case DocumentKind::StockCount:
            set("Meo_pddh", "pddh");
            set("Meo_pdr", "pdr");
            set("Meo_pdrq", "pdrq");
            break;
        }
        // The stock count gets no amount in capitals and no Meo_jsr; every kind gets the remark
        // and the operator.
        if (kind != DocumentKind::StockCount) {
            report.setText(QStringLiteral("Meo_Hj"), *words);
            set("Meo_jsr", "jsr");
        }
        set("Meo_Bz", "bz");
        set("Meo_czy", "czy");
    };
    RecordListWindow::printList(print);
}

} // namespace lumora
