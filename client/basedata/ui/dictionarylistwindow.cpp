/*
 * List window of one single-column dictionary. The constructor sets the statement, the one-column
 * grid and the tool bar commands, and the list is first loaded on the first show. Add and modify
 * open the entry dialog, whose saved signal reloads the list and moves to the saved row. Delete
 * removes the row from the database and then from the model. A picker member in Picker mode also
 * offers "选择".
 */
#include "dictionarylistwindow.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "dictionaryentrydialog.h"
#include "dictionaryimport.h"
#include "exportgridtoexcel.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "recordcountfooter.h"
#include "registerevents.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

DictionaryListWindow::DictionaryListWindow(const DictionaryMember &member, Mode mode, QWidget *parent)
    : RecordListWindow(member.list.table, QString(), parent), m_member(member), m_list(member.list)
{
    setObjectName(member.instance);
    setWindowTitle(member.windowCaption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(330, 460);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listPanel(), 1);

    const QString &column = member.list.column;
    // Rows come in id order, which is the order they were entered.
    setListStatement(m_list.listSelect(), QStringLiteral(" ORDER BY id"));
    GridSettings settings;
    settings.freezable = false;
    // A single column, the member's field, 250 wide, with freezing turned off.
    grid()->applyLayout(GridLayout(QString(), {{0, column, member.columnTitle, 250, true, 0}}), settings);
    ShowRecordCountFooter(grid(), column);

    addCommand({QStringLiteral("TBtnAdd"), QStringLiteral("新增(&N)"), {}, {}, {}, [this] { TBtnAddClick(); }});
    addCommand({QStringLiteral("TBtnModify"), QStringLiteral("修改(&M)"), {}, {},
                QStringLiteral("表格内没有要修改的数据！"), [this] { TBtnModifyClick(); }});
    addCommand({QStringLiteral("TBtnDelete"), QStringLiteral("删除(&D)"), {}, {},
                QStringLiteral("表格内没有要删除的数据！"), [this] { TBtnDeleteClick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnExport"), QStringLiteral("导出(&E)"), {}, {}, {}, [this] { TBtnExportClick(); }});
    if (member.importable)
        addCommand({QStringLiteral("TBtnFromExcel"), QStringLiteral("导入(&I)"), {}, {}, {},
                    [this] { TBtnFromExcelClick(); }});
    if (member.isPicker())
        addCommand({QStringLiteral("TBtnChoice"), QStringLiteral("选择(&C)"), {}, {}, {}, [this] { pick(); }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // Every command in sight: a picker's "选择" must never sit behind the tool bar's overflow.
    setMinimumWidth(toolBar()->sizeHint().width());

    // Picker mode takes effect only for a picker member; otherwise the window opens for
    // maintenance.
    if (mode == Mode::Picker && member.isPicker())
        setPicker(column, member.pickEmpty);
    // Outside picker mode a double-click edits the row.
    setDoubleClickCommand(QStringLiteral("TBtnModify"));
}

void DictionaryListWindow::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // showEvent runs on every show, so m_shown limits FormShow, and with it the first load, to the
    // first one.
    if (!m_shown)
        FormShow();
}

void DictionaryListWindow::FormShow()
{
    m_shown = true;
    loadList();
    // The "选择" command exists only for picker members; when it exists it is enabled only in picker
    // mode.
    if (QAction *choice = commandAction(QStringLiteral("TBtnChoice")))
        choice->setEnabled(isPicker());
    grid()->setToolTip(isPicker() ? QStringLiteral("单击列表头进行排序！双击选取。") : m_member.maintenanceHint);
}

void DictionaryListWindow::TBtnAddClick()
{
    DictionaryEntryDialog dialog(m_member, DictionaryEntryDialog::Mode::Add, 0, {}, this);
    connect(&dialog, &DictionaryEntryDialog::saved, this, &DictionaryListWindow::savedRow);
    dialog.exec();
}

void DictionaryListWindow::TBtnModifyClick()
{
    DictionaryEntryDialog dialog(m_member, DictionaryEntryDialog::Mode::Edit, grid()->currentId(),
                                 currentText(m_member.list.column), this);
    connect(&dialog, &DictionaryEntryDialog::saved, this, &DictionaryListWindow::savedRow);
    dialog.exec();
}

void DictionaryListWindow::TBtnDeleteClick()
{
    // Zero means there is no current row, so nothing is asked.
    const qint64 id = grid()->currentId();
    if (id == 0)
        return;
    // The question names the value, as deleteQuestion + value + "〗吗？".
    const QString question = m_member.deleteQuestion + currentText(m_member.list.column) + QStringLiteral("〗吗？");
    if (!Messages::question(QStringLiteral("提示"), question, this))
        return;
    try {
        m_list.remove(id);
    } catch (const DbError &error) {
        // After a failed delete the list reloads, so it shows what the database now holds.
        ShowDatabaseError(error, DatabaseAction::Save, this);
        reloadList();
        return;
    }
    // The model row is removed only after the delete succeeded, without a full reload.
    model()->removeRowById(id);
    RegisterEvents::instance().notifyBaseDataChanged(m_member.list.table);
}

void DictionaryListWindow::TBtnExportClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::Dictionary;
    options.dictionaryField = m_member.list.column;
    options.emptyMessage = QStringLiteral("表格内没有要导出的数据！");
    exportList(options);
}

void DictionaryListWindow::TBtnFromExcelClick()
{
    // The list reloads only when the import window reports imported rows.
    if (ImportDictionaryFromExcel(m_member.list.table, this))
        reloadList();
}

QStringList DictionaryListWindow::shownValues() const
{
    QStringList values;
    const int column = model()->columnOf(m_member.list.column);
    // A column that is not found (-1) gives an empty list.
    for (int row = 0; column >= 0 && row < model()->rowCount(); ++row)
        values << model()->text(row, column);
    return values;
}

// The list shows a saved row at once and makes it current.
void DictionaryListWindow::savedRow(qint64 id)
{
    // Reloading first puts a newly added row in the model before goToId looks for it.
    reloadList();
    grid()->goToId(id);
}

} // namespace lumora
