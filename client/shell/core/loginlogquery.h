// The login log `rizhi` as the log viewer reads and purges it: the periods of the period box,
// the filtered list and the deletes.
#pragma once

#include "messagekind.h"
#include "sqlcondition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace lumora {

struct LoginLogRow {
    int id = 0;
    QString loginName;
    QString inTime;
    QString outTime;
};

// The choices of the period box, in its order.
enum class LogPeriod {
    Today,
    Yesterday,
    DayBeforeYesterday,
    LastWeek,
    LastMonth, // the last 30 days
    ThisMonth,
    PreviousMonth, // the whole previous calendar month
    ThisYear,
    AllTime,
};

// The "keep only the last ..." purges.
enum class LogKeep { OneDay, ThreeDays, OneWeek, OneMonth };

class LoginLogQuery {
public:
    static QStringList periodNames();
    // From and to date of a period as seen on the given day.
    static std::pair<QDate, QDate> periodRange(LogPeriod period, const QDate &today);

    // The first day kept by a purge (the last day kept is today).
    static QDate keepFrom(LogKeep keep, const QDate &today);
    static MessageText keepQuestion(LogKeep keep);

    // Logins from the start of `from` to the end of `to`, of one operator when the name (without
    // surrounding blanks) is not empty.
    static SqlCondition listCondition(const QDate &from, const QDate &to, const QString &operatorName);
    // The list's statement over a condition: `id`, login name, login and leave time, newest first.
    static QString selectSql(const SqlCondition &condition);
    // The rows of selectSql(listCondition(...)).
    static QList<LoginLogRow> load(const QDate &from, const QDate &to, const QString &operatorName);

    // Every row of the log, whatever the list shows. Returns the rows deleted.
    static int deleteAll();
    // Every operator's rows that lie outside the period. Returns the rows deleted.
    static int deleteOutsideRange(const QDate &from, const QDate &to);

    // The bounds compared with `in_time` ("yyyy-mm-dd hh:mm:ss" text).
    static QString startOfDay(const QDate &date);
    static QString endOfDay(const QDate &date);
};

} // namespace lumora
