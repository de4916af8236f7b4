// The MariaDB client handle under a Qt connection, for the few places that use the client
// library directly (streamed reads, bulk inserts).
#pragma once

#include <QSqlDatabase>

typedef struct st_mysql MYSQL;

namespace lumora {

// nullptr when the connection is closed or not a MariaDB one.
MYSQL *MariaDbHandle(const QSqlDatabase &db);

} // namespace lumora
