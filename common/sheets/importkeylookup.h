// Tests many imported values against a table's column at once, compared as the database
// compares them (collation, letter case), through a temporary table on the connection.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace lumora {

// (row, value) pairs; empty values are left out by the caller.
using KeyedValues = QList<QPair<int, QString>>;

class ImportKeyLookup {
public:
    // table and column are the program's own names, never operator input. Throws DbError.
    ImportKeyLookup(const QString &table, const QString &column, const KeyedValues &values);
    ~ImportKeyLookup();
    ImportKeyLookup(const ImportKeyLookup &) = delete;
    ImportKeyLookup &operator=(const ImportKeyLookup &) = delete;

    QString table() const { return m_tableName; }
    QString column() const { return m_columnName; }

    // Rows whose value the table already holds.
    QSet<int> inTable() const;
    // Each row whose value an earlier row holds, with that earlier row.
    QHash<int, int> repeated() const;

private:
    QString m_tableName;
    QString m_columnName;
    QString m_table; // quoted
    QString m_column;
};

} // namespace lumora
