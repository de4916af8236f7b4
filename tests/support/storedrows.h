// The rows of a table as short texts a test compares in one go: the chosen columns of each
// row joined by "/", in `id` order.
#pragma once

#include "db.h"

#include <QStringList>

namespace lumora::test {

inline QStringList StoredRows(const QString &table, const QString &columns,
                              const QSqlDatabase &db = Db::database())
{
    SqlQuery rows(QStringLiteral("SELECT CONCAT_WS('/', ") + columns + QStringLiteral(") FROM ") + table +
                      QStringLiteral(" ORDER BY id"),
                  db);
    rows.exec();
    QStringList list;
    while (rows.next())
        list << rows.text(0);
    return list;
}

} // namespace lumora::test
