/*
 * Runs one save again and again with a conflict injected at points 1, 2, 3 and so on, and checks
 * each run against a single clean run. Every run starts from save.prepare(). A run passes only if
 * it tells the user the same text as the clean run and leaves the same stored text. StoredDatabase
 * builds that stored text from the whole database. FirstDifference turns two stored texts into a
 * short report around the first line where they differ.
 */
#include "conflictsweep.h"

#include "conflictinjection.h"

#include <QSqlRecord>

#include <algorithm>

namespace lumora::test {

namespace {

// The first line where two texts part, with a few lines of each around it.
QString FirstDifference(const QString &expected, const QString &actual)
{
    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    int line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    // Shows up to five lines, starting two lines before the mismatch and clamped at 0. Each text
    // is shown separately, because the two texts can differ in length at that point.
    auto around = [line](const QStringList &lines) {
        return lines.mid(qMax(0, line - 2), 5).join(QStringLiteral("\n    "));
    };
    return QStringLiteral("at line %1\n  clean run:\n    %2\n  this run:\n    %3")
        .arg(line + 1)
        .arg(around(want), around(got));
}

} // namespace

// The clean run goes first, and its told and stored texts are the reference for every conflict
// run. The sweep succeeds when a run's injected point is never reached. For example, a save with
// four points has conflicts at points 1 to 4, then run 5 sees no conflict and the sweep returns
// with points 4.
ConflictSweep SweepConflicts(const SaveUnderConflicts &save, int maxPoints, const QString &connectionName)
{
    ConflictSweep sweep;
    save.prepare();
    // The injection is cleared before the clean run, so nothing left over from earlier gives the
    // reference run a conflict.
    Db::ClearInjectedConflict(connectionName);
    const QString cleanTold = save.save();
    const QString cleanStored = save.stored();
    for (int point = 1;; ++point) {
        // This check comes before the run. With maxPoints 200, reaching point 201 fails without
        // another run, so the last point tried is 200.
        if (point > maxPoints) {
            sweep.failure = QStringLiteral("the save passed more than %1 statements and commits").arg(maxPoints);
            return sweep;
        }
        save.prepare();
        Db::InjectConflict(point, connectionName);
        const QString told = save.save();
        // The flag is read before ClearInjectedConflict. stored() is only called after the clear,
        // in the same way as for the clean run.
        const bool happened = Db::InjectedConflictHappened(connectionName);
        Db::ClearInjectedConflict(connectionName);
        if (!happened)
            return sweep;
        // points records the last point that actually fired, so it is 0 only when point 1 never
        // fired.
        sweep.points = point;
        if (told != cleanTold) {
            sweep.failure = QStringLiteral("conflict at point %1: the user was told otherwise\n  clean run: %2\n  this run: %3")
                                .arg(point)
                                .arg(cleanTold, told);
            return sweep;
        }
        const QString stored = save.stored();
        if (stored != cleanStored) {
            sweep.failure = QStringLiteral("conflict at point %1: stored otherwise, ").arg(point) +
                            FirstDifference(cleanStored, stored);
            return sweep;
        }
    }
}

// Lists columns in table name and ordinal order, limited to the connection's current database.
// Tables are kept in a QMap, so the dump comes out table by table in name order. A table with
// every column skipped gets no entry and does not appear.
QString StoredDatabase(const QStringList &skip, const QSqlDatabase &db)
{
    SqlQuery columns(QStringLiteral("SELECT table_name, column_name, extra FROM information_schema.columns "
                                    "WHERE table_schema = DATABASE() ORDER BY table_name, ordinal_position"),
                     db);
    columns.exec();
    QMap<QString, QStringList> kept;
    while (columns.next()) {
        const QString table = columns.text(0);
        const QString column = columns.text(1);
        // skip matches either a whole table name or one "table.column" pair.
        if (skip.contains(table) || skip.contains(table + u'.' + column))
            continue;
        // Leaves out AUTO_INCREMENT columns and VIRTUAL generated columns, going by the extra text
        // of information_schema.
        if (columns.text(2).contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive) ||
            columns.text(2).contains(QStringLiteral("VIRTUAL"), Qt::CaseInsensitive))
            continue;
        // Names are backquoted so that reserved words and odd characters can be used as column
        // names.
        kept[table] << u'`' + column + u'`';
    }
    QString text;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        SqlQuery rows(QStringLiteral("SELECT ") + it.value().join(u',') + QStringLiteral(" FROM `") + it.key() + u'`', db);
        rows.exec();
        // The column count comes from the result record, so it matches the kept column list.
        const int count = rows.raw().record().count();
        QStringList lines;
        while (rows.next()) {
            QStringList values;
            for (int column = 0; column < count; ++column) {
                const QVariant value = rows.value(column);
                // Values are joined with "/", and a NULL becomes the word NULL.
                values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            lines << values.join(u'/');
        }
        // Rows are sorted, so the order in which rows were inserted or returned does not change
        // the text. An empty table still adds its "table:" line and a blank line.
        std::sort(lines.begin(), lines.end());
        text += it.key() + QStringLiteral(":\n") + lines.join(u'\n') + u'\n';
    }
    return text;
}

} // namespace lumora::test
