// The one-column operator list shared by the rights window and the add and delete window.
#pragma once

#include "operatorrepository.h"

#include <QList>
#include <QString>

class QStandardItemModel;
class QTableView;

namespace lumora {

// Read-only, whole-row selection, one row at a time.
void ConfigureOperatorGrid(QTableView *grid);
void FillOperatorModel(QStandardItemModel *model, const QList<OperatorEntry> &operators);
void AppendOperator(QStandardItemModel *model, const OperatorEntry &entry);
int OperatorIdAt(const QStandardItemModel *model, int row);
QString OperatorNameAt(const QStandardItemModel *model, int row);

} // namespace lumora
