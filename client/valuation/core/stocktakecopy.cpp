#include "stocktakecopy.h"

#include "datetext.h"
#include "importrules.h"
#include "scratchtables.h"

#include <QSqlError>

namespace lumora {

namespace {

const QString kListColumns =
    QStringLiteral("SELECT id, zcbh, zcmc, ggxh, zcfl, zcsl, pdsl, yksl, pdrq, pdr, sybm, "
                   "cfdd, sccj, ccrq, gzrq, yz, dj FROM tempzcpd");

// The register's columns the copy takes, in the copy's order.
const QStringList kCopied = {"zcbh", "zcmc", "ggxh", "zcfl", "zcsl", "sybm", "cfdd", "sccj", "ccrq",
                             "gzrq", "yz",   "dj",   "zjfs", "syqk", "bgry", "zjff", "xxpz"};

} // namespace

StocktakeCopy::StocktakeCopy(const QSqlDatabase &scratch, const QSqlDatabase &db)
    : m_scratch(scratch), m_db(db)
{
}

StocktakeCopy::~StocktakeCopy() = default;

TransactionResult StocktakeCopy::rebuild()
{
    // The copy is thrown away at every opening: it needs no durability, only speed.
    m_find.reset();
    m_count.reset();
    m_countKeepingPerson.reset();
    QSqlQuery pragma(m_scratch);
    pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    return RunInTransaction(
        [&] {
            // Dropped and created again, so an older scratch file gets the table's present columns.
            Execute(QStringLiteral("DROP TABLE IF EXISTS tempzcpd"), {}, m_scratch);
            for (const QString &statement : ScratchTableStatements(QStringLiteral("tempzcpd")))
                Execute(statement, {}, m_scratch);

            SqlQuery read(QStringLiteral("SELECT ") + kCopied.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM zcinfo ORDER BY id"),
                          m_db);
            read.raw().setForwardOnly(true);
            read.exec();
            QStringList marks;
            for (qsizetype i = 0; i < kCopied.size(); ++i)
                marks << QStringLiteral("?");
            SqlQuery insert(QStringLiteral("INSERT INTO tempzcpd (%1) VALUES (%2)")
                                .arg(kCopied.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            m_scratch);
            const int quantity = int(kCopied.indexOf(QStringLiteral("zcsl")));
            const int firstMoney = int(kCopied.indexOf(QStringLiteral("yz")));
            while (read.next()) {
                for (int c = 0; c < kCopied.size(); ++c) {
                    if (c == quantity)
                        insert.raw().bindValue(c, read.value(c).toLongLong());
                    else if (c == firstMoney || c == firstMoney + 1)
                        insert.raw().bindValue(c, read.money(c).toSqlText());
                    else
                        insert.raw().bindValue(c, read.text(c));
                }
                insert.exec();
            }
        },
        m_scratch);
}

QString StocktakeCopy::listSql(const SqlCondition &condition)
{
    if (condition.isEmpty())
        return kListColumns + QStringLiteral(" ORDER BY id");
    return kListColumns + QStringLiteral(" WHERE ") + condition.sql + QStringLiteral(" ORDER BY id");
}

QString StocktakeCopy::rowSql()
{
    return kListColumns + QStringLiteral(" WHERE id = ?");
}

std::optional<StocktakeAsset> StocktakeCopy::find(const QString &number) const
{
    if (!m_find)
        m_find = std::make_unique<SqlQuery>(
            QStringLiteral("SELECT id, zcbh, zcsl FROM tempzcpd WHERE zcbh = ? ORDER BY id LIMIT 1"),
            m_scratch);
    SqlQuery &query = *m_find;
    query.raw().bindValue(0, number);
    if (!query.exec().next())
        return std::nullopt;
    StocktakeAsset asset{query.value(0).toLongLong(), query.text(1), query.integer(2)};
    query.raw().finish();
    return asset;
}

std::optional<qint64> StocktakeCopy::count(const StocktakeCount &count)
{
    const std::optional<StocktakeAsset> asset = find(count.number);
    if (!asset)
        return std::nullopt;
    // The difference is taken against the row's own book quantity, read by the statement.
    if (count.setsPerson) {
        if (!m_count)
            m_count = std::make_unique<SqlQuery>(
                QStringLiteral("UPDATE tempzcpd SET pdsl = ?, yksl = ? - zcsl, pdrq = ?, pdr = ?, saved = 0 "
                               "WHERE id = ?"),
                m_scratch);
        const QVariantList values{count.quantity, count.quantity, count.date, count.person, asset->id};
        for (int i = 0; i < values.size(); ++i)
            m_count->raw().bindValue(i, values[i]);
        m_count->exec();
    } else {
        if (!m_countKeepingPerson)
            m_countKeepingPerson = std::make_unique<SqlQuery>(
                QStringLiteral(
                    "UPDATE tempzcpd SET pdsl = ?, yksl = ? - zcsl, pdrq = ?, saved = 0 WHERE id = ?"),
                m_scratch);
        const QVariantList values{count.quantity, count.quantity, count.date, asset->id};
        for (int i = 0; i < values.size(); ++i)
            m_countKeepingPerson->raw().bindValue(i, values[i]);
        m_countKeepingPerson->exec();
    }
    return asset->id;
}

QList<StocktakeCountedRow> StocktakeCopy::countedRows(const QList<qint64> &shownIds) const
{
    QHash<qint64, StocktakeCountedRow> counted;
    SqlQuery query(QStringLiteral("SELECT id, zcbh, pdsl, pdrq, pdr FROM tempzcpd "
                                  "WHERE pdrq IS NOT NULL AND saved = 0"),
                   m_scratch);
    query.raw().setForwardOnly(true);
    query.exec();
    while (query.next()) {
        const QDate date = ImportDate(query.text(3).trimmed());
        if (!date.isValid())
            continue;
        const qint64 id = query.value(0).toLongLong();
        counted.insert(id, {id, query.text(1), query.integer(2), DateText(date), query.text(4)});
    }
    QList<StocktakeCountedRow> rows;
    rows.reserve(counted.size());
    for (qint64 id : shownIds) {
        const auto found = counted.constFind(id);
        if (found != counted.constEnd())
            rows << *found;
    }
    return rows;
}

TransactionResult StocktakeCopy::markSaved(const QList<qint64> &ids)
{
    return RunInTransaction(
        [&] {
            SqlQuery mark(QStringLiteral("UPDATE tempzcpd SET saved = 1 WHERE id = ?"), m_scratch);
            for (qint64 id : ids) {
                mark.raw().bindValue(0, id);
                mark.exec();
            }
        },
        m_scratch);
}

int StocktakeCopy::rowCount() const
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM tempzcpd"), {}, m_scratch).toInt();
}

} // namespace lumora
