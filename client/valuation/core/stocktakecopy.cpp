/*
 * Keeps the stock-take working copy of the asset register in the scratch database's tempzcpd table
 * and serves the stock-take screen from it. rebuild() refills the table from zcinfo with batched
 * multi-row INSERTs. find() and count() look up and write one count through prepared statements
 * cached on the object, while numbers() and countRows() serve imports with one full read and one
 * UPDATE driven by a JSON array. Every count write sets saved = 0; countedRows() hands rows with a
 * date and saved = 0 to the save, and markSaved() sets saved = 1 on the rows a save wrote.
 */
#include "stocktakecopy.h"

#include "datetext.h"
#include "importrules.h"
#include "scratchtables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>

namespace lumora {

namespace {

// Shared by listSql and rowSql, so the list and its one-row refresh read the same columns in the
// same order.
const QString kListColumns =
    QStringLiteral("SELECT id, zcbh, zcmc, ggxh, zcfl, zcsl, pdsl, yksl, pdrq, pdr, sybm, "
                   "cfdd, sccj, ccrq, gzrq, yz, dj FROM tempzcpd");

// Rows of the copy written by one statement (their values stay within SQLite's bound values).
constexpr int kRowsPerInsert = 50;

// The register's columns the copy takes, in the copy's order.
const QStringList kCopied = {"zcbh", "zcmc", "ggxh", "zcfl", "zcsl", "sybm", "cfdd", "sccj", "ccrq",
                             "gzrq", "yz",   "dj",   "zjfs", "syqk", "bgry", "zjff", "xxpz"};

// Many values bound as one JSON text, which SQLite's json_each turns into rows: one statement
// for any number of rows, without a variable per value.
QString JsonText(const QJsonArray &array)
{
    // Compact output keeps the bound text small; the caller binds the whole array as a single
    // value that json_each reads.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

std::optional<qint64> StocktakeNumbers::idOf(const QString &number) const
{
    // The lookup goes through the folded key, so "ab-7" and "AB-7" find the same id.
    const auto found = m_ids.constFind(key(number));
    if (found == m_ids.constEnd())
        return std::nullopt;
    return *found;
}

void StocktakeNumbers::add(const QString &number, qint64 id)
{
    // A later add of the same folded key overwrites the earlier id; numbers() adds rows in
    // descending id, so the lowest id of a number is the one left stored.
    m_ids.insert(key(number), id);
}

QString StocktakeNumbers::key(const QString &number)
{
    QString folded = number;
    // Only ASCII a–z are raised to upper case, to match the column's NOCASE; other letters stay as
    // they are, e.g. "ab-7é" becomes "AB-7é".
    for (QChar &c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return folded;
}

StocktakeCopy::StocktakeCopy(const QSqlDatabase &scratch, const QSqlDatabase &db)
    : m_scratch(scratch), m_db(db)
{
}

StocktakeCopy::~StocktakeCopy() = default;

TransactionResult StocktakeCopy::rebuild()
{
    // The copy is thrown away at every opening: it needs no durability, only speed.
    m_find.reset();
    // The cached statements are dropped with the table, so each is prepared again over the new
    // table the next time it is used.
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

            // Columns are read in kCopied order, so the index c below addresses both the read
            // value and its placeholder in the insert.
            SqlQuery read(QStringLiteral("SELECT ") + kCopied.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM zcinfo ORDER BY id"),
                          m_db);
            // A forward-only read does not keep rows already passed, so copying a large register
            // does not hold it all in memory.
            read.raw().setForwardOnly(true);
            read.exec();
            // Many rows to a statement: a statement's own cost is paid once for all of them.
            const auto insertOf = [&](int rows) {
                // Builds "INSERT INTO tempzcpd (zcbh, …, xxpz) VALUES (?, …), (?, …)" with `rows`
                // groups of 17 placeholders; 50 rows give 850.
                QStringList marks;
                for (qsizetype i = 0; i < kCopied.size(); ++i)
                    marks << QStringLiteral("?");
                const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
                QStringList values;
                for (int r = 0; r < rows; ++r)
                    values << row;
                return std::make_unique<SqlQuery>(QStringLiteral("INSERT INTO tempzcpd (%1) VALUES %2")
                                                      .arg(kCopied.join(QStringLiteral(", ")),
                                                           values.join(QStringLiteral(", "))),
                                                  m_scratch);
            };
            // The full statement is prepared once and reused for each complete batch; `rest` is
            // built only if a partial batch remains at the end.
            const std::unique_ptr<SqlQuery> full = insertOf(kRowsPerInsert);
            std::unique_ptr<SqlQuery> rest;
            const int columns = int(kCopied.size());
            // zcsl sits at index 4 and yz at index 10; the conversion below treats index 11 as the
            // second money column, so dj must stay directly after yz in kCopied.
            const int quantity = int(kCopied.indexOf(QStringLiteral("zcsl")));
            const int firstMoney = int(kCopied.indexOf(QStringLiteral("yz")));
            QVariantList values;
            values.reserve(kRowsPerInsert * columns);
            // Binds by position, so values.size() must equal the statement's placeholder count:
            // `full` runs only at exactly 850 values, and `rest` is built for the leftover count.
            const auto write = [&](SqlQuery &insert) {
                for (int i = 0; i < values.size(); ++i)
                    insert.raw().bindValue(i, values[i]);
                insert.exec();
                values.clear();
            };
            while (read.next()) {
                for (int c = 0; c < columns; ++c) {
                    // The quantity is bound as an integer, yz and dj as the money's SQL text, and
                    // every other column as text.
                    if (c == quantity)
                        values << read.value(c).toLongLong();
                    else if (c == firstMoney || c == firstMoney + 1)
                        values << read.money(c).toSqlText();
                    else
                        values << read.text(c);
                }
                // With 120 register rows, two batches of 50 are written here and 20 rows' values
                // remain after the loop.
                if (values.size() == kRowsPerInsert * columns)
                    write(*full);
            }
            if (!values.isEmpty()) {
                // The 340 remaining values give 340 / 17 = 20 rows, one statement sized for them;
                // an empty register leaves values empty and the table empty.
                rest = insertOf(int(values.size()) / columns);
                write(*rest);
            }
        },
        m_scratch);
}

QString StocktakeCopy::listSql(const SqlCondition &condition)
{
    // An empty condition gives no WHERE clause; otherwise condition.sql is inserted as written.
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
    // Prepared on first use and reused by every later call; mutable lets the const find() keep it.
    if (!m_find)
        m_find = std::make_unique<SqlQuery>(
            QStringLiteral("SELECT id, zcbh, zcsl FROM tempzcpd WHERE zcbh = ? ORDER BY id LIMIT 1"),
            m_scratch);
    SqlQuery &query = *m_find;
    query.raw().bindValue(0, number);
    // When several rows share a number, ORDER BY id LIMIT 1 returns the lowest id, the same row
    // StocktakeNumbers keeps.
    if (!query.exec().next())
        return std::nullopt;
    StocktakeAsset asset{query.value(0).toLongLong(), query.text(1), query.integer(2)};
    // Ends the read so the statement is released before it is bound and run again, or before
    // count() updates the row.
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
        // Order follows the placeholders: pdsl, the quantity for yksl, pdrq, pdr, id.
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

StocktakeNumbers StocktakeCopy::numbers() const
{
    StocktakeNumbers numbers;
    // Highest id first, so the first row of a number is the one kept.
    SqlQuery query(QStringLiteral("SELECT id, zcbh FROM tempzcpd ORDER BY id DESC"), m_scratch);
    query.raw().setForwardOnly(true);
    query.exec();
    while (query.next())
        numbers.add(query.text(1), query.value(0).toLongLong());
    return numbers;
}

void StocktakeCopy::countRows(const QList<StocktakeRowCount> &counts)
{
    // The last count of each row, in the order the rows were first counted.
    QHash<qint64, qsizetype> last;
    // Maps each id to the index of its last count; for ids [7, 9, 7] this gives {7: 2, 9: 1}, so
    // the loop below keeps index 1 for 9 and index 2 for 7.
    for (qsizetype i = 0; i < counts.size(); ++i)
        last.insert(counts[i].id, i);
    QJsonArray rows;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        if (last.value(counts[i].id) != i)
            continue;
        const StocktakeCount &c = counts[i].count;
        // Each element is [id, quantity, date, person, sets], read back in the statement as $[0]
        // through $[4]; sets 0 keeps the stored pdr.
        rows.append(QJsonArray{counts[i].id, c.quantity, c.date, c.person, c.setsPerson ? 1 : 0});
    }
    // No counts means no statement at all.
    if (rows.isEmpty())
        return;
    // The difference is taken against each row's own book quantity, read by the statement.
    Execute(QStringLiteral(
                "UPDATE tempzcpd SET pdsl = c.pdsl, yksl = c.pdsl - tempzcpd.zcsl, pdrq = c.pdrq, "
                "pdr = CASE WHEN c.sets THEN c.pdr ELSE tempzcpd.pdr END, saved = 0 "
                "FROM (SELECT json_extract(value, '$[0]') AS id, json_extract(value, '$[1]') AS pdsl, "
                "json_extract(value, '$[2]') AS pdrq, json_extract(value, '$[3]') AS pdr, "
                "json_extract(value, '$[4]') AS sets FROM json_each(?)) AS c WHERE tempzcpd.id = c.id"),
            {JsonText(rows)}, m_scratch);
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
        // Rows whose pdrq is not a date ImportDate accepts are left out; accepted dates are
        // rewritten through DateText.
        const QDate date = ImportDate(query.text(3).trimmed());
        if (!date.isValid())
            continue;
        const qint64 id = query.value(0).toLongLong();
        counted.insert(id, {id, query.text(1), query.integer(2), DateText(date), query.text(4)});
    }
    QList<StocktakeCountedRow> rows;
    rows.reserve(counted.size());
    // The result follows shownIds: counted rows not shown are left out, and an id shown twice
    // appears twice.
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
            // An empty id list gives "[]", and the UPDATE changes no row.
            QJsonArray values;
            for (qint64 id : ids)
                values.append(id);
            Execute(QStringLiteral("UPDATE tempzcpd SET saved = 1 WHERE id IN (SELECT value FROM json_each(?))"),
                    {JsonText(values)}, m_scratch);
        },
        m_scratch);
}

int StocktakeCopy::rowCount() const
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM tempzcpd"), {}, m_scratch).toInt();
}

} // namespace lumora
