/*
 * Builds the "共n条记录" footer text and keeps it under one column of a grid. A refresh closure finds
 * the column by field name, writes the row count centred into that footer cell and shows the
 * footer. The closure runs once at once and again on every model reset, row insert or removal,
 * data change and finished load.
 */
#include "recordcountfooter.h"

#include "datagrid.h"
#include "gridfooterrow.h"
#include "gridrowsmodel.h"

namespace lumora {

QString ListCountFooterText(int count)
{
    return QStringLiteral("共") + QString::number(count) + QStringLiteral("条记录");
}

void ShowRecordCountFooter(DataGrid *grid, const QString &field)
{
    GridRowsModel *model = grid->model();
    // The closure holds grid, model and field by value, and each connection uses grid as its
    // context, so the refresh stops when the grid is destroyed.
    const auto refresh = [grid, model, field] {
        // Connected after the grid's own footer refresh, so this text is the last word.
        const int column = model->columnOf(field);
        // A field the current layout does not show leaves the footer untouched instead of writing
        // into column -1.
        if (column < 0)
            return;
        grid->footer()->setCells({{column, ListCountFooterText(model->rowCount())}}, {{column, Qt::AlignCenter}});
        grid->footer()->show();
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, refresh);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, refresh);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, refresh);
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid, refresh);
    QObject::connect(model, &GridRowsModel::loadFinished, grid, refresh);
    // Runs once now so the footer is right before any of the signals above fires.
    refresh();
}

} // namespace lumora
