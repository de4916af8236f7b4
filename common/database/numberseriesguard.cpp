#include "numberseriesguard.h"

#include <QRegularExpression>
#include <QSet>

#include <stdexcept>
#include <utility>

namespace lumora {

namespace {

constexpr int kDeadlock = 1213; // ER_LOCK_DEADLOCK: the server rolled the whole transaction back

void requireIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("number series: not a table or column name");
}

} // namespace

NumberTaken::NumberTaken(MessageText message, QString number)
    : CheckFailed(std::move(message)), m_number(std::move(number))
{
}

bool IsNumberStored(const NumberSeries &series, const QString &number, std::optional<qint64> exceptId,
                    const QSqlDatabase &db)
{
    requireIdentifier(series.table);
    requireIdentifier(series.column);
    // A plain SELECT would answer from the transaction's first snapshot; the locking read sees
    // what is committed now and waits for a number another workstation is still inserting.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE `%2` = ?").arg(series.table, series.column);
    if (exceptId)
        sql += QStringLiteral(" AND id <> ?");
    sql += QStringLiteral(" LOCK IN SHARE MODE");
    SqlQuery query(sql, db);
    query.bind(number);
    if (exceptId)
        query.bind(QVariant(*exceptId));
    query.exec();
    return query.next() && query.value(0).toLongLong() > 0;
}

std::optional<QString> FirstStoredNumber(const NumberSeries &series, const QStringList &numbers,
                                         const QSqlDatabase &db)
{
    requireIdentifier(series.table);
    requireIdentifier(series.column);
    // The server compares with the column's collation: the locking read finds whether any of
    // the batch is stored, and only then is each number asked in turn, so what counts as taken
    // is decided in one place and never folded here.
    constexpr qsizetype kChunk = 500;
    bool anyStored = false;
    for (qsizetype start = 0; start < numbers.size() && !anyStored; start += kChunk) {
        const QStringList chunk = numbers.mid(start, kChunk);
        QStringList marks(chunk.size(), QStringLiteral("?"));
        SqlQuery query(QStringLiteral("SELECT `%2` FROM `%1` WHERE `%2` IN (%3) LOCK IN SHARE MODE")
                           .arg(series.table, series.column, marks.join(u',')),
                       db);
        for (const QString &number : chunk)
            query.bind(number);
        query.exec();
        anyStored = query.next();
    }
    if (!anyStored)
        return std::nullopt;
    for (const QString &number : numbers) {
        if (IsNumberStored(series, number, std::nullopt, db))
            return number;
    }
    return std::nullopt;
}

NumberSeriesGuard::NumberSeriesGuard(NumberSeries series, MessageText duplicate, QSqlDatabase db)
    : m_series(std::move(series)), m_duplicate(std::move(duplicate)), m_db(std::move(db))
{
    requireIdentifier(m_series.table);
    requireIdentifier(m_series.column);
}

MessageText NumberSeriesGuard::lockTimeoutMessage()
{
    return {QStringLiteral("提示"),
            QStringLiteral("其他工作站正在保存同类编号的数据，本次保存未能完成，什么也没有写入。请稍后再保存！"),
            MessageIcon::Warning};
}

void NumberSeriesGuard::run(const std::function<void()> &statement) const
{
    try {
        statement();
    } catch (const DbError &error) {
        if (error.isLockTimeout() || error.serverCode() == kDeadlock)
            throw CheckFailed(lockTimeoutMessage());
        throw;
    }
}

void NumberSeriesGuard::lock()
{
    if (m_locked)
        return;
    // Inserting the row or finding it takes the same exclusive row lock, so the first use of a
    // series needs no separate step that two workstations could both pass. The claim changes the
    // row: a cluster's nodes certify by the rows a transaction changed, and an unchanged row would
    // let two nodes claim one number at once. Outside a transaction the statement inserts and
    // changes nothing (a lock that ended with the statement would guard nothing), so the check
    // costs no statement of its own.
    int claimed = 0;
    run([&] {
        claimed = Execute(QStringLiteral("INSERT INTO number_series_lock (series) SELECT ? FROM DUAL"
                                         " WHERE @@in_transaction = 1"
                                         " ON DUPLICATE KEY UPDATE claims = claims + 1"),
                          {m_series.name}, m_db);
    });
    if (claimed == 0)
        TransactionMissing(m_db, "number series guard");
    m_locked = true;
}

void NumberSeriesGuard::claim(const QString &number, std::optional<qint64> exceptId)
{
    lock();
    bool stored = false;
    run([&] { stored = IsNumberStored(m_series, number, exceptId, m_db); });
    if (stored)
        throw NumberTaken(m_duplicate, number);
}

void NumberSeriesGuard::claimAll(const QStringList &numbers)
{
    lock();
    std::optional<QString> stored;
    run([&] { stored = FirstStoredNumber(m_series, numbers, m_db); });
    if (stored)
        throw NumberTaken(m_duplicate, *stored);
}

void NumberSeriesGuard::write(const QString &number, const std::function<void()> &statement) const
{
    try {
        run(statement);
    } catch (const DbError &error) {
        if (error.isDuplicateKey())
            throw NumberTaken(m_duplicate, number);
        throw;
    }
}

} // namespace lumora
