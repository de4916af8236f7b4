/*
 * Builds a list dialog from a tool bar and a DataGrid over a QueryRowsModel, all set up in the
 * constructor. The owner then supplies the statement with setListStatement, calls loadList, and
 * registers commands whose buttons all funnel into runCommand. Command empty tests, printing and
 * exporting use the shown grid, while currentText, the picked values and deleting read the main
 * grid's current row and model. Extra grids from addGrid get their own model and RowPainter, kept
 * in hashes keyed by grid so modelOf, setRowColour and the destructor can reach them. The window
 * enlarges itself once, on its first show.
 */
#include "recordlistwindow.h"

#include "designreporttemplate.h"

#include "checkpermission.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "exportgridtoexcel.h"
#include "gridfooterrow.h"
#include "gridtableview.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "toolbarmnemonics.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lumora {

// Paints the rows a window marks in their colour and its flag fields as check boxes.
class RowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Called with the view row; nullopt leaves the palette's colours, so only the rows it marks
    // change.
    std::function<std::optional<QColor>(int row)> colour;
    // Field names matched case-insensitively against the model's field of each column.
    QStringList checkFields;
    // Without a model no column is ever drawn as a check box.
    GridRowsModel *model = nullptr;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (colour) {
            if (const std::optional<QColor> c = colour(index.row())) {
                // Setting HighlightedText too keeps a marked row in its colour while it is
                // selected.
                option->palette.setColor(QPalette::Text, *c);
                option->palette.setColor(QPalette::HighlightedText, *c);
            }
        }
        if (model && checkFields.contains(model->fieldName(index.column()), Qt::CaseInsensitive)) {
            const QString value = index.data(Qt::DisplayRole).toString();
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            // Only the exact text "1" is checked; any other value, empty included, draws
            // unchecked, and the text itself is cleared so only the box shows.
            option->checkState = value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
            option->text.clear();
            option->displayAlignment = Qt::AlignCenter;
        }
    }
};

RecordListWindow::RecordListWindow(const QString &table, const QString &gridKey, QWidget *parent)
    : QDialog(parent), m_table(table), m_grid(new DataGrid), m_model(new QueryRowsModel(this)),
      m_toolBar(new QToolBar), m_listPanel(new QWidget(this))
{
    auto *layout = new QVBoxLayout(m_listPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AnswerToolBarMnemonics(m_toolBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);

    // The main grid is the shown grid until setShownGrid picks another.
    m_shownGrid = m_grid;
    m_grid->setModel(m_model);
    m_grid->LoadGirdView(gridKey);
    m_grid->appendLayoutItems();
    m_painter = new RowPainter(this);
    m_painter->model = m_model;
    m_grid->view()->setItemDelegate(m_painter);
    // The frozen columns get the same painter, so colours and check boxes also show there.
    m_grid->view()->frozenView()->setItemDelegate(m_painter);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &RecordListWindow::doubleClicked);
}

RecordListWindow::~RecordListWindow()
{
    // Detaches the main grid and each added grid from its model first, so no grid is left holding
    // a model while the window's children, the models among them, are deleted.
    m_grid->setModel(nullptr);
    for (auto it = m_extraModels.cbegin(); it != m_extraModels.cend(); ++it)
        const_cast<DataGrid *>(it.key())->setModel(nullptr);
}

DataGrid *RecordListWindow::addGrid(const QString &objectName)
{
    // The grid is parented to the window but placed in no layout; the owner puts it where its mode
    // shows it.
    auto *grid = new DataGrid(this);
    grid->setObjectName(objectName);
    auto *model = new QueryRowsModel(this);
    grid->setModel(model);
    auto *painter = new RowPainter(this);
    painter->model = model;
    grid->view()->setItemDelegate(painter);
    grid->view()->frozenView()->setItemDelegate(painter);
    // Registering the grid in both hashes is what lets modelOf, setRowColour and the destructor
    // find it.
    m_extraModels.insert(grid, model);
    m_extraPainters.insert(grid, painter);
    return grid;
}

QueryRowsModel *RecordListWindow::modelOf(const DataGrid *grid) const
{
    // A grid the window did not make, or nullptr, gives nullptr from the hash.
    return grid == m_grid ? m_model : m_extraModels.value(grid);
}

void RecordListWindow::setShownGrid(DataGrid *grid)
{
    // Any grid without a model here falls back to the main grid, so hasRows and printList always
    // have a model to read.
    m_shownGrid = modelOf(grid) ? grid : m_grid;
}

void RecordListWindow::showEvent(QShowEvent *event)
{
    // Fitted only on the first show; later shows keep whatever size the operator left.
    if (!m_fitted) {
        m_fitted = true;
        growToFitList();
    }
    QDialog::showEvent(event);
}

void RecordListWindow::growToFitList()
{
    // The owner puts listPanel into a layout of the window; without one there is nothing to
    // measure yet.
    QLayout *own = layout();
    if (!own)
        return;
    // From size hints: before the first show the children have no real geometry yet.
    GridTableView *view = m_grid->view();
    // With, say, a 24 px header, 20 px rows, a 22 px footer, a 16 px scroll bar and a 1 px frame:
    // 24 + 21 × 20 + 22 + 16 + 2 = 484 px.
    const int rowsHeight = view->horizontalHeader()->sizeHint().height()
                           + (kRowsShownAtOpen + 1) * view->verticalHeader()->defaultSectionSize() // a row to spare
                           + m_grid->footer()->sizeHint().height() + view->horizontalScrollBar()->sizeHint().height()
                           + 2 * view->frameWidth();
    const QSize hint = own->sizeHint();
    const QMargins margins = own->contentsMargins();
    // Width takes the tool bar's full hint plus margins so every button fits; height swaps the
    // grid's own hint for the computed rows height.
    const QSize wanted(std::max(hint.width(), m_toolBar->sizeHint().width() + margins.left() + margins.right()),
                       hint.height() - m_grid->sizeHint().height() + rowsHeight);
    // expandedTo never shrinks the size given by the owner, and the screen's available size then
    // caps it.
    QSize size = this->size().expandedTo(wanted);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

void RecordListWindow::setListStatement(const QString &select, const QString &order, const QString &idColumn)
{
    m_select = select;
    m_order = order;
    m_idColumn = idColumn;
}

bool RecordListWindow::loadList(const SqlCondition &condition)
{
    WaitCursor wait;
    try {
        // The WHERE clause appears only for a non-empty condition, placed before the order, and
        // the condition's values are bound to it.
        m_model->setQuery(m_select + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                              m_order,
                          condition.values);
        // The single-row statement selects by idColumn, so a joined select keys it by the
        // qualified id column.
        m_model->setRowQuery(m_select + QStringLiteral(" WHERE ") + m_idColumn + QStringLiteral(" = ?"));
        // Stored only after both statements succeed, so reloadList repeats the last condition that
        // worked.
        m_condition = condition;
        // Moves to the first row only when the grid has no current row yet, leaving an existing
        // position alone.
        if (m_model->rowCount() > 0 && m_grid->currentRow() < 0)
            m_grid->goToId(m_model->rowId(0));
        return true;
    } catch (const DbError &error) {
        // Restores the cursor before the error dialog so the operator does not see a busy cursor
        // over it.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
}

bool RecordListWindow::hasRows() const
{
    return modelOf(m_shownGrid)->rowCount() > 0;
}

QString RecordListWindow::currentText(const QString &field) const
{
    // Reads the main grid and model, whichever grid is shown; a missing row or an unknown field
    // gives an empty string.
    const int row = m_grid->currentRow();
    const int column = m_model->columnOf(field);
    return row >= 0 && column >= 0 ? m_model->text(row, column) : QString();
}

QAction *RecordListWindow::addCommand(const RecordListCommand &command)
{
    QAction *action = m_toolBar->addAction(command.text);
    action->setObjectName(command.name);
    // Without a hint the tool tip is the text with its mnemonic ampersand removed: "新增(&N)"
    // becomes "新增(N)".
    action->setToolTip(command.hint.isEmpty() ? QString(command.text).remove(u'&') : command.hint);
    // A second command under the same name replaces the first in both hashes; the earlier button
    // stays on the tool bar and runs the later command.
    m_actions.insert(command.name, action);
    m_commands.insert(command.name, command);
    // The lambda captures the name rather than the command, so a triggered button goes through
    // runCommand and all its tests.
    connect(action, &QAction::triggered, this, [this, name = command.name] { runCommand(name); });
    return action;
}

void RecordListWindow::addSeparator()
{
    m_toolBar->addSeparator();
}

bool RecordListWindow::runCommand(const QString &name)
{
    const auto found = m_commands.constFind(name);
    // A disabled button's command is refused here too, so calls by name, double-click included,
    // respect the enabled state.
    if (found == m_commands.cend() || !m_actions.value(name)->isEnabled())
        return false;
    // Order is fixed: precheck, then the empty-list test on the shown grid, then the permission,
    // then the action.
    if (found->precheck) {
        if (const std::optional<MessageText> refusal = found->precheck()) {
            Messages::show(*refusal, this);
            return false;
        }
    }
    if (!found->emptyMessage.isEmpty() && !hasRows()) {
        Messages::info(QStringLiteral("提示"), found->emptyMessage, this);
        return false;
    }
    if (!found->permission.isEmpty() && !CheckPermission(found->permission, this))
        return false;
    if (found->action)
        found->action();
    // True means the tests passed and the action, if any, ran; it says nothing of what the action
    // achieved.
    return true;
}

void RecordListWindow::setPicker(const QString &field, const QString &emptyMessage)
{
    setPicker(QStringList{field}, emptyMessage);
}

void RecordListWindow::setPicker(const QStringList &fields, const QString &emptyMessage)
{
    // An empty field list turns picker mode off, since isPicker tests for a non-empty list.
    m_pickFields = fields;
    m_pickEmptyMessage = emptyMessage;
}

void RecordListWindow::pick()
{
    // The row test uses the shown grid, but the current row and the values come from the main
    // grid.
    if (!hasRows() || m_grid->currentRow() < 0) {
        Messages::info(QStringLiteral("提示"), m_pickEmptyMessage, this);
        return;
    }
    QStringList values;
    for (const QString &field : std::as_const(m_pickFields))
        values << currentText(field);
    m_picked = values;
    // The dialog closes as accepted; pickedValue then reads the stored list.
    accept();
}

void RecordListWindow::doubleClicked(int)
{
    // Picker mode wins over any double-click command; the row argument is not used, the current
    // row is.
    if (isPicker())
        pick();
    else if (!m_doubleClickCommand.isEmpty())
        runCommand(m_doubleClickCommand);
}

void RecordListWindow::setRowColour(std::function<std::optional<QColor>(int row)> colour)
{
    m_painter->colour = std::move(colour);
}

void RecordListWindow::setRowColour(DataGrid *grid, std::function<std::optional<QColor>(int row)> colour)
{
    // A grid the window did not add is ignored.
    if (grid == m_grid)
        m_painter->colour = std::move(colour);
    else if (RowPainter *painter = m_extraPainters.value(grid))
        painter->colour = std::move(colour);
}

void RecordListWindow::setCheckBoxFields(const QStringList &fields)
{
    // Applies to the main grid's painter only; added grids get no check-box fields.
    m_painter->checkFields = fields;
}

void RecordListWindow::printList(ReportPrint print)
{
    // A bindData the caller supplies is kept as given.
    if (!print.bindData) {
        // The rows as the list shows them: filtered, sorted.
        print.bindData = [model = modelOf(m_shownGrid)](ReportData &data) {
            // Rows go to the report under the data set name "RMDBDataSet1".
            data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*model));
        };
    }
    PrintReportTemplate(print, this);
}

void RecordListWindow::designReport(const QString &templateFile, const QString &permission)
{
    DesignReportTemplate(templateFile, permission, this);
}

void RecordListWindow::exportList(const ExcelExportOptions &options)
{
    ExportGridToExcel(m_shownGrid, options, this);
}

bool RecordListWindow::deleteChosenRows(const RecordDeleteTexts &texts)
{
    // Selection and current row are the main grid's, whichever grid is shown.
    QList<int> rows = m_grid->selectedRows();
    const bool several = rows.size() > 1;
    // One selected row counts as none: the current row is deleted instead, so with one row
    // selected the question is about the current row.
    if (!several)
        rows = {m_grid->currentRow()};
    // No current row gives -1 here, and the method returns false before asking anything.
    if (rows.isEmpty() || rows.first() < 0)
        return false;
    // confirmCount, when set, wins; otherwise three selected rows give confirmSeveral followed by
    // the count line ending in "3 条".
    const QString question =
        texts.confirmCount ? texts.confirmCount(int(rows.size()))
        : several ? texts.confirmSeveral + QStringLiteral("\r\r共选择记录数：") + QString::number(rows.size()) +
                      QStringLiteral(" 条")
                : texts.confirmOne(rows.first());
    if (!Messages::question(QStringLiteral("提示"), question, this))
        return false;

    QList<RecordToDelete> chosen;
    // A labelField missing from the model leaves every label empty.
    const int labelColumn = m_model->columnOf(texts.labelField);
    for (int row : rows)
        chosen.append({m_model->rowId(row), labelColumn >= 0 ? m_model->text(row, labelColumn).trimmed() : QString()});
    const auto missing = several ? texts.missingOfSeveral : texts.missingOne;
    // The lambda captures by reference, so chosen and missing must live until RunInTransaction
    // returns, which they do here.
    const auto work = [&] { DeleteRecordsById(m_table, chosen, missing, Db::database(), texts.beforeDelete); };
    const MessageText &done = several ? texts.deletedSeveral : texts.deletedOne;
    // An empty done text picks the overload without a closing message.
    const bool deleted = done.text.isEmpty() ? RunInTransaction(this, work) : RunInTransaction(this, work, done);
    if (!deleted)
        return false;
    // Rows leave the model by id rather than by reloading, so the list keeps its position and
    // order.
    for (const RecordToDelete &row : chosen)
        m_model->removeRowById(row.id);
    m_grid->view()->clearSelection();
    return true;
}

// The load's result is dropped; a failure has already shown its error dialog.
void RecordListWindow::reloadList() { loadList(m_condition); }

} // namespace lumora
