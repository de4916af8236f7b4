/*
 * Loads numbered key values into a temporary table for the session and answers two questions with
 * queries. The first is which rows' values already exist in the target column, and the second is
 * which rows repeat an earlier row's value. The table has one fixed name, so only one lookup per
 * connection can live at a time: a second lookup's constructor drops the first one's table.
 */
#include "importkeylookup.h"

#include "bulkinsert.h"
#include "db.h"

#include <QRegularExpression>

namespace lumora {

namespace {

const QString kKeys = QStringLiteral("import_keys");
// Rows per bulk execution: one round trip each, well under the server's packet limit.
constexpr int kRowsPerInsert = 5000;

QString Identifier(const QString &name)
{
    // Table and column names are spliced into the SQL, so only letters, digits and underscores
    // pass, and the name is then wrapped in backquotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("无效的名称：") + name);
    return u'`' + name + u'`';
}

} // namespace

ImportKeyLookup::ImportKeyLookup(const QString &table, const QString &column, const KeyedValues &values)
    : m_tableName(table), m_columnName(column), m_table(Identifier(table)), m_column(Identifier(column))
{
    Execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kKeys);
    // The value column copies the table's, so its collation decides what counts as equal.
    Execute(QStringLiteral("CREATE TEMPORARY TABLE %1 (KEY (v)) SELECT 0 AS r, %2 AS v FROM %3 LIMIT 0")
                .arg(kKeys, m_column, m_table));
    BulkInsert insert(kKeys, {QStringLiteral("r"), QStringLiteral("v")});
    for (const auto &[row, value] : values) {
        insert.addRow({QString::number(row), value});
        // Sends the buffer every 5,000 rows; the exec after the loop sends the remainder.
        if (insert.rowCount() == kRowsPerInsert)
            insert.exec();
    }
    insert.exec();
}

ImportKeyLookup::~ImportKeyLookup()
{
    try {
        Execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kKeys);
    } catch (const DbError &) {
        // The table goes with the connection anyway.
    }
}

QSet<int> ImportKeyLookup::inTable() const
{
    QSet<int> rows;
    SqlQuery query(QStringLiteral("SELECT DISTINCT k.r FROM %1 k JOIN %2 t ON t.%3 = k.v").arg(kKeys, m_table, m_column));
    query.exec();
    while (query.next())
        rows.insert(query.integer(0));
    return rows;
}

QHash<int, int> ImportKeyLookup::repeated() const
{
    QHash<int, int> rows;
    // Maps each row to the smallest row number that holds an equal value, leaving that first row
    // out. Example: rows 3, 7 and 9 sharing a value give 7→3 and 9→3.
    SqlQuery query(QStringLiteral("SELECT r, first FROM (SELECT r, MIN(r) OVER (PARTITION BY v) AS first FROM %1) k "
                                  "WHERE r <> first").arg(kKeys));
    query.exec();
    while (query.next())
        rows.insert(query.integer(0), query.integer(1));
    return rows;
}

} // namespace lumora
