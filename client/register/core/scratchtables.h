// Tables of the local scratch database (pick lists, baskets, stock-take working tables).
#pragma once

#include <QStringList>

namespace lumora {

// One "CREATE TABLE IF NOT EXISTS" statement per scratch table, in SQLite's dialect, each
// followed by the "CREATE INDEX IF NOT EXISTS" statements of its indexes.
QStringList ScratchTableStatements();
// The statements of one table (a table dropped and made again with its present columns).
QStringList ScratchTableStatements(const QString &table);

} // namespace lumora
