/*
 * Builds, proposes and claims asset numbers made of a prefix, a zero-padded running number and a
 * suffix. LoadAssetNumberFormat reads the rule from the first baseset row. ProposeAssetNumber
 * passes that rule and the newest number to ZCID_Add. AssetNumberSeries chains ZCID_Add for
 * batches, and ClaimAssetNumbers checks the resulting numbers against the register and against
 * each other.
 */
#include "assetnumbering.h"

#include "assetrepository.h"
#include "numberseriesguard.h"
#include "wholenumber.h"

#include <QSet>

#include <limits>

namespace lumora {

std::optional<QString> ZCID_Add(const AssetNumberFormat &format, const std::optional<QString> &newest)
{
    // A negative width counts as 0.
    const int width = std::max(format.width, 0);
    qint64 next = 1;
    if (newest) {
        const std::optional<qint64> running = ParseWholeNumber(newest->mid(format.prefix.size(), width));
        // Stopping at qint64's maximum keeps next from overflowing.
        if (!running || *running == std::numeric_limits<qint64>::max())
            return std::nullopt;
        next = *running + 1;
    }
    const QString digits = QString::number(next);
    // For example, with prefix "ZC", width 4 and newest "ZC0041", running is 41 and next is 42, so
    // padding "00" gives "ZC0042". At 10000 the padding is empty and the number grows past the
    // width.
    const QString padding(std::max<qsizetype>(width - digits.size(), 0), u'0');
    return format.prefix + padding + digits + format.suffix;
}

AssetNumberFormat LoadAssetNumberFormat(const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT zcid_first, zcid_mid, zcid_last FROM baseset ORDER BY id LIMIT 1"), db);
    query.exec();
    if (!query.next())
        throw DbError(QStringLiteral("系统参数表中没有数据。"));
    // The width is the length of zcid_mid's text, not its value.
    return {query.text(0), int(query.text(1).size()), query.text(2)};
}

std::optional<QString> ProposeAssetNumber(const QSqlDatabase &db)
{
    return ZCID_Add(LoadAssetNumberFormat(db), AssetRepository(db).newestNumber());
}

bool LoadAutoNumbering(const QSqlDatabase &db)
{
    return QueryValue(QStringLiteral("SELECT ZCID_Add FROM baseset ORDER BY id LIMIT 1"), {}, db).toBool();
}

void SaveAutoNumbering(bool on, const QSqlDatabase &db)
{
    Execute(QStringLiteral("UPDATE baseset SET ZCID_Add = ?"), {on ? 1 : 0}, db);
}

QStringList AssetNumberSeries(const AssetNumberFormat &format, const QString &start, int count)
{
    QStringList numbers{start};
    while (numbers.size() < count)
        numbers << ZCID_Add(format, numbers.last()).value_or(numbers.last());
    return numbers;
}

void ClaimAssetNumbers(NumberSeriesGuard &guard, const QStringList &numbers, const MessageText &duplicate)
{
    // Claims through the guard first, so a number already in the register is reported even when it
    // also repeats in the list.
    guard.claimAll(numbers);
    QSet<QString> seen;
    for (const QString &number : numbers) {
        if (seen.contains(number.toCaseFolded()))
            throw NumberTaken(duplicate, number);
        seen.insert(number.toCaseFolded());
    }
}

} // namespace lumora
