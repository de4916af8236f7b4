// The scratch baskets of the batch disposal, lend and transfer windows: the register writes the
// selected assets into them, the batch window works on what it finds there.
#pragma once

#include "registerview.h"
#include "scratchdb.h"
#include "assetrequests.h"

#include <QPair>
#include <QSqlDatabase>
#include <QStringList>

namespace lumora::BasketFill {

// tempzcql, tempzcjc or tempzcdb.
QString BasketTable(MovementKind kind);
// The basket's columns the register writes, each with the register field it takes.
QList<QPair<QString, QString>> BasketColumns(MovementKind kind);
// The register fields a basket row needs.
QStringList SourceFields(MovementKind kind);

// Empties the basket and writes one row per asset in the order given, as one transaction of
// the scratch database: a failure leaves the previous basket whole. Throws DbError.
void Fill(MovementKind kind, const QList<RegisterRow> &rows, const QSqlDatabase &scratch = TempDb());

} // namespace lumora::BasketFill
