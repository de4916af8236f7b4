/*
 * Builds the department and custodian window: a department tree with search and add, rename,
 * delete and clear buttons, beside the staff list that RecordListWindow supplies. The toolbar
 * commands open the custodian dialog, delete, search, print, export and import. Choosing a tree
 * node reloads the list for that department's path. Each change to departments or staff is
 * announced through RegisterEvents as a change to "bmfl" or "bgry". The first show runs FormShow,
 * which loads the tree, the grid layout and the whole list. Mode decides whether a double click
 * edits the row or picks its ygxm.
 */
#include "tfrmbmygzl.h"

#include "tfrmbmygzl_in_excel.h"

#include "checkpermission.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "lazypidtree.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "rejectquote.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "selectallonclick.h"
#include "staff.h"
#include "tfrmbmygzl_add.h"
#include "tfrmbmygzl_addbm.h"
#include "tfrmbmygzl_search.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

namespace {

// These are grid tooltips; FormShow picks one by mode.
const QString kMaintenanceHint = QStringLiteral("双击修改人员资料，鼠标右键，可以设置表格属性！\r\r"
                                                "使用Ctrl(或Shift)键+鼠标左键连续多项选取删除！");
const QString kPickerHint = QStringLiteral("双击选取人员资料，鼠标右键，可以设置表格属性！\r\r"
                                           "使用Ctrl(或Shift)键+鼠标左键连续多项选取删除！");

} // namespace

Tfrmbmygzl::Tfrmbmygzl(Mode mode, QWidget *parent)
    : RecordListWindow(QStringLiteral("bgry"), QStringLiteral("bgry"), parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmbmygzl"));
    setWindowTitle(QStringLiteral("部门及保管人员管理"));
    resize(1008, 460);
    DialogKeys::install(this, {true, false});

    GroupBox1 = new QGroupBox(QStringLiteral("部门列表"));
    TreeView1 = new LazyPidTree({QStringLiteral("bmfl"), QStringLiteral("bm_name"), kDepartmentRootText, 0});
    TreeView1->setToolTip(QStringLiteral("鼠标右键弹出快递菜单"));
    // With ActionsContextMenu, right-clicking the tree shows the actions added in the loop below.
    TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Edtsearch = new QLineEdit;
    Edtsearch->setToolTip(QStringLiteral("输入部门名称查找"));
    SelectAllOnClick(Edtsearch);
    BtnAddDept = new QPushButton(QStringLiteral("新增部门"));
    BtnEditDept = new QPushButton(QStringLiteral("修改部门"));
    BtnDeleteDept = new QPushButton(QStringLiteral("删除部门"));
    BtnClear_All = new QPushButton(QStringLiteral("清空部门"));
    // Each menu entry calls the same slot as its button, so the menu and the buttons behave alike;
    // clearing all departments has no menu entry.
    for (auto [text, slot] : {std::pair{"新增部门", &Tfrmbmygzl::BtnAddDeptClick},
                              std::pair{"修改部门", &Tfrmbmygzl::BtnEditDeptClick},
                              std::pair{"删除部门", &Tfrmbmygzl::BtnDeleteDeptClick}}) {
        auto *action = new QAction(QString::fromUtf8(text), TreeView1);
        connect(action, &QAction::triggered, this, slot);
        TreeView1->addAction(action);
    }
    auto *left = new QVBoxLayout(GroupBox1);
    left->addWidget(TreeView1, 1);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("部门名称：")));
    find->addWidget(Edtsearch, 1);
    left->addLayout(find);
    auto *buttons = new QGridLayout;
    buttons->addWidget(BtnAddDept, 0, 0);
    buttons->addWidget(BtnEditDept, 0, 1);
    buttons->addWidget(BtnDeleteDept, 1, 0);
    buttons->addWidget(BtnClear_All, 1, 1);
    left->addLayout(buttons);

    GroupBox2 = new QGroupBox(QStringLiteral("保管人员资料列表"));
    auto *right = new QVBoxLayout(GroupBox2);
    auto *departed = new QLabel(QStringLiteral("(红色表示的员工已离职)"));
    departed->setStyleSheet(QStringLiteral("color: red"));
    right->addWidget(departed);
    right->addWidget(listPanel(), 1);

    Splitter2 = new QSplitter;
    Splitter2->addWidget(GroupBox1);
    Splitter2->addWidget(GroupBox2);
    // Index 1 is GroupBox2, so extra width goes to the staff list; 225 + 783 gives the 1008 set by
    // resize.
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({225, 783});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Splitter2);

    setListStatement(Staff::ListSelect(), QStringLiteral(" ORDER BY id"));
    setCheckBoxFields({QStringLiteral("sflz")});
    // A row is painted red only when its sflz cell reads "1"; a layout without sflz leaves every
    // row uncoloured.
    setRowColour([this](int row) -> std::optional<QColor> {
        const int column = model()->columnOf(QStringLiteral("sflz"));
        if (column >= 0 && model()->text(row, column) == QLatin1String("1"))
            return QColor(Qt::red);
        return std::nullopt;
    });

    const QString printEmpty = QStringLiteral("表格内没有要打印的保管人员资料！");
    // The fourth entry is a right name of the same form CheckPermission takes; the fifth is the
    // text shown when there is no row to act on.
    addCommand({QStringLiteral("TBtnAdd"), QStringLiteral("新增(&N)"), {}, QStringLiteral("base_bmyg_addyg"), {},
                [this] { TBtnAddClick(); }});
    addCommand({QStringLiteral("TBtnModify"), QStringLiteral("修改(&M)"), {}, QStringLiteral("base_bmyg_edityg"),
                QStringLiteral("没有要修改的保管人员资料！"), [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnDelete"), QStringLiteral("删除(&D)"), {}, QStringLiteral("base_bmyg_deleteyg"),
                QStringLiteral("没有要删除的保管人员资料！"), [this] { TBtnDeleteClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] { TBtnSearchClick(); }});
    addCommand({QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { FormShow(); }});
    addCommand({QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {}, {}, [this, printEmpty] {
                    ReportPrint print;
                    print.templateFile = QStringLiteral("bgry.rmf");
                    print.title = QStringLiteral("保管人员资料表");
                    // The check runs before the template is used: an empty list stops printing
                    // with printEmpty.
                    print.beforeTemplate << [this, printEmpty]() -> std::optional<MessageText> {
                        if (hasRows())
                            return std::nullopt;
                        return MessageText{QStringLiteral("提示"), printEmpty};
                    };
                    print.companyLine = CompanyLine::Prefixed;
                    // Writes the current row count into the template's Meo_hj text, e.g. 12 rows
                    // give "保管人员人数合计：12".
                    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
                        report.setText(QStringLiteral("Meo_hj"),
                                       QStringLiteral("保管人员人数合计：") + QString::number(model()->rowCount()));
                    };
                    printList(print);
                }});
    // Here the right comes before the template: the command asks it, the designer only the file.
    addCommand({QStringLiteral("TBtnReportDesgin"), QStringLiteral("报表设计"), QStringLiteral("点击设计保管人员报表"),
                QStringLiteral("base_bmyg_report_designer"), {},
                [this] { designReport(QStringLiteral("bgry.rmf"), {}); }});
    addCommand({QStringLiteral("TBtnExcel"), QStringLiteral("导出(&E)"), {}, {}, {}, [this] {
                    ExcelExportOptions options;
                    // Column headings come from the field-show settings saved under "bgry".
                    options.rule = ExcelHeaderRule::FieldShow;
                    options.fieldShowKey = QStringLiteral("bgry");
                    options.fileName = QStringLiteral("保管人员资料");
                    options.emptyMessage = QStringLiteral("表格内没有要导出到EXCEL的往来单位数据！");
                    exportList(options);
                }});
    // The import window asks for its right (base_bmyg_inexcel) itself.
    addCommand({QStringLiteral("TBtnInExcel"), QStringLiteral("导入(&I)"), {}, {}, {}, [this] {
                    // The list reloads only when the import window reports true.
                    if (OpenCustodianImport(this))
                        reloadList();
                }});
    addSeparator();
    addCommand({QStringLiteral("TBtnChoice"), QStringLiteral("选择(&C)"), QStringLiteral("选择保管人员"), {}, {},
                [this] { pick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});

    // A picker hands back ygxm from the chosen row; maintenance makes a double click run
    // TBtnModify, which has its own right.
    if (m_mode == Mode::Picker)
        setPicker(QStringLiteral("ygxm"), QStringLiteral("表格内没有可以选择的人员资料！"));
    else
        setDoubleClickCommand(QStringLiteral("TBtnModify"));

    // Both lambdas drop the signal arguments; the handlers read the current state themselves.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(Edtsearch, &QLineEdit::textChanged, this, [this] { EdtsearchChange(); });
    connect(BtnAddDept, &QPushButton::clicked, this, &Tfrmbmygzl::BtnAddDeptClick);
    connect(BtnEditDept, &QPushButton::clicked, this, &Tfrmbmygzl::BtnEditDeptClick);
    connect(BtnDeleteDept, &QPushButton::clicked, this, &Tfrmbmygzl::BtnDeleteDeptClick);
    connect(BtnClear_All, &QPushButton::clicked, this, &Tfrmbmygzl::BtnClear_AllClick);
}

// Loads data on the first show only. Later shows leave the list as it was, and 刷新 calls FormShow
// directly.
void Tfrmbmygzl::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Order matters: the tree reloads with its signals blocked, so no node change reloads the list.
// The grid layout is then applied before loadList() fills the unfiltered list.
void Tfrmbmygzl::FormShow()
{
    WaitCursor wait;
    // Set here too, so a FormShow that runs before the first show keeps showEvent from loading a
    // second time.
    m_shown = true;
    LoadTree();
    grid()->LoadGirdView(QStringLiteral("bgry"));
    loadList();
    const bool picker = m_mode == Mode::Picker;
    commandAction(QStringLiteral("TBtnChoice"))->setEnabled(picker);
    grid()->setToolTip(picker ? kPickerHint : kMaintenanceHint);
}

void Tfrmbmygzl::LoadTree()
{
    // Without the blocker, every current-item change during reload would call TreeView1Change and
    // query the list again; the block ends with this scope.
    const QSignalBlocker block(TreeView1);
    TreeView1->reload();
}

// With nothing selected, the node stays default-constructed, so its path is empty.
DepartmentNode Tfrmbmygzl::selectedDepartment() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    DepartmentNode node;
    if (!item)
        return node;
    node.id = LazyPidTree::nodeId(item);
    node.level = LazyPidTree::level(item);
    node.name = item->text(0).trimmed();
    // A top-level item has no parent, so parentName stays empty.
    node.parentName = item->parent() ? item->parent()->text(0).trimmed() : QString();
    node.path = Departments::PathOf(LazyPidTree::textsFromLevel1(item));
    return node;
}

void Tfrmbmygzl::TreeView1Change()
{
    loadList(Departments::StaffCondition(selectedDepartment().path));
}

void Tfrmbmygzl::EdtsearchChange()
{
    // The text is read before RejectQuote, and a rejected quote stops the search, so the tree is
    // searched only with accepted text.
    const QString text = Edtsearch->text().trimmed();
    if (RejectQuote(Edtsearch, QStringLiteral("部门"), QuoteLookupEnding::QuickLocate))
        return;
    TreeView1->quickFind(text);
}

void Tfrmbmygzl::BtnAddDeptClick()
{
    if (!CheckPermission(QStringLiteral("base_bmyg_addbm"), this))
        return;
    // With no selection, new departments go under the root item.
    QTreeWidgetItem *parentItem = TreeView1->currentItem();
    if (!parentItem)
        parentItem = TreeView1->root();
    Tfrmbmygzl_addbm dialog(Tfrmbmygzl_addbm::Mode::Add, selectedDepartment(), this);
    // The dialog stays open after each add and can emit several times. Every new department lands
    // under the same parentItem, which is expanded so it is seen.
    connect(&dialog, &Tfrmbmygzl_addbm::departmentAdded, this, [this, parentItem](int id, const QString &name) {
        TreeView1->addNode(parentItem, id, name);
        parentItem->setExpanded(true);
        announce(QStringLiteral("bmfl"));
    });
    dialog.exec();
}

void Tfrmbmygzl::BtnEditDeptClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    // The root and an empty selection are refused before the right is checked.
    if (!item || item == TreeView1->root()) {
        Messages::show(Departments::rootNotEditable(), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("base_bmyg_editbm"), this))
        return;
    Tfrmbmygzl_addbm dialog(Tfrmbmygzl_addbm::Mode::Rename, selectedDepartment(), this);
    connect(&dialog, &Tfrmbmygzl_addbm::departmentRenamed, this,
            [this, item](const QString &name, const DepartmentRename &renamed) {
                item->setText(0, name);
                announce(QStringLiteral("bmfl"));
                // When staff rows carried the old name, the list is reloaded for the selected node
                // so it shows the new name.
                if (renamed.staffChanged) {
                    announce(QStringLiteral("bgry"));
                    TreeView1Change();
                }
                if (!renamed.assetIds.isEmpty())
                    RegisterEvents::instance().notifyAssetsChanged(renamed.assetIds);
            });
    dialog.exec();
}

void Tfrmbmygzl::BtnDeleteDeptClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item || item == TreeView1->root()) {
        Messages::show(Departments::rootNotDeletable(), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("base_bmyg_deletebm"), this))
        return;
    // A node with child items, or one that still shows the expand indicator without them, counts
    // as having sub-departments and cannot be deleted.
    if (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
        Messages::show(Departments::hasSubDepartments(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"),
                            QStringLiteral("确实要删除部门类型【") + item->text(0) + QStringLiteral("】吗？"), this))
        return;
    const int id = LazyPidTree::nodeId(item);
    // The tree is changed only after the database delete commits; a failed transaction leaves both
    // untouched.
    if (!RunInTransaction(this, [id] { Departments::remove(id); }))
        return;
    QTreeWidgetItem *parentItem = item->parent();
    // Deleting a QTreeWidgetItem also removes it from its tree, which is why the parent is read
    // first.
    delete item;
    // A parent left without children drops its indicator, so the check above no longer refuses
    // deleting it; the root keeps its own.
    if (parentItem && parentItem != TreeView1->root() && parentItem->childCount() == 0)
        parentItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    announce(QStringLiteral("bmfl"));
}

void Tfrmbmygzl::BtnClear_AllClick()
{
    if (!CheckPermission(QStringLiteral("base_bmyg_del_all_bm"), this))
        return;
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要清空所有部门分类吗？请谨慎选择！"), this))
        return;
    if (!RunInTransaction(this, [] { Departments::clear(); }))
        return;
    // LoadTree blocks tree signals, so the list is reloaded explicitly afterwards.
    LoadTree();
    TreeView1Change();
    announce(QStringLiteral("bmfl"));
}

void Tfrmbmygzl::TBtnAddClick()
{
    openCustodianDialog(true);
}

void Tfrmbmygzl::TBtnModifyClick()
{
    openCustodianDialog(false);
}

// Add mode starts with the selected department's path, which is empty when no node is chosen. Edit
// mode fills from the grid's current row. If that fails, the row is refreshed so one deleted
// elsewhere drops out, and the dialog never opens. A database error there is ignored, since
// fillFromCurrentRow already reported one.
void Tfrmbmygzl::openCustodianDialog(bool adding)
{
    Tfrmbmygzl_add dialog(adding ? Tfrmbmygzl_add::Mode::Add : Tfrmbmygzl_add::Mode::Edit, grid(), this);
    if (adding) {
        dialog.Edtbmdw->setText(selectedDepartment().path);
    } else if (!dialog.fillFromCurrentRow()) {
        // The dialog said why; a row another workstation deleted leaves the list.
        try {
            model()->refreshRow(grid()->currentId());
        } catch (const DbError &) {
        }
        return;
    }
    // In Add mode this can run once per save. Each time it refreshes only the saved row, falls
    // back to reloading the whole list under the current condition if that fails, and moves the
    // grid onto the saved row.
    connect(&dialog, &Tfrmbmygzl_add::saved, this, [this](qint64 id, const QList<qint64> &assets) {
        try {
            model()->refreshRow(id);
        } catch (const DbError &) {
            loadList(listCondition());
        }
        grid()->goToId(id);
        announce(QStringLiteral("bgry"));
        if (!assets.isEmpty())
            RegisterEvents::instance().notifyAssetsChanged(assets);
    });
    dialog.exec();
}

void Tfrmbmygzl::TBtnDeleteClick()
{
    RecordDeleteTexts texts;
    texts.labelField = QStringLiteral("ygbh");
    // The single-row question quotes that row's ygbh and ygxm.
    texts.confirmOne = [this](int row) {
        return QStringLiteral("确实要删除保管人员〖") + model()->text(row, model()->columnOf(QStringLiteral("ygbh"))) +
               QStringLiteral("〗，《") + model()->text(row, model()->columnOf(QStringLiteral("ygxm"))) +
               QStringLiteral("》吗？");
    };
    texts.confirmSeveral = QStringLiteral("确实要删除这些选择的保管人员记录吗？");
    texts.missingOne = [](const RecordToDelete &) { return Staff::missingOne(); };
    texts.missingOfSeveral = [](const RecordToDelete &row) { return Staff::missingOfSeveral(row); };
    texts.deletedOne = {QStringLiteral("提醒"), QStringLiteral("所选保管人员删除成功！")};
    texts.deletedSeveral = {QStringLiteral("提示"), QStringLiteral("所选保管人员记录批量删除成功！")};
    // Nothing is announced unless rows were actually deleted.
    if (deleteChosenRows(texts))
        announce(QStringLiteral("bgry"));
}

void Tfrmbmygzl::TBtnSearchClick()
{
    Tfrmbmygzl_search dialog(this);
    // The search condition replaces the current one; a cancelled search leaves the list as it is.
    if (dialog.exec() == QDialog::Accepted)
        loadList(dialog.condition());
}

void Tfrmbmygzl::announce(const QString &table)
{
    RegisterEvents::instance().notifyBaseDataChanged(table);
}

} // namespace lumora
