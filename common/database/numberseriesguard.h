// The save-time guard of a number series (asset numbers, document numbers): inside the save's
// transaction it locks the series until commit or rollback, re-checks the number as the
// database holds it now (not as the transaction first saw it), and turns a collision or a lock
// held too long by another workstation into a message instead of an error.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumora {

// Where the numbers of a series are stored. All three are fixed names in code, never input.
struct NumberSeries {
    QString name;   // the lock row, e.g. "zcinfo.zcbh"
    QString table;  // e.g. "zcinfo"
    QString column; // e.g. "zcbh"
};

// A number refused because it is stored already; the save's work throws it, RunInTransaction
// rolls back and returns the caller's duplicate message.
class NumberTaken : public CheckFailed {
public:
    NumberTaken(MessageText message, QString number);
    const QString &number() const { return m_number; }

private:
    QString m_number;
};

// Whether a row of the series holds the number, read as committed now (a locking read, which
// waits for a workstation's uncommitted row of that number). exceptId leaves one row (`id`) out,
// so that an edit can keep its own number or change only its letter case.
bool IsNumberStored(const NumberSeries &series, const QString &number,
                    std::optional<qint64> exceptId = std::nullopt, const QSqlDatabase &db = Db::database());

// The first of the numbers, in their order, that a row of the series holds, read like
// IsNumberStored; nullopt when none is stored.
std::optional<QString> FirstStoredNumber(const NumberSeries &series, const QStringList &numbers,
                                         const QSqlDatabase &db = Db::database());

class NumberSeriesGuard {
public:
    // duplicate: the caller's own message for a number already stored.
    NumberSeriesGuard(NumberSeries series, MessageText duplicate, QSqlDatabase db = Db::database());

    // Takes the series' lock, held until the caller's transaction ends; must run inside
    // RunInTransaction. One guard serves one transaction: later calls know the lock is held.
    void lock();
    // lock(), then refuses a stored number with NumberTaken.
    void claim(const QString &number, std::optional<qint64> exceptId = std::nullopt);
    // lock(), then refuses the first stored number of a batch with NumberTaken.
    void claimAll(const QStringList &numbers);
    // Runs the write of a number: a unique-key collision becomes NumberTaken, a lock time-out or
    // deadlock the lock message; other errors pass unchanged.
    void write(const QString &number, const std::function<void()> &statement) const;

    const NumberSeries &series() const { return m_series; }
    // A lock another workstation held too long; the save wrote nothing and may be repeated.
    static MessageText lockTimeoutMessage();

private:
    // Statements of the guard fail with the lock message on a time-out.
    void run(const std::function<void()> &statement) const;

    NumberSeries m_series;
    MessageText m_duplicate;
    QSqlDatabase m_db;
    bool m_locked = false;
};

} // namespace lumora
