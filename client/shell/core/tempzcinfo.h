// The copy of the register rows a selected-rows print prints: the scratch table tempzcinfo.
#pragma once

#include "reportdata.h"

#include <QList>
#include <QString>

namespace lumora {

class GridRowsModel;

// The selected ids in the order the grid shows them, whatever order they were picked in.
QList<qint64> InGridOrder(const QList<qint64> &shownIds, const QList<qint64> &selectedIds);

// Empties tempzcinfo and copies the rows of selectedIds from the register's model into it, in
// the grid's order, in one scratch transaction; then reads them back ordered by id. The scratch
// database of scratchFolder (default: the program folder) is connected for this and
// disconnected again on every path, so the print works from the rows returned. Throws DbError:
// a failed copy leaves the table as it was.
ReportRows FillTempzcinfo(const GridRowsModel &model, const QList<qint64> &selectedIds,
                          const QString &scratchFolder = QString());

} // namespace lumora
