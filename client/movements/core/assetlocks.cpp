/*
 * Locks register rows by asset number and collects each locked row's id under its number.
 */
#include "assetlocks.h"

namespace lumora {

QHash<QString, qint64> LockAssetsByNumber(const QStringList &numbers, const QSqlDatabase &db)
{
    QStringList unique = numbers;
    unique.removeDuplicates();
    QHash<QString, qint64> ids;
    constexpr qsizetype kChunk = 500;
    // Duplicates are removed first, so no number is bound twice; each chunk gets one placeholder
    // per number, so 1,200 numbers run three statements of 500, 500 and 200.
    for (qsizetype start = 0; start < unique.size(); start += kChunk) {
        const QStringList chunk = unique.mid(start, kChunk);
        SqlQuery lock(
            QStringLiteral("SELECT id, zcbh FROM zcinfo WHERE zcbh IN (%1) ORDER BY zcbh FOR UPDATE")
                .arg(QStringList(chunk.size(), QStringLiteral("?")).join(u',')),
            db);
        for (const QString &number : chunk)
            lock.bind(number);
        lock.exec();
        while (lock.next())
            ids.insert(lock.text(1), lock.value(0).toLongLong());
    }
    return ids;
}

} // namespace lumora
