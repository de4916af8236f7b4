#include "mariadbhandle.h"

#include <QSqlDriver>
#include <QVariant>

#include <mysql.h>

namespace lumora {

MYSQL *MariaDbHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type after the struct or after its typedef, as its build chose.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

} // namespace lumora
