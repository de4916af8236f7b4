// What every session of the program sets once it is connected: by Db::open the first time and
// after every reconnect alike, so a session the server restarted under the program is the same as
// a new one.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace lumora::Db {

// utf8mb4 with the collation of the database's columns, so that a bound text and a column
// compare alike (a session left with another collation refuses such comparisons).
bool prepareSession(QSqlDatabase &db, QString *error = nullptr);

} // namespace lumora::Db
