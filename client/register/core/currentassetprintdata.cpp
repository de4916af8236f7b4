/*
 * Reads what the current asset's detailed reports need, always with the asset number bound as the
 * single parameter. It gives counts of related rows per table, the six report sources run in a
 * fixed order, and the count line of the attached-asset list.
 */
#include "currentassetprintdata.h"

#include "db.h"
#include "registerprintdata.h"

namespace lumora {

RelatedRowCounts CountRelatedRows(const QString &zcbh)
{
    // Each count statement binds zcbh as its one "?" and reads the COUNT(*) of the first row as an
    // int.
    auto count = [&zcbh](const char *sql) { return QueryValue(QString::fromUtf8(sql), {zcbh}).toInt(); };
    RelatedRowCounts counts;
    // Counts zc_fssb by fzcbh, the same key the second source statement reads the attached rows
    // by.
    counts.attached = CountAttachedAssets(zcbh);
    counts.lends = count("SELECT COUNT(*) FROM zc_jc WHERE zcbh = ?");
    counts.returns = count("SELECT COUNT(*) FROM zc_gh WHERE zcbh = ?");
    counts.transfers = count("SELECT COUNT(*) FROM zc_db WHERE zcbh = ?");
    counts.repairs = count("SELECT COUNT(*) FROM zc_wx WHERE zcbh = ?");
    return counts;
}

// Built once on first call and returned by reference. The order of the statements is the order of
// the report datasets; each is sorted by its own id.
const QStringList &CurrentAssetSourceQueries()
{
    // Lends and returns carry the asset's department as jcbm, repairs as sybm.
    static const QStringList queries{
        QStringLiteral("SELECT * FROM zcinfo WHERE zcbh = ? ORDER BY id"),
        QStringLiteral("SELECT * FROM zc_fssb WHERE fzcbh = ? ORDER BY id"),
        QStringLiteral(
            "SELECT zc_jc.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk"
            " FROM zc_jc JOIN zcinfo ON zc_jc.zcbh = zcinfo.zcbh WHERE zc_jc.zcbh = ? ORDER BY zc_jc.id"),
        QStringLiteral(
            "SELECT zc_gh.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm AS jcbm, zcinfo.syqk"
            " FROM zc_gh JOIN zcinfo ON zc_gh.zcbh = zcinfo.zcbh WHERE zc_gh.zcbh = ? ORDER BY zc_gh.id"),
        QStringLiteral(
            "SELECT zc_db.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.syqk"
            " FROM zc_db JOIN zcinfo ON zc_db.zcbh = zcinfo.zcbh WHERE zc_db.zcbh = ? ORDER BY zc_db.id"),
        QStringLiteral(
            "SELECT zc_wx.*, zcinfo.zcmc, zcinfo.ggxh, zcinfo.sybm, zcinfo.syqk"
            " FROM zc_wx JOIN zcinfo ON zc_wx.zcbh = zcinfo.zcbh WHERE zc_wx.zcbh = ? ORDER BY zc_wx.id"),
    };
    return queries;
}

QList<ReportRows> ReadCurrentAssetSources(const QString &zcbh)
{
    QList<ReportRows> sources;
    // One entry per statement in the same order, so sources[i] comes from queries[i] and an asset
    // without lends still has its lend entry.
    for (const QString &sql : CurrentAssetSourceQueries())
        sources << ReportRowsFromQuery(sql, {zcbh});
    return sources;
}

QString AttachedListCountText(int count)
{
    // A count of 3 fills %1 with "3".
    return QStringLiteral("  共打印记录数：%1条").arg(count);
}

} // namespace lumora
