/*
 * Exports a DataGrid's rows to an .xlsx file. It waits for the model to finish loading, refuses an
 * empty list and optionally asks a question first. It then builds the sheet columns from the
 * visible columns and header widths, asks for a path and computes the layout. GridSheetExport
 * writes the file either in one call or in chunked steps under a progress dialog. The wait cursor
 * is held while work runs and dropped before each message or dialog, and GridPositionGuard stops
 * painting during the write and restores the grid's position afterwards.
 */
#include "exportgridtoexcel.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogs.h"
#include "gridrowsmodel.h"
#include "gridsheetexport.h"
#include "gridtableview.h"
#include "longtask.h"
#include "longtaskdialog.h"
#include "messages.h"
#include "programfolder.h"
#include "waitcursor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QUrl>

#include <optional>

namespace lumora {

namespace {

// Exports of more cells than this show their progress in a window; smaller ones keep the hourglass.
constexpr qint64 kCellsWithProgress = 200000;
// Cells written per chunk in progress mode, divided by the column count to get rows per step: 40
// columns give 500 rows per step.
constexpr int kCellsPerStep = 20000;

// Keeps the grid still while its rows are written and puts its current row, scroll position and
// painting back however the export ends.
class GridPositionGuard {
public:
    // Remembers the current row by its model key rather than its number, so the destructor can
    // find it again through rowOfKey if rows moved; m_key stays -1 when there is no current index.
    explicit GridPositionGuard(DataGrid *grid)
        : m_view(grid->view()), m_model(grid->model()), m_updates(m_view->updatesEnabled())
    {
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid()) {
            m_key = m_model->rowKey(current.row());
            m_column = current.column();
        }
        m_horizontal = m_view->horizontalScrollBar()->value();
        m_vertical = m_view->verticalScrollBar()->value();
        m_view->setUpdatesEnabled(false);
    }
    ~GridPositionGuard()
    {
        // A key of -1, or one rowOfKey no longer finds, gives -1 and leaves the current index
        // alone.
        const int row = m_key >= 0 ? m_model->rowOfKey(m_key) : -1;
        if (row >= 0 && m_view->currentIndex().row() != row)
            m_view->selectionModel()->setCurrentIndex(m_model->index(row, m_column), QItemSelectionModel::NoUpdate);
        m_view->horizontalScrollBar()->setValue(m_horizontal);
        m_view->verticalScrollBar()->setValue(m_vertical);
        // Puts back the earlier updatesEnabled state rather than forcing true, so a grid that was
        // already frozen stays frozen.
        m_view->setUpdatesEnabled(m_updates);
    }
    GridPositionGuard(const GridPositionGuard &) = delete;
    GridPositionGuard &operator=(const GridPositionGuard &) = delete;

private:
    GridTableView *m_view;
    GridRowsModel *m_model;
    bool m_updates;
    int m_key = -1;
    int m_column = 0;
    int m_horizontal = 0;
    int m_vertical = 0;
};

// Returns true only when the write succeeded and, in progress mode, the sheet recorded no error.
bool WriteSheet(GridSheetExport &sheet, const QString &path, int columns, QWidget *parent)
{
    // Counts the title row plus the data rows, times the column count (at least 1), in qint64 so
    // large grids cannot overflow int. For example, 9999 rows by 20 columns is 200000 cells and is
    // still written in one call.
    const qint64 cells = qint64(sheet.rowCount() + 1) * qMax(1, columns);
    if (cells <= kCellsWithProgress)
        return sheet.write(path);
    if (!sheet.begin(path))
        return false;
    // 30 columns give 20000/30 = 666 rows per step; more than 20000 columns would give 0, which is
    // clamped to 1.
    const int rowsPerStep = qMax(1, kCellsPerStep / qMax(1, columns));
    // The lambda holds sheet by reference, so the task is deleted below while sheet is still
    // alive.
    LongTask *task = LongTask::chunked([&sheet, rowsPerStep] { return sheet.step(rowsPerStep); });
    LongTaskDialog dialog(task, QStringLiteral("导出Excel文件"), QStringLiteral("正在导出数据，请稍候……"), parent);
    const bool ok = dialog.run();
    delete task;
    // A step that recorded an error counts as a failure even when the dialog run reports success.
    return ok && sheet.error().isEmpty();
}

} // namespace

bool ExportGridToExcel(DataGrid *grid, const ExcelExportOptions &options, QWidget *parent)
{
    GridRowsModel *model = grid ? grid->model() : nullptr;
    // Waits for loading before the rows are counted and written.
    if (model)
        model->waitUntilLoaded();
    // A null grid, no model or zero rows shows options.emptyMessage and returns false.
    if (!model || model->rowCount() == 0) {
        Messages::info(QStringLiteral("提示"), options.emptyMessage, parent);
        return false;
    }
    // An empty question skips the prompt; answering no cancels the export.
    if (!options.question.isEmpty() && !Messages::question(QStringLiteral("提示"), options.question, parent))
        return false;

    // Held in an optional so the cursor can be dropped before each dialog and put back afterwards.
    std::optional<WaitCursor> cursor(std::in_place);
    const QHeaderView *sections = grid->view()->horizontalHeader();
    SheetGridView view{grid->visibleColumns(), {}, grid->settings(), grid->footerTotals()};
    // Widths are taken per model column, hidden ones included, so their index matches the model's
    // column.
    for (int column = 0; column < model->columnCount(); ++column)
        view.widths.append(sections->sectionSize(column));
    const SheetHeaderOptions header{options.rule, options.fieldShowKey, options.widthAddend,
                                    options.dictionaryField, options.groupingCaptions};
    const GridSheetColumns sheetColumns(*model, std::move(view), header);
    // With no column left to export, the cursor is dropped so the warning shows with the normal
    // pointer.
    if (sheetColumns.exported().isEmpty()) {
        cursor.reset();
        Messages::warning(QStringLiteral("提醒"), QStringLiteral("表格内没有要导出的字段！"), parent);
        return false;
    }

    // Under the Dictionary rule the proposed name is the first title, not options.fileName.
    const QString fileName =
        options.rule == ExcelHeaderRule::Dictionary ? sheetColumns.firstTitle() : options.fileName;
    cursor.reset(); // the operator picks the file with the normal cursor
    QString path = Dialogs::getSaveFileName(parent, QStringLiteral("导出Excel文件"),
                                            ProgramFolder() + QStringLiteral("Excel/") + fileName +
                                                QStringLiteral(".xlsx"),
                                            QStringLiteral("Excel文件 (*.xlsx)"));
    if (path.isEmpty())
        return false;
    // .xlsx is added only when the name has no suffix at all; a name typed as "list.txt" keeps its
    // own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    cursor.emplace();

    SheetLayout layout;
    try {
        // layout() may throw DbError, which shows the database read error and ends the export.
        layout = sheetColumns.layout();
    } catch (const DbError &error) {
        cursor.reset();
        ShowDatabaseError(error, DatabaseAction::Read, parent);
        return false;
    }

    bool written = false;
    QString failure;
    {
        // The inner block destroys the guard and sheet, restoring the grid and its painting,
        // before any result message appears.
        GridPositionGuard position(grid);
        GridSheetExport sheet(*model, layout.columns);
        // Totals go into the sheet only under the Statistics rule.
        if (options.rule == ExcelHeaderRule::Statistics)
            sheet.setTotals(layout.totals);
        written = WriteSheet(sheet, path, int(layout.columns.size()), parent);
        // The error text is read here because sheet is destroyed at the end of the block.
        failure = sheet.error();
    }
    cursor.reset();
    if (!written) {
        // When the sheet recorded no error text, a general failure message is shown.
        Messages::databaseError(failure.isEmpty() ? QStringLiteral("导出Excel文件失败。") : failure, parent);
        return false;
    }
    if (Messages::question(QStringLiteral("提示"), QStringLiteral("数据导出成功！现在要打开查看吗？"), parent))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

} // namespace lumora
