#include "importkeylookup.h"

#include "db.h"

#include <QRegularExpression>

namespace lumora {

namespace {

const QString kKeys = QStringLiteral("import_keys");
constexpr int kRowsPerInsert = 500;

QString Identifier(const QString &name)
{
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
    for (qsizetype first = 0; first < values.size(); first += kRowsPerInsert) {
        const qsizetype count = qMin<qsizetype>(kRowsPerInsert, values.size() - first);
        QString sql = QStringLiteral("INSERT INTO %1 (r, v) VALUES ").arg(kKeys);
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?)") : QStringLiteral(", (?, ?)");
        SqlQuery insert(sql);
        for (qsizetype i = first; i < first + count; ++i)
            insert.bind(values[i].first).bind(values[i].second);
        insert.exec();
    }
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
    SqlQuery query(QStringLiteral("SELECT r, first FROM (SELECT r, MIN(r) OVER (PARTITION BY v) AS first FROM %1) k "
                                  "WHERE r <> first").arg(kKeys));
    query.exec();
    while (query.next())
        rows.insert(query.integer(0), query.integer(1));
    return rows;
}

} // namespace lumora
