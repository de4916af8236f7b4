// Tables of the local scratch database (pick lists, baskets, stock-take working tables).
#pragma once

#include <QStringList>

namespace lumora {

// One "CREATE TABLE IF NOT EXISTS" statement per scratch table, in SQLite's dialect.
QStringList ScratchTableStatements();

} // namespace lumora
