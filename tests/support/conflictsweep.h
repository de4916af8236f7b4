// A save that another workstation's transaction stops is rolled back and run again: it must then
// store what one clean run stores and tell the user what one clean run tells. SweepConflicts runs a
// save once clean, then again with a deadlock's refusal at each of its statements and commits in
// turn (common/database conflictinjection.h), and compares.
#pragma once

#include "db.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumora::test {

struct SaveUnderConflicts {
    // Puts back everything the save starts from (the database, a window, a file); before every run.
    std::function<void()> prepare;
    // The save as the user makes it; returns what the user was told (the recorded messages' texts,
    // a result the caller shows).
    std::function<QString()> save;
    // What the save leaves behind (StoredDatabase, chosen rows).
    std::function<QString()> stored;
};

struct ConflictSweep {
    int points = 0;  // statements and commits the save passed (each run once with its conflict)
    QString failure; // empty: every run equalled the clean one
};

// Fails at the first run that stores or tells otherwise than the clean run, or when the save
// passes more than maxPoints points.
ConflictSweep SweepConflicts(const SaveUnderConflicts &save, int maxPoints = 200,
                             const QString &connectionName = Db::kDefaultConnection);

// Every row of every table of the connection's database as text, table by table, rows sorted:
// AUTO_INCREMENT columns are left out (a rolled-back insert uses up its number), and so are the
// tables and "table.column"s named in skip (a column that refers to such a number, a time the
// server stamps).
QString StoredDatabase(const QStringList &skip = {}, const QSqlDatabase &db = Db::database());

} // namespace lumora::test

// In a test function: sweeps the save and fails with the first difference.
#define LUMORA_SWEEP_CONFLICTS(save)                                                              \
    do {                                                                                          \
        const ::lumora::test::ConflictSweep lumoraSweep_ = ::lumora::test::SweepConflicts(save);  \
        QVERIFY2(lumoraSweep_.failure.isEmpty(), qPrintable(lumoraSweep_.failure));               \
        QVERIFY2(lumoraSweep_.points > 0, "the save ran no work");                                \
    } while (false)
