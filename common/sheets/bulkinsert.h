// Many rows into one table through a single-row prepared statement executed once with arrays
// of values (MariaDB's bulk execution): every value bound, one round trip for all the rows.
#pragma once

#include "db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace lumora {

class BulkInsert {
public:
    // table and columns are the program's own names, never operator input.
    BulkInsert(const QString &table, const QStringList &columns, const QSqlDatabase &db = Db::database());

    // One row: a text per column, in the columns' order; the server converts it to the
    // column's type as it does a bound text.
    void addRow(const QStringList &values);
    int rowCount() const { return m_rows; }
    // Writes the rows added so far and empties the batch; throws DbError.
    void exec();

private:
    QString m_sql;
    int m_columns = 0;
    int m_rows = 0;
    // Every value's UTF-8 one after the other, row by row, and where each starts: one buffer
    // rather than an allocation per value.
    QByteArray m_bytes;
    std::vector<qsizetype> m_starts;
    QSqlDatabase m_db;
};

} // namespace lumora
