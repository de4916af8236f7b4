/*
 * Manages the consumable item catalogue in a window that pairs the category tree with a
 * RecordListWindow list. The constructor builds the tree panel, the list panel and the tool-bar
 * commands but runs no query. The first showEvent runs FormShow, which restores the saved tree
 * width, the grid layout, the tree and the full list. Selecting a tree node reloads the list with
 * that category's condition; the search field only moves the tree selection, which in turn filters
 * the list. Add and edit go through Tfrmdzyhpgl_add, whose saved signal refreshes just the changed
 * row; delete, print and export hand texts and options to the base class.
 */
#include "tfrmdzyhpgl.h"

#include "checkpermission.h"
#include "consumablecategories.h"
#include "consumablecategorytree.h"
#include "consumableitems.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "rejectquote.h"
#include "reporttemplate.h"
#include "selectallonclick.h"
#include "tfrmdzyhpfl.h"
#include "tfrmdzyhpgl_add.h"
#include "tfrmdzyhpgl_in_excel.h"
#include "tfrmdzyhpgl_search.h"
#include "waitcursor.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace lumora {

namespace {

// One key serves both the grid's saved layout and the export's field-show headings.
const QString kGridKey = QStringLiteral("dzyhpgl");
// The left panel holds the tree and a margin around it.
constexpr int kPanelMargin = 20;

} // namespace

Tfrmdzyhpgl::Tfrmdzyhpgl(QWidget *parent) : RecordListWindow(QStringLiteral("dzyhp"), kGridKey, parent)
{
    setObjectName(QStringLiteral("frmdzyhpgl"));
    setWindowTitle(QStringLiteral("物品资料管理"));
    resize(1008, 520);
    DialogKeys::install(this, {true, false});

    GroupBox1 = new QGroupBox(QStringLiteral("低值易耗品分类"));
    TreeView1 = new ConsumableCategoryTree;
    TreeView1->setToolTip(QStringLiteral("鼠标右键弹出快捷菜单"));
    TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The tree's right-click menu offers category maintenance and saving the current tree width.
    for (auto [text, slot] : {std::pair{"易耗品分类", &Tfrmdzyhpgl::pop_dzyhpflClick},
                              std::pair{"保存左侧导航栏宽度", &Tfrmdzyhpgl::N2Click}}) {
        auto *action = new QAction(QString::fromUtf8(text), TreeView1);
        connect(action, &QAction::triggered, this, slot);
        TreeView1->addAction(action);
    }
    Edtsearch = new QLineEdit;
    Edtsearch->setObjectName(QStringLiteral("Edtsearch"));
    Edtsearch->setToolTip(QStringLiteral("输入物品分类名称或拼音简码查找"));
    SelectAllOnClick(Edtsearch);
    auto *left = new QVBoxLayout(GroupBox1);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("物品分类")));
    find->addWidget(Edtsearch, 1);
    left->addLayout(find);
    left->addWidget(TreeView1, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("低值易耗品资料列表"));
    auto *right = new QVBoxLayout(GroupBox2);
    right->addWidget(listPanel(), 1);

    Splitter1 = new QSplitter;
    Splitter1->addWidget(GroupBox1);
    Splitter1->addWidget(GroupBox2);
    Splitter1->setStretchFactor(1, 1);
    // The starting split is 209 + 799 = 1008. FormShow replaces it when a tree width has been
    // saved.
    Splitter1->setSizes({209, 799});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1);

    // The base class keeps this select and its id ordering; the later loadList calls vary only the
    // condition.
    setListStatement(ConsumableItems::ListSelect(), QStringLiteral(" ORDER BY id"));
    grid()->setToolTip(QStringLiteral("双击修改，鼠标右键，可以设置表格属性！\r\n\r\n"
                                      "使用Ctrl(或Shift)键+鼠标左键连续多项选取删除！"));

    addCommand(
        {QStringLiteral("TBtnAdd"), QStringLiteral("新增(&N)"), {}, {}, {}, [this] { TBtnAddClick(); }});
    addCommand({QStringLiteral("TBtnModify"),
                QStringLiteral("修改(&M)"),
                {},
                {},
                QStringLiteral("没有要修改的低值易耗品资料！"),
                [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnDelete"),
                QStringLiteral("删除(&D)"),
                {},
                {},
                QStringLiteral("没有要删除的低值易耗品资料！"),
                [this] { TBtnDeleteClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { FormShow(); }});
    addCommand(
        {QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {}, {}, [this] { TBtnPrintClick(); }});
    addCommand(
        {QStringLiteral("TBtnExcel"), QStringLiteral("导出(&E)"), {}, {}, {}, [this] { TBtnExcelClick(); }});
    addCommand({QStringLiteral("TBtnInExcel"), QStringLiteral("导入(&I)"), {}, {}, {}, [this] {
                    TBtnInExcelClick();
                }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // Double-clicking a row runs the same command as the modify button.
    setDoubleClickCommand(QStringLiteral("TBtnModify"));

    // Changing the current node filters the list. LoadTree blocks this signal so that reloading
    // the tree does not run one query per node.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(Edtsearch, &QLineEdit::textChanged, this, [this] { EdtsearchChange(); });
}

void Tfrmdzyhpgl::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // Data loads on the first show only; later shows after a hide keep the current list. FormShow
    // also sets m_shown, so a refresh that runs before the first show suppresses the show-time
    // load.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tfrmdzyhpgl::FormShow()
{
    WaitCursor wait;
    m_shown = true;
    try {
        // A width of 0 or less means none is saved, and the current split is kept. Example: width
        // 180 with panes 209 and 799 gives 200 and 808. qMax stops the right pane going negative
        // when the saved width exceeds the total.
        const int width = ConsumableItems::treeWidth();
        if (width > 0) {
            const QList<int> sizes = Splitter1->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            Splitter1->setSizes({width + kPanelMargin, qMax(total - width - kPanelMargin, 0)});
        }
    } catch (const DbError &error) {
        // A failed width read keeps the current split, and loading continues.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // The grid layout, the tree and the whole unfiltered list are loaded in that order.
    grid()->LoadGirdView(kGridKey);
    LoadTree();
    loadList();
}

void Tfrmdzyhpgl::LoadTree()
{
    const QSignalBlocker block(TreeView1);
    // Because the tree's signals are blocked, the reload does not fire TreeView1Change, so callers
    // must load the list themselves.
    TreeView1->load();
}

void Tfrmdzyhpgl::TreeView1Change()
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    // The condition gets the node's name and whether the node is the root.
    loadList(ConsumableItems::CategoryCondition(item->text(0), TreeView1->isRoot(item)));
}

void Tfrmdzyhpgl::EdtsearchChange()
{
    // When RejectQuote returns true, the tree selection and the list stay as they are.
    if (RejectQuote(Edtsearch, QStringLiteral("物品分类"), QuoteLookupEnding::QuickSearch))
        return;
    // An empty text matches every row; the first in id order is the root.
    std::optional<QString> found = Edtsearch->text().trimmed().isEmpty()
                                       ? std::optional<QString>(kConsumableCategoryRoot)
                                       : std::nullopt;
    try {
        if (!found)
            found = ConsumableCategories::findFirst(Edtsearch->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // With no match, the selection and the list stay as they were.
    if (!found)
        return;
    // Setting the current item emits currentItemChanged, so TreeView1Change reloads the list for
    // that category. Selecting an item that is already current emits nothing.
    if (QTreeWidgetItem *item = TreeView1->findByName(*found))
        TreeView1->setCurrentItem(item);
}

void Tfrmdzyhpgl::TBtnAddClick()
{
    openItemDialog(true);
}

void Tfrmdzyhpgl::TBtnModifyClick()
{
    openItemDialog(false);
}

void Tfrmdzyhpgl::openItemDialog(bool adding)
{
    // The dialog receives the grid so that Edit mode can read the current row and step through
    // rows.
    Tfrmdzyhpgl_add dialog(adding ? Tfrmdzyhpgl_add::Mode::Add : Tfrmdzyhpgl_add::Mode::Edit, grid(), this);
    if (adding) {
        // The selected node's name, the root's included.
        if (const QTreeWidgetItem *item = TreeView1->currentItem())
            dialog.Edtwpfl->setText(item->text(0));
    } else if (!dialog.fillFromCurrentRow()) {
        // The dialog said why; a row another workstation deleted leaves the list.
        try {
            model()->refreshRow(grid()->currentId());
        } catch (const DbError &) {
        }
        // When the first fill fails, the edit dialog is never shown, and any error from the row
        // refresh is ignored.
        return;
    }
    // In Add mode this fires once per saved item while the dialog stays open; in Edit mode it
    // fires once before the dialog closes. Only that row is refreshed, the whole list is reloaded
    // if the refresh fails, and the cursor then moves to the saved id.
    connect(&dialog, &Tfrmdzyhpgl_add::saved, this, [this](qint64 id) {
        try {
            model()->refreshRow(id);
        } catch (const DbError &) {
            reloadList();
        }
        grid()->goToId(id);
    });
    dialog.exec();
}

void Tfrmdzyhpgl::TBtnDeleteClick()
{
    // Single and multiple deletions share one success text and one missing-row text; only the
    // confirmation depends on the count.
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("wpbh");
    texts.confirmCount = [](int count) { return ConsumableItems::deleteQuestion(count); };
    texts.missingOne = [](const RecordToDelete &) { return ConsumableItems::missingOne(); };
    texts.missingOfSeveral = [](const RecordToDelete &) { return ConsumableItems::missingOne(); };
    texts.deletedOne = {QStringLiteral("提示"), QStringLiteral("物品资料删除成功！")};
    texts.deletedSeveral = texts.deletedOne;
    texts.beforeDelete = [](const QList<RecordToDelete> &rows) { ConsumableItems::refuseItemsInUse(rows); };
    deleteChosenRows(texts);
}

void Tfrmdzyhpgl::TBtnSearchClick()
{
    Tfrmdzyhpgl_search dialog(this);
    // An accepted search replaces the list's condition but leaves the tree selection where it was.
    if (dialog.exec() == QDialog::Accepted)
        loadList(dialog.condition());
}

void Tfrmdzyhpgl::TBtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("dzyhp.rmf");
    print.title = QStringLiteral("低值易耗品资料表");
    // An empty grid stops printing with this message; returning nullopt lets printing go on.
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        if (hasRows())
            return std::nullopt;
        return MessageText{QStringLiteral("提示"), QStringLiteral("表格内没有要打印的低值易耗品数据！")};
    };
    print.companyLine = CompanyLine::Prefixed;
    // The total counts the rows in the model as currently filtered, not the whole catalogue.
    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
        report.setText(QStringLiteral("Meo_hj"),
                       QStringLiteral("    共打印记录数：") + QString::number(model()->rowCount()));
    };
    printList(print);
}

void Tfrmdzyhpgl::TBtnExcelClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::FieldShow;
    options.fieldShowKey = kGridKey;
    options.widthAddend = 20;
    options.fileName = QStringLiteral("低值易耗品资料");
    options.emptyMessage = QStringLiteral("表格内没有要导出到EXCEL的低值易耗品数据！");
    exportList(options);
}

void Tfrmdzyhpgl::TBtnInExcelClick()
{
    Tfrmdzyhpgl_in_excel dialog(this);
    dialog.exec();
    // The list reloads only when at least one row was imported, so a cancelled or empty import
    // leaves it untouched.
    if (dialog.importedRows() > 0)
        reloadList();
}

void Tfrmdzyhpgl::pop_dzyhpflClick()
{
    // Category maintenance opens only when the "dzyhp_yhpfl" permission check passes.
    if (!CheckPermission(QStringLiteral("dzyhp_yhpfl"), this))
        return;
    // In the FromCatalogue role, the category window maintains categories but never hands one
    // back.
    Tfrmdzyhpfl window(Tfrmdzyhpfl::Role::FromCatalogue, this);
    window.exec();
    // The root ends selected, so the list shows every item again.
    LoadTree();
    // LoadTree blocks the tree's signals, so the whole list is reloaded here explicitly, whether
    // or not anything changed.
    loadList();
}

void Tfrmdzyhpgl::N2Click()
{
    try {
        // This saves the tree widget's own width; FormShow adds kPanelMargin back when it restores
        // the split.
        ConsumableItems::saveTreeWidth(TreeView1->width());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    Messages::show(MessageText{QStringLiteral("提醒"), QStringLiteral("左侧导航树宽度保存成功！")}, this);
}

} // namespace lumora
