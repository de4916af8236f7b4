// The captions operators know the fields by: the grid titles of `fieldshow`, the register's
// first, so the report designer lists "yz" as 原值.
#pragma once

#include "db.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace lumora {

// Field name → caption; a field in several grids takes the register's title, else the first
// row's. Throws DbError.
QHash<QString, QString> ReadReportFieldCaptions(const QSqlDatabase &db = Db::database());

} // namespace lumora
