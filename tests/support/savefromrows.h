// A save swept by SweepConflicts (conflictsweep.h) from a database put back before every run as
// the fixture delivers it plus a case's own rows, and compared by everything stored.
#pragma once

#include "conflictsweep.h"
#include "testdatabase.h"

#include <QTest>

#include <functional>

namespace lumora::test {

// prepare: the fixture's reset, then each of rows; stored: StoredDatabase(skip).
inline SaveUnderConflicts SaveFromRows(TestDatabase &database, const QStringList &rows,
                                       std::function<QString()> save, const QStringList &skip = {})
{
    SaveUnderConflicts swept;
    swept.prepare = [&database, rows] {
        QString error;
        QVERIFY2(database.reset(&error), qPrintable(error));
        for (const QString &sql : rows)
            Execute(sql);
    };
    swept.save = std::move(save);
    swept.stored = [skip] { return StoredDatabase(skip); };
    return swept;
}

} // namespace lumora::test
