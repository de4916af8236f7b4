/*
 * Runs the shared statements on zcinfo or its archive qlzcinfo. Columns are always named in
 * AssetRecord::Columns() order, and each value is converted by bindable. select backs both read
 * and readForUpdate, appending FOR UPDATE to lock the row. insert keeps one prepared statement per
 * table in m_insert and reuses it across calls. renumber walks RenumberedTables in its order. No
 * method begins or ends a transaction; each runs inside the caller's.
 */
#include "assetrepository.h"

#include <QSqlError>

namespace lumora {

namespace {

// The same order as the placeholders bound in insert and update, which lets both bind by position.
QString columnList()
{
    return AssetRecord::Columns().join(QStringLiteral(", "));
}

// Turns a record field into the value bound for its column. Money becomes its SQL text, a null
// text becomes "", and an integer passes through unchanged.
QVariant bindable(const AssetRecord &record, const QString &column)
{
    const QVariant value = record.value(column);
    // The kind is looked up by name a second time; like value above, it throws for an unknown
    // column.
    switch (AssetRecord::Kind(column)) {
    case AssetColumnKind::Money:
        // DECIMAL takes the exact text, never a double.
        return value.value<Money>().toSqlText();
    case AssetColumnKind::Text:
    case AssetColumnKind::DateText:
        // A null QString would bind as NULL; an empty field is the empty string.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case AssetColumnKind::Integer:
        break;
    }
    return value;
}

} // namespace

AssetRepository::AssetRepository(QSqlDatabase db) : m_db(std::move(db)) {}

const NumberSeries &AssetRepository::AssetNumbers()
{
    // The table and column given here are where the numbers are stored, and both NumberSeriesGuard
    // and IsNumberStored search there.
    static const NumberSeries series{QStringLiteral("zcinfo.zcbh"), QStringLiteral("zcinfo"),
                                             QStringLiteral("zcbh")};
    return series;
}

const QList<std::pair<QString, QString>> &AssetRepository::RenumberedTables()
{
    static const QList<std::pair<QString, QString>> tables = {
        {QStringLiteral("zc_fssb"), QStringLiteral("fzcbh")}, {QStringLiteral("zctp"), QStringLiteral("zcbh")},
        {QStringLiteral("zc_pd_info"), QStringLiteral("zcbh")}, {QStringLiteral("zc_wx"), QStringLiteral("zcbh")},
        {QStringLiteral("zc_jc"), QStringLiteral("zcbh")},      {QStringLiteral("zc_gh"), QStringLiteral("zcbh")},
        {QStringLiteral("zc_db"), QStringLiteral("zcbh")},      {QStringLiteral("zc_ql"), QStringLiteral("zcbh")},
        {QStringLiteral("qlzcinfo"), QStringLiteral("zcbh")},
    };
    return tables;
}

QString AssetRepository::TableName(AssetTable table)
{
    return table == AssetTable::Archive ? QStringLiteral("qlzcinfo") : QStringLiteral("zcinfo");
}

std::optional<AssetRecord> AssetRepository::select(qint64 id, AssetTable table, bool forUpdate) const
{
    // Table and column names come from fixed lists and are placed in the text; only the id is
    // bound.
    SqlQuery query(QStringLiteral("SELECT id, %1 FROM %2 WHERE id = ?").arg(columnList(), TableName(table)) +
                       (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()),
                   m_db);
    query.bind(QVariant(id)).exec();
    // No row means the id does not exist in that table; the caller gets nullopt rather than an
    // exception.
    if (!query.next())
        return std::nullopt;
    return AssetRecord::FromQuery(query.raw());
}

std::optional<AssetRecord> AssetRepository::read(qint64 id, AssetTable table) const
{
    return select(id, table, false);
}

std::optional<AssetRecord> AssetRepository::readForUpdate(qint64 id, AssetTable table) const
{
    return select(id, table, true);
}

std::optional<qint64> AssetRepository::idOf(const QString &number, bool forUpdate) const
{
    SqlQuery query(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?") +
                       (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()),
                   m_db);
    query.bind(number).exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

qint64 AssetRepository::insert(const AssetRecord &record, AssetTable table)
{
    const QStringList &columns = AssetRecord::Columns();
    // Prepared once per table and reused; through SqlQuery, so that a failure is the transaction's
    // (a deadlock or a cluster conflict makes the save start again, nothing of it runs after).
    std::optional<SqlQuery> &insert = m_insert[table == AssetTable::Archive ? 1 : 0];
    if (!insert) {
        // One "?" per column; 41 columns give 41 comma-separated marks.
        QStringList marks(columns.size(), QStringLiteral("?"));
        insert.emplace(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(TableName(table), columnList(), marks.join(u',')),
                       m_db);
    }
    // Binds by position, which lines up with the column list because both follow Columns().
    for (int i = 0; i < columns.size(); ++i)
        insert->raw().bindValue(i, bindable(record, columns[i]));
    insert->exec();
    // The id the database assigned to the row just inserted.
    return insert->lastInsertId().toLongLong();
}

void AssetRepository::update(const AssetRecord &record, AssetTable table) const
{
    QStringList assignments;
    for (const QString &column : AssetRecord::Columns())
        assignments << column + QStringLiteral(" = ?");
    SqlQuery query(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                       .arg(TableName(table), assignments.join(QStringLiteral(", "))),
                   m_db);
    for (const QString &column : AssetRecord::Columns())
        query.bind(bindable(record, column));
    query.bind(QVariant(record.id));
    query.exec();
    // No affected row is reported as the record having been deleted by another user.
    if (query.rowsAffected() < 1)
        throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
}

std::optional<QString> AssetRepository::numberOf(qint64 id, bool forUpdate) const
{
    SqlQuery query(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?") + (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()),
                   m_db);
    query.bind(QVariant(id)).exec();
    if (!query.next())
        return std::nullopt;
    return query.text(0);
}

bool AssetRepository::isNumberTaken(const QString &number, std::optional<qint64> exceptId) const
{
    // Searches the same series that AssetNumbers names, so the check looks where the guard locks;
    // exceptId is passed through unchanged.
    return IsNumberStored(AssetNumbers(), number, exceptId, m_db);
}

std::optional<QString> AssetRepository::newestNumber() const
{
    // Orders by id, not by number, so the newest insert wins even when its number sorts lower.
    SqlQuery query(QStringLiteral("SELECT zcbh FROM zcinfo ORDER BY id DESC LIMIT 1"), m_db);
    query.exec();
    if (!query.next())
        return std::nullopt;
    return query.text(0);
}

void AssetRepository::renumber(const QString &oldNumber, const QString &newNumber) const
{
    // Each pair becomes "UPDATE t SET c = ? WHERE c = ?"; zc_fssb, for example, is matched on
    // fzcbh. A failure throws at that table, leaves the later tables untouched, and leaves the
    // rollback to the caller's transaction.
    for (const auto &[table, column] : RenumberedTables())
        Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column), {newNumber, oldNumber}, m_db);
}

} // namespace lumora
