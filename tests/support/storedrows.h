// The rows of a table as short texts a test compares in one go: the chosen columns of each
// row joined by "/", in `id` order (the shared database or the scratch file).
#pragma once

#include "db.h"

#include <QSqlRecord>
#include <QStringList>

namespace lumora::test {

inline QStringList StoredRows(const QString &table, const QString &columns,
                              const QSqlDatabase &db = Db::database())
{
    SqlQuery rows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                      QStringLiteral(" ORDER BY id"),
                  db);
    rows.exec();
    const int count = rows.raw().record().count();
    QStringList list;
    while (rows.next()) {
        QStringList values;
        for (int column = 0; column < count; ++column)
            values << rows.text(column);
        list << values.join(u'/');
    }
    return list;
}

} // namespace lumora::test
