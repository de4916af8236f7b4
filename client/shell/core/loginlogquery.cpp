/*
 * Turns the log viewer's choices into date ranges, SQL and deletes over the rizhi table. Period
 * and keep choices first become day ranges. startOfDay and endOfDay widen those days into text
 * bounds, which listCondition and deleteOutsideRange compare with in_time, and load binds the
 * condition's values in order.
 */
#include "loginlogquery.h"

#include "db.h"

using namespace Qt::StringLiterals;

namespace lumora {

QStringList LoginLogQuery::periodNames()
{
    return {u"今天"_s, u"昨天"_s, u"前天"_s, u"最近一周"_s, u"最近一月"_s,
            u"本月"_s, u"上月"_s, u"今年"_s, u"所有时间"_s};
}

std::pair<QDate, QDate> LoginLogQuery::periodRange(LogPeriod period, const QDate &today)
{
    switch (period) {
    case LogPeriod::Today:
        return {today, today};
    case LogPeriod::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case LogPeriod::DayBeforeYesterday:
        return {today.addDays(-2), today.addDays(-2)};
    case LogPeriod::LastWeek:
        // Both ends are inclusive, so this spans eight calendar days and LastMonth spans
        // thirty-one.
        return {today.addDays(-7), today};
    case LogPeriod::LastMonth:
        return {today.addDays(-30), today};
    case LogPeriod::ThisMonth:
        return {QDate(today.year(), today.month(), 1), today};
    case LogPeriod::PreviousMonth: {
        // The first of this month moved back one month; adding that month's length minus one
        // reaches its last day, so a 29-day month ends 28 days later.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        return {first, first.addDays(first.daysInMonth() - 1)};
    }
    case LogPeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case LogPeriod::AllTime:
        break;
    }
    // AllTime, and any value not listed in the switch, get the fixed wide range below.
    return {QDate(2000, 1, 1), QDate(2099, 12, 31)};
}

QDate LoginLogQuery::keepFrom(LogKeep keep, const QDate &today)
{
    switch (keep) {
    case LogKeep::OneDay:
        return today;
    case LogKeep::ThreeDays:
        // Keeping three days means today and the two days before it.
        return today.addDays(-2);
    case LogKeep::OneWeek:
        return today.addDays(-7);
    case LogKeep::OneMonth:
        break;
    }
    return today.addDays(-30);
}

MessageText LoginLogQuery::keepQuestion(LogKeep keep)
{
    QString span;
    switch (keep) {
    case LogKeep::OneDay:
        span = u"一天"_s;
        break;
    case LogKeep::ThreeDays:
        span = u"三天"_s;
        break;
    case LogKeep::OneWeek:
        span = u"一周"_s;
        break;
    case LogKeep::OneMonth:
        span = u"一月"_s;
        break;
    }
    return {u"提示"_s, u"确实只保留最后"_s + span + u"的日志数据吗？其它的日志数据都将被删除！"_s,
            MessageIcon::Question};
}

QString LoginLogQuery::startOfDay(const QDate &date)
{
    // The bound is plain text, so "between" works by string order; that holds only while in_time
    // uses the same zero-padded layout.
    return date.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
}

QString LoginLogQuery::endOfDay(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s;
}

SqlCondition LoginLogQuery::listCondition(const QDate &from, const QDate &to, const QString &operatorName)
{
    // Values follow placeholder order: start, end, then the name when one is given.
    SqlCondition condition{u"(in_time between ? and ?)"_s, {startOfDay(from), endOfDay(to)}};
    const QString name = operatorName.trimmed();
    if (!name.isEmpty()) {
        condition.sql += u" and (login_name=?)"_s;
        condition.values.append(name);
    }
    return condition;
}

QString LoginLogQuery::selectSql(const SqlCondition &condition)
{
    QString sql = u"select id, login_name, in_time, out_time from rizhi"_s;
    // An empty condition selects the whole log.
    if (!condition.isEmpty())
        sql += u" where "_s + condition.sql;
    return sql + u" order by id desc"_s;
}

QList<LoginLogRow> LoginLogQuery::load(const QDate &from, const QDate &to, const QString &operatorName)
{
    const SqlCondition condition = listCondition(from, to, operatorName);
    SqlQuery query(selectSql(condition));
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QList<LoginLogRow> rows;
    while (query.next())
        rows.append({query.integer(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

int LoginLogQuery::deleteAll()
{
    return Execute(u"delete from rizhi"_s);
}

int LoginLogQuery::deleteOutsideRange(const QDate &from, const QDate &to)
{
    // Rows of every operator outside the range are deleted, whatever name the list was filtered
    // by.
    return Execute(u"delete from rizhi where in_time not between ? and ?"_s,
                   {startOfDay(from), endOfDay(to)});
}

} // namespace lumora
