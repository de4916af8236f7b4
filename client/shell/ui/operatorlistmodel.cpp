/*
 * Fills and reads the one-column operator grid. Each row is one item that shows the operator's czy
 * text and keeps its id under a private role, so a row number gives back both the id and the name.
 * FillOperatorModel empties the model and refills it through AppendOperator.
 */
#include "operatorlistmodel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace lumora {

namespace {
constexpr int kIdRole = Qt::UserRole + 1;
}

void ConfigureOperatorGrid(QTableView *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
}

void FillOperatorModel(QStandardItemModel *model, const QList<OperatorEntry> &operators)
{
    // Every old row goes first, so an empty list leaves the grid empty.
    model->removeRows(0, model->rowCount());
    for (const OperatorEntry &entry : operators)
        AppendOperator(model, entry);
}

void AppendOperator(QStandardItemModel *model, const OperatorEntry &entry)
{
    auto *item = new QStandardItem(entry.czy);
    item->setData(entry.id, kIdRole);
    model->appendRow(item);
}

int OperatorIdAt(const QStandardItemModel *model, int row)
{
    // Only column 0 is read. A row outside the model gives an invalid index, whose data converts
    // to 0.
    return model->index(row, 0).data(kIdRole).toInt();
}

QString OperatorNameAt(const QStandardItemModel *model, int row)
{
    return model->index(row, 0).data().toString();
}

} // namespace lumora
