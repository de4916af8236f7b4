/*
 * Builds the attached-equipment page: a tool bar, two drop-down menus of label and report-design
 * commands, and a grid fed by a query model that is queried again with the asset's number each
 * time setCurrentAsset is called. m_open records whether that query succeeded for a real asset;
 * rowCount, currentRow and reload treat a closed list as empty. Add, copy-add and edit fill an
 * AccessoryEntryRequest and hand it to the command table, with a callback to step through this
 * list and one that reloads after each save. Print, label and design items only emit
 * commandRequested; delete works on the database and then drops the row from the model.
 */
#include "accessorypanel.h"

#include "checkpermission.h"
#include "commandtable.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "datetext.h"
#include "db.h"
#include "exportgridtoexcel.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "waitcursor.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <tuple>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Information box titled 提示, used for the guard messages when a command has nothing to work on.
void hint(const QString &text, QWidget *parent)
{
    Messages::info(QStringLiteral("提示"), text, parent);
}

} // namespace

AccessoryPanel::AccessoryPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar3 = new QToolBar(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_AddFszc = ToolBar3->addAction(QStringLiteral(" 新   增"));
    TBtn_Copy_AddFszc = ToolBar3->addAction(QStringLiteral("复制新增"));
    TBtn_EditFszc = ToolBar3->addAction(QStringLiteral(" 修   改  "));
    TBtn_DeleteFszc = ToolBar3->addAction(QStringLiteral(" 删   除  "));
    TBtn_ExportFszc = ToolBar3->addAction(QStringLiteral(" 导   出  "));
    TBtn_ExportFszc->setObjectName(QStringLiteral("TBtn_ExportFszc"));
    TBtn_PrintFszc = ToolBar3->addAction(QStringLiteral("打印列表  "));
    TBtn_PrintFszc->setObjectName(QStringLiteral("TBtn_PrintFszc"));
    // Collected with the label and design items so that commandActions() can hand them out; the
    // trigger only asks the main window to run the command "TBtn_PrintFszc".
    m_commandActions << TBtn_PrintFszc;
    connect(TBtn_PrintFszc, &QAction::triggered, this, [this] { emit commandRequested(QStringLiteral("TBtn_PrintFszc")); });

    // The label prints and their designs, each a command of that name; null: a separator.
    const struct {
        const char *name;
        const char *caption;
    } labels[] = {{"pop_fszc_bq_wtm", "标签卡(无条码)"},
                  {nullptr, nullptr},
                  {"pop_fszc_bq_1", "条码标签卡①"},
                  {"pop_fszc_bq_2", "条码标签卡②"},
                  {"pop_fszc_bq_3", "条码标签卡③"}},
      designs[] = {{"pop_designer_bqk_wtm", "设计标签卡报表(无条码)"},
                   {nullptr, nullptr},
                   {"pop_designer_bqk_1", "设计条码标签卡报表①"},
                   {"pop_designer_bqk_2", "设计条码标签卡报表②"},
                   {"pop_designer_bqk_3", "设计条码标签卡报表③"}};
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    // A generic lambda, so one loop walks both fixed arrays; each array has five entries, the
    // second of which is the null separator.
    auto fill = [this](QMenu *menu, const auto &items) {
        for (const auto &item : items) {
            if (item.name)
                addCommandAction(menu, item.name, item.caption);
            else
                menu->addSeparator();
        }
    };
    fill(PopupMenu4, labels);
    fill(PopupMenu5, designs);
    // The two buttons only drop their menus down.
    for (auto [button, caption, name, menu] :
         {std::tuple{&ToolButton2, "打印标签", "ToolButton2", PopupMenu4},
          std::tuple{&ToolButton4, "报表设计", "ToolButton4", PopupMenu5}}) {
        *button = ToolBar3->addAction(QString::fromUtf8(caption));
        (*button)->setObjectName(QString::fromUtf8(name));
        (*button)->setMenu(menu);
        // widgetForAction gives the tool button the tool bar made for the action; InstantPopup
        // opens the menu on any click of the button, not only on its arrow.
        if (auto *tool = qobject_cast<QToolButton *>(ToolBar3->widgetForAction(*button)))
            tool->setPopupMode(QToolButton::InstantPopup);
    }
    layout->addWidget(ToolBar3);

    FDQy_Fssb = new QueryRowsModel(this);
    DBGridEh_Fssb = new DataGrid(this);
    DBGridEh_Fssb->setObjectName(QStringLiteral("DBGridEh_Fssb"));
    // A read-only grid with single whole-row selection, so the current row names exactly one
    // record for edit, delete and copy-add.
    DBGridEh_Fssb->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh_Fssb->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh_Fssb->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh_Fssb->view()->setToolTip(QStringLiteral("双击修改附属资产设备，右键弹出高级菜单！"));
    layout->addWidget(DBGridEh_Fssb, 1);

    // The panel's items go into the grid's own pop-up menu; appendLayoutItems is called only after
    // all five are in place.
    QMenu *popup = DBGridEh_Fssb->popupMenu();
    pop_addfszc = popup->addAction(QStringLiteral("新增附属资产"));
    pop_editfszc = popup->addAction(QStringLiteral("修改附属资产"));
    pop_deletefszc = popup->addAction(QStringLiteral("删除附属资产"));
    pop_exportfszc = popup->addAction(QStringLiteral("导出附属资产"));
    pop_exportfszc->setObjectName(QStringLiteral("pop_exportfszc"));
    pop_printfszc = popup->addAction(QStringLiteral("打印附属资产列表"));
    pop_printfszc->setObjectName(QStringLiteral("pop_printfszc"));
    m_commandActions << pop_printfszc;
    // Emits the same command name as the tool-bar button, so both controls run one command.
    connect(pop_printfszc, &QAction::triggered, this, [this] { emit commandRequested(QStringLiteral("TBtn_PrintFszc")); });
    DBGridEh_Fssb->appendLayoutItems();

    connect(TBtn_AddFszc, &QAction::triggered, this, &AccessoryPanel::TBtn_AddFszcClick);
    connect(pop_addfszc, &QAction::triggered, this, &AccessoryPanel::TBtn_AddFszcClick);
    connect(TBtn_Copy_AddFszc, &QAction::triggered, this, &AccessoryPanel::TBtn_Copy_AddFszcClick);
    connect(TBtn_EditFszc, &QAction::triggered, this, &AccessoryPanel::TBtn_EditFszcClick);
    connect(pop_editfszc, &QAction::triggered, this, &AccessoryPanel::TBtn_EditFszcClick);
    connect(TBtn_DeleteFszc, &QAction::triggered, this, &AccessoryPanel::TBtn_DeleteFszcClick);
    connect(pop_deletefszc, &QAction::triggered, this, &AccessoryPanel::TBtn_DeleteFszcClick);
    // Both controls go through the command table with this panel as context, not straight to
    // TBtn_ExportFszcClick.
    for (QAction *exportAction : {TBtn_ExportFszc, pop_exportfszc})
        connect(exportAction, &QAction::triggered, this,
                [this] { CommandTable::instance().run(QStringLiteral("TBtn_ExportFszc"), {this, nullptr}); });
    // The grid reports double-clicks on data rows only, never on the title row.
    connect(DBGridEh_Fssb, &DataGrid::rowDoubleClicked, this, &AccessoryPanel::DBGridEh_FssbDblClick);

    try {
        // The query without rows gives the grid its columns before any asset is chosen.
        FDQy_Fssb->setQuery(AccessoryList::EmptySelectSql());
    } catch (const DbError &) {
        // no database yet: the list stays without columns until the first asset
    }
    // The model is attached only after its first query.
    DBGridEh_Fssb->setModel(FDQy_Fssb);
}

// The name is both the action's object name and the command emitted; it is captured by value so
// the lambda keeps its own copy.
QAction *AccessoryPanel::addCommandAction(QMenu *menu, const char *name, const char *caption)
{
    QAction *action = menu->addAction(QString::fromUtf8(caption));
    const QString command = QString::fromUtf8(name);
    action->setObjectName(command);
    connect(action, &QAction::triggered, this, [this, command] { emit commandRequested(command); });
    m_commandActions << action;
    return action;
}

bool AccessoryPanel::LoadFszc_GirdView()
{
    // The same layout key "fszc" is passed to the export.
    return DBGridEh_Fssb->LoadGirdView(QStringLiteral("fszc"));
}

void AccessoryPanel::setCurrentAsset(const std::optional<CurrentAsset> &asset)
{
    // The asset is stored before the query, so it stays set even when the query fails.
    m_asset = asset;
    WaitCursor wait;
    try {
        if (asset)
            FDQy_Fssb->setQuery(AccessoryList::SelectSql(), {asset->zcbh});
        else
            FDQy_Fssb->setQuery(AccessoryList::EmptySelectSql());
        // Only a successful query for a real asset opens the list; the empty query leaves it
        // closed.
        m_open = asset.has_value();
    } catch (const DbError &error) {
        m_open = false;
        // The wait cursor is taken back before the error box so the box is not shown under it.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // After a successful load the first row, if any, becomes current.
    if (rowCount() > 0)
        setCurrentRow(0);
}

void AccessoryPanel::reload()
{
    // A closed list is not reloaded: it has no asset to query.
    if (m_open)
        DBGridEh_Fssb->reloadKeepingPosition();
}

int AccessoryPanel::rowCount() const
{
    // A closed list counts 0 rows even though the model may still hold rows from an earlier query.
    return m_open ? FDQy_Fssb->rowCount() : 0;
}

// Reads each field by name through columnOf, so the grid's column order does not matter. The row
// must lie within 0 to rowCount()-1; currentRow and rows check this before calling.
AccessoryRow AccessoryPanel::rowAt(int row) const
{
    const QueryRowsModel &model = *FDQy_Fssb;
    auto text = [&](const char *field) { return model.value(row, model.columnOf(field)).toString(); };
    auto money = [&](const char *field) { return model.money(row, model.columnOf(field)); };
    AccessoryRow result;
    result.id = int(model.rowId(row));
    // The asset number comes from the current asset, not from the row.
    result.fzcbh = m_asset ? m_asset->zcbh : QString();
    result.szcbh = text("szcbh");
    result.szcmc = text("szcmc");
    result.sggxh = text("sggxh");
    result.sjldw = text("sjldw");
    result.sdj = money("sdj");
    // The quantity is read as a 64-bit number and narrowed to int.
    result.ssl = int(model.value(row, model.columnOf("ssl")).toLongLong());
    result.szje = money("szje");
    result.sdjrq = text("sdjrq");
    result.sbz = text("sbz");
    return result;
}

QList<AccessoryRow> AccessoryPanel::rows() const
{
    QList<AccessoryRow> result;
    for (int row = 0; row < rowCount(); ++row)
        result.append(rowAt(row));
    return result;
}

std::optional<AccessoryRow> AccessoryPanel::currentRow() const
{
    const int row = DBGridEh_Fssb->currentRow();
    // nullopt when the list is closed, nothing is selected (-1), or the index is past the end.
    if (!m_open || row < 0 || row >= rowCount())
        return std::nullopt;
    return rowAt(row);
}

void AccessoryPanel::setCurrentRow(int row)
{
    // Moves by the row's id, not its index; an index out of range is ignored.
    if (row >= 0 && row < rowCount())
        DBGridEh_Fssb->goToId(FDQy_Fssb->rowId(row));
}

const FooterTotals &AccessoryPanel::totals() const
{
    return DBGridEh_Fssb->footerTotals();
}

// Gives the entry dialog its record navigation. With 5 rows and row 4 current, Next gives target
// 5, so nothing moves and nullopt is returned. With no current row (-1), Next gives 0, the first
// row. On an empty list even First gives nullopt.
std::optional<AccessoryRow> AccessoryPanel::step(RecordStep to)
{
    const int count = rowCount();
    const int at = DBGridEh_Fssb->currentRow();
    int target = -1;
    switch (to) {
    case RecordStep::First:
        target = 0;
        break;
    case RecordStep::Prior:
        target = at - 1;
        break;
    case RecordStep::Next:
        target = at + 1;
        break;
    case RecordStep::Last:
        target = count - 1;
        break;
    }
    if (target < 0 || target >= count)
        return std::nullopt;
    setCurrentRow(target);
    return currentRow();
}

void AccessoryPanel::openEntryDialog(AccessoryEntryRequest request)
{
    // The dialog pages through this list with step, so each move changes the grid's current row
    // too.
    request.move = [this](RecordStep to) { return step(to); };
    // Each save inside the dialog reloads at once and goes to the saved id, so the grid shows the
    // saved row.
    request.saved = [this](qint64 id) {
        reload();
        DBGridEh_Fssb->goToId(id);
    };
    // A nullopt result is answered with CommandTable::NotProvided and nothing else changes.
    const std::optional<qint64> opened = CommandTable::instance().open(request, {this, nullptr});
    if (!opened) {
        CommandTable::NotProvided(this);
        return;
    }
    const qint64 saved = *opened;
    reload();
    // An id of 0 or an id no longer in the list falls through; the first row is then chosen only
    // if no row is current.
    if (saved != 0 && DBGridEh_Fssb->goToId(saved))
        return;
    if (!currentRow())
        setCurrentRow(0);
}

void AccessoryPanel::TBtn_AddFszcClick()
{
    // The asset is checked before the permission, so no permission check runs when there is
    // nothing to add to.
    if (!m_asset) {
        hint(QStringLiteral("表格内没有主资产数据，无法再添加附属设备！"), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_fssb_add"), this))
        return;
    AccessoryEntryRequest request;
    request.asset = *m_asset;
    openEntryDialog(request);
}

void AccessoryPanel::TBtn_Copy_AddFszcClick()
{
    if (!m_asset) {
        hint(QStringLiteral("表格内没有主资产数据，无法再添加附属设备！"), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_fssb_copyadd"), this))
        return;
    AccessoryEntryRequest request;
    // With a current row its fields and date are copied. Without one the request goes out in copy
    // mode with no row.
    request.AccessoryCopyMode = 1;
    request.asset = *m_asset;
    if (const std::optional<AccessoryRow> row = currentRow()) {
        request.row = row;
        request.copiedDate = ParseDateText(row->sdjrq);
        // A date text that does not parse stops the copy with an error box before any dialog
        // opens.
        if (!request.copiedDate.isValid()) {
            Messages::databaseError(QStringLiteral("“%1”不是有效的日期。").arg(row->sdjrq), this);
            return;
        }
    }
    openEntryDialog(request);
}

void AccessoryPanel::TBtn_EditFszcClick()
{
    const std::optional<AccessoryRow> row = currentRow();
    if (!row) {
        hint(QStringLiteral("表格内没有要修改的附属资产设备！"), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_fssb_edit"), this))
        return;
    AccessoryEntryRequest request;
    // The current row is passed so the dialog opens on that record.
    request.AccessoryAddMode = 0;
    request.asset = m_asset.value_or(CurrentAsset{});
    request.row = row;
    openEntryDialog(request);
}

void AccessoryPanel::TBtn_ExportFszcClick()
{
    // Reached through the command table command "TBtn_ExportFszc"; the texts give the confirmation
    // question and the message for an empty list.
    ExportGridToExcel(DBGridEh_Fssb,
                      {ExcelHeaderRule::FieldShow, QStringLiteral("fszc"), 20, QStringLiteral("附属资产设备资料"),
                       QStringLiteral("确实要导出附属资产设备资料到EXCEL文件吗？"),
                       QStringLiteral("表格内没有要导出的附属资产设备资料！"), {}, {}},
                      this);
}

void AccessoryPanel::TBtn_DeleteFszcClick()
{
    const std::optional<AccessoryRow> row = currentRow();
    if (!row) {
        hint(QStringLiteral("表格内没有要删除的附属资产设备！"), this);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_fssb_delete"), this))
        return;
    // The question names the row's szcmc so the user sees which item goes.
    if (!Messages::question(QStringLiteral("提示"),
                            QStringLiteral("确实要删除该附属资产设备(附属资产名称：") + row->szcmc +
                                QStringLiteral(")吗？"),
                            this))
        return;
    // The index is taken before the delete; the grid is untouched if the delete throws.
    const int position = DBGridEh_Fssb->currentRow();
    try {
        AccessoryList::Delete(row->id);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    // The row leaves the list as it left the table; the one after it becomes current.
    FDQy_Fssb->removeRowById(row->id);
    // With 3 rows, deleting index 0 selects index 0, the former second row; deleting index 2 gives
    // min(2, 1) = 1, the new last row. Deleting the only row gives -1, which setCurrentRow
    // ignores.
    setCurrentRow(qMin(position, rowCount() - 1));
}

void AccessoryPanel::DBGridEh_FssbDblClick(int row)
{
    // Edit reads the grid's current row, not this argument; the argument only guards against a
    // negative index.
    if (row >= 0)
        TBtn_EditFszcClick();
}

} // namespace lumora
