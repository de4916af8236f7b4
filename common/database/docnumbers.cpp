#include "docnumbers.h"

#include "numberseriesguard.h"

#include <QSet>

#include <stdexcept>

namespace lumora {

namespace {

constexpr qsizetype kSequenceDigits = 4;

QString dayPrefix(const DocSeries &series, const QDate &day)
{
    return series.prefix + day.toString(QStringLiteral("yyyyMMdd"));
}

NumberSeries lockSeries(const DocSeries &series)
{
    // One lock row per prefix: every table numbered with the prefix queues on it.
    return {QStringLiteral("document.") + series.prefix, series.table, series.column};
}

// The date and sequence of a number of the day as one value; nullopt when the number is not the
// day's prefix and four ASCII digits (rows written by other means; LIKE also folds case).
std::optional<qint64> tailOf(const QString &number, const QString &prefixOfDay, qsizetype prefixLength)
{
    if (number.size() != prefixOfDay.size() + kSequenceDigits || !number.startsWith(prefixOfDay))
        return std::nullopt;
    const QStringView tail = QStringView(number).mid(prefixLength);
    for (const QChar c : tail) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return tail.toLongLong();
}

// The number after tail, nullopt when it would carry out of the day into the date.
std::optional<QString> following(const DocSeries &series, const QString &prefixOfDay, qint64 tail)
{
    const QString next = series.prefix + QString::number(tail + 1);
    if (next.size() != prefixOfDay.size() + kSequenceDigits || !next.startsWith(prefixOfDay))
        return std::nullopt;
    return next;
}

std::optional<QString> firstOfDay(const QString &prefixOfDay)
{
    return prefixOfDay + QStringLiteral("1").rightJustified(kSequenceDigits, u'0');
}

// The proposal from the day's rows newest first; the first well-formed number decides.
std::optional<QString> proposeFromRows(const DocSeries &series, const QString &prefixOfDay,
                                       const QSqlDatabase &db, bool locking)
{
    QString sql = QStringLiteral("SELECT `%2` FROM `%1` WHERE `%2` LIKE ? ORDER BY id DESC")
                      .arg(series.table, series.column);
    if (locking)
        sql += QStringLiteral(" LOCK IN SHARE MODE");
    SqlQuery rows(sql, db);
    rows.bind(Db::LikeStartsWith(prefixOfDay)).exec();
    while (rows.next()) {
        if (const auto tail = tailOf(rows.text(0), prefixOfDay, series.prefix.size()))
            return following(series, prefixOfDay, *tail);
    }
    return firstOfDay(prefixOfDay);
}

// The first number from `from` on that no row holds, read as committed now in one locking read
// of the day's numbers from there: a proposal far behind the newest costs one statement, not one
// per number taken since. The server's comparison decides what is taken (letter case folded, as
// the column compares), so the sequences are read from the numbers the server matched.
std::optional<QString> firstFreeFrom(const DocSeries &series, const QString &prefixOfDay, const QString &from,
                                     const QSqlDatabase &db)
{
    SqlQuery taken(QStringLiteral("SELECT DISTINCT RIGHT(`%2`, %3) FROM `%1` WHERE `%2` LIKE ? AND `%2` >= ?"
                                  " AND CHAR_LENGTH(`%2`) = ? LOCK IN SHARE MODE")
                       .arg(series.table, series.column)
                       .arg(kSequenceDigits),
                   db);
    taken.bind(Db::LikeStartsWith(prefixOfDay)).bind(from).bind(int(prefixOfDay.size() + kSequenceDigits)).exec();
    QSet<qint64> tails;
    while (taken.next()) {
        if (const auto tail = tailOf(prefixOfDay + taken.text(0), prefixOfDay, series.prefix.size()))
            tails.insert(*tail);
    }
    std::optional<QString> number = from;
    for (qint64 tail = *tailOf(from, prefixOfDay, series.prefix.size()); number && tails.contains(tail); ++tail)
        number = following(series, prefixOfDay, tail);
    return number;
}

void requireSeries(const DocSeries &series)
{
    // NumberSeriesGuard checks the names; the prefix must not reach LIKE as a pattern.
    if (series.prefix.size() != 2 || !series.prefix.front().isUpper() || !series.prefix.back().isUpper())
        throw std::invalid_argument("document series: the prefix is two upper-case letters");
}

} // namespace

MessageText DayFullMessage(const QDate &day)
{
    return {QStringLiteral("提示"),
            QStringLiteral("单据日期“%1”的单据编号已经用完（每天最多9999张），不能再保存这一天的单据！")
                .arg(day.toString(QStringLiteral("yyyy-MM-dd"))),
            MessageIcon::Warning};
}

std::optional<QString> DocID_Add(const DocSeries &series, const QDate &day, const QSqlDatabase &db)
{
    requireSeries(series);
    const QString prefixOfDay = dayPrefix(series, day);
    // The newest row of the day through the number index (MAX(id) over the prefix's range); only
    // when its number is malformed are the day's rows read newest first.
    const QVariant newest = QueryValue(
        QStringLiteral("SELECT `%2` FROM `%1` WHERE id = (SELECT MAX(id) FROM `%1` WHERE `%2` LIKE ?)")
            .arg(series.table, series.column),
        {Db::LikeStartsWith(prefixOfDay)}, db);
    if (!newest.isValid())
        return firstOfDay(prefixOfDay);
    if (const auto tail = tailOf(newest.toString(), prefixOfDay, series.prefix.size()))
        return following(series, prefixOfDay, *tail);
    return proposeFromRows(series, prefixOfDay, db, false);
}

QString DocID_Recheck(const DocSeries &series, const QString &proposed, const QDate &day,
                      const QSqlDatabase &db)
{
    requireSeries(series);
    const NumberSeries stored = lockSeries(series);
    NumberSeriesGuard guard(stored, DayFullMessage(day), db);
    guard.lock();
    const QString prefixOfDay = dayPrefix(series, day);
    std::optional<QString> number;
    if (tailOf(proposed, prefixOfDay, series.prefix.size()))
        number = proposed;
    else
        number = proposeFromRows(series, prefixOfDay, db, true);
    // Under the lock nobody else stores a number of the prefix; move on past the numbers stored
    // meanwhile until one is free.
    if (number)
        number = firstFreeFrom(series, prefixOfDay, *number, db);
    if (!number)
        throw CheckFailed(DayFullMessage(day));
    return *number;
}

} // namespace lumora
