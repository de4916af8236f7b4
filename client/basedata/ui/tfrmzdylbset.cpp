/*
 * Shows the custom lists in a tab widget, one tab per list. buildTab gives each tab a toolbar, a
 * QueryRowsModel and a DataGrid, kept in m_lists[n-1], and every command receives the list number
 * n. Lists are read lazily. The first showing runs FormShow, which loads list 1, and each later
 * change of tab reads that tab's list again. Add and modify open the entry dialog and, on its
 * saved signal, reload the list and move to the saved id. Delete asks first, removes the value and
 * reloads. Export hands the grid to ExportGridToExcel.
 */
#include "tfrmzdylbset.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "dictionarymembers.h"
#include "exportgridtoexcel.h"
#include "recordcountfooter.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "tfrmzdylb_add.h"
#include "toolbarmnemonics.h"
#include "waitcursor.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

namespace {

const SingleColumnList &ListOf(int n)
{
    // The four lists are built once, on the first call, and shared by every window. at() throws
    // std::out_of_range for an n outside the array.
    static const std::array<SingleColumnList, kCustomListCount> lists = {
        SingleColumnList(CustomListMember(1)), SingleColumnList(CustomListMember(2)),
        SingleColumnList(CustomListMember(3)), SingleColumnList(CustomListMember(4))};
    return lists.at(n - 1);
}

// For example, "TBtnAdd_" with 2 gives "TBtnAdd_2"; toolButton finds actions by this same naming.
QString ToolButtonName(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n);
}

} // namespace

Tfrmzdylbset::Tfrmzdylbset(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmzdylbset"));
    setWindowTitle(QStringLiteral("自定义列表设置"));
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tab index n-1 holds list n, and the currentChanged handler relies on this to turn an index
    // back into a list number.
    for (int n = 1; n <= kCustomListCount; ++n)
        PageControl1->addTab(buildTab(n), CustomListTextsOf(n).caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(420, 480);

    DialogKeys::install(this, {true, false});
    // A list is read again each time its tab is chosen.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Before the first showing no list is read; FormShow loads the first one itself.
        if (m_shown && index >= 0)
            loadList(index + 1);
    });
}

Tfrmzdylbset::~Tfrmzdylbset()
{
    // Each grid is detached from its model before the dialog's children are destroyed.
    for (const List &list : m_lists)
        list.grid->setModel(nullptr);
}

QWidget *Tfrmzdylbset::buildTab(int n)
{
    const CustomListTexts &texts = CustomListTextsOf(n);
    const SingleColumnListMember &member = ListOf(n).member();
    auto *page = new QWidget;
    auto *tools = new QToolBar(page);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AnswerToolBarMnemonics(tools);
    // Each tool is an action named by prefix and tab number, with the trimmed text as its tooltip.
    // When triggered, it calls the given member with this tab's n.
    const auto addTool = [&](const char *prefix, const QString &text, void (Tfrmzdylbset::*click)(int)) {
        QAction *action = tools->addAction(text);
        action->setObjectName(ToolButtonName(prefix, n));
        action->setToolTip(text.trimmed());
        connect(action, &QAction::triggered, this, [this, click, n] { (this->*click)(n); });
    };
    addTool("TBtnAdd_", QStringLiteral("  新增  "), &Tfrmzdylbset::TBtnAddClick);
    addTool("TBtnModify_", QStringLiteral("  修改  "), &Tfrmzdylbset::TBtnModifyClick);
    addTool("TBtnDelete_", QStringLiteral("  删除  "), &Tfrmzdylbset::TBtnDeleteClick);
    addTool("TBtnExport_", QStringLiteral("  导出  "), &Tfrmzdylbset::TBtnExportClick);
    QAction *close = tools->addAction(QStringLiteral("  关闭  "));
    close->setObjectName(ToolButtonName("TBtnClose_", n));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    // The slot for list n is filled here, so buildTab must run exactly once for each n before
    // grid() or model() is used.
    List &list = m_lists.at(n - 1);
    list.model = new QueryRowsModel(this);
    list.model->setObjectName(QStringLiteral("FQry_Zdy") + QString::number(n));
    list.grid = new DataGrid(page);
    list.grid->setObjectName(QStringLiteral("DBGridEh") + QString::number(n));
    list.grid->setModel(list.model);
    GridSettings settings;
    settings.freezable = false;
    // One column is shown, bound to the list's own column and 250 wide, with the list caption as
    // its title.
    list.grid->applyLayout(GridLayout(QString(), {{0, member.column, texts.caption, 250, true, 0}}), settings);
    list.grid->setToolTip(QStringLiteral("单击列表头进行排序！"));
    // Every command works on the current row alone.
    list.grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a data row: a double click on the title sorts.
    connect(list.grid, &DataGrid::rowDoubleClicked, this, [this, n] { TBtnModifyClick(n); });
    ShowRecordCountFooter(list.grid, member.column);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(tools);
    layout->addWidget(list.grid, 1);
    return page;
}

void Tfrmzdylbset::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first showing; later showings keep the current tab and rows.
    if (!m_shown)
        FormShow();
}

void Tfrmzdylbset::FormShow()
{
    m_shown = true;
    {
        // Blocking signals keeps this index change from firing the tab handler, so list 1 is read
        // once, by the call below, rather than twice.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    loadList(1);
}

bool Tfrmzdylbset::loadList(int n)
{
    const List &list = m_lists.at(n - 1);
    WaitCursor wait;
    try {
        list.model->setQuery(ListOf(n).listSelect() + QStringLiteral(" ORDER BY id"));
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    // The first row is selected only when the grid has no current row, so after a reload the
    // user's row is kept.
    if (list.model->rowCount() > 0 && list.grid->currentRow() < 0)
        list.grid->goToId(list.model->rowId(0));
    return true;
}

QAction *Tfrmzdylbset::toolButton(const QString &name, int n) const
{
    return findChild<QAction *>(name + QString::number(n));
}

QString Tfrmzdylbset::currentValue(int n) const
{
    const List &list = m_lists.at(n - 1);
    const int row = list.grid->currentRow();
    // The value column is found by name. A missing column or no current row gives an empty string.
    const int column = list.model->columnOf(ListOf(n).member().column);
    return row >= 0 && column >= 0 ? list.model->text(row, column) : QString();
}

void Tfrmzdylbset::savedRow(int n, qint64 id)
{
    // If the reload fails, the grid is not moved, because the saved id may not be in the model.
    if (loadList(n))
        grid(n)->goToId(id);
}

void Tfrmzdylbset::openEntryDialog(int n, CustomListEntryDialog::Mode mode, const CustomListRow &current)
{
    const auto dialog = CreateCustomListEntryDialog(n, mode, current, this);
    // Only the id is taken from saved; the renamed flag is not used here. The dialog lives until
    // exec returns and the function ends.
    connect(dialog.get(), &CustomListEntryDialog::saved, this, [this, n](qint64 id) { savedRow(n, id); });
    dialog->exec();
}

void Tfrmzdylbset::TBtnAddClick(int n)
{
    openEntryDialog(n, CustomListEntryDialog::Mode::Add, {});
}

void Tfrmzdylbset::TBtnModifyClick(int n)
{
    const qint64 id = grid(n)->currentId();
    // currentId is 0 when the grid has no current row, so a message is shown instead of opening
    // the dialog.
    if (id == 0) {
        Messages::info(QStringLiteral("提示"), CustomListTextsOf(n).nothingToModify, this);
        return;
    }
    openEntryDialog(n, CustomListEntryDialog::Mode::Edit, {id, currentValue(n)});
}

void Tfrmzdylbset::TBtnDeleteClick(int n)
{
    const qint64 id = grid(n)->currentId();
    if (id == 0) {
        Messages::info(QStringLiteral("提示"), CustomListTextsOf(n).nothingToDelete, this);
        return;
    }
    // The question ends with the current value followed by "〗吗？", and a negative answer ends the
    // command.
    if (!Messages::question(QStringLiteral("提示"),
                            CustomListTextsOf(n).deleteQuestion + currentValue(n) + QStringLiteral("〗吗？"), this))
        return;
    // One statement; the assets holding the value keep it.
    bool deleted = true;
    try {
        // Only DbError is caught here; on success, other windows get a base-data notification for
        // the list's table.
        ListOf(n).remove(id);
    } catch (const DbError &error) {
        deleted = false;
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    // The list is read again even after a failure, so the grid matches what the database now
    // holds.
    loadList(n);
    if (deleted)
        RegisterEvents::instance().notifyBaseDataChanged(ListOf(n).member().table);
}

void Tfrmzdylbset::TBtnExportClick(int n)
{
    const CustomListTexts &texts = CustomListTextsOf(n);
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::CustomList;
    options.widthAddend = 0;
    options.fileName = texts.caption;
    options.emptyMessage = texts.nothingToExport;
    // Export uses the custom-list header rule with no width added; the list caption is the file
    // name, and the list's own text serves when there is nothing to export.
    ExportGridToExcel(grid(n), options, this);
}

} // namespace lumora
