#include "registerprintdata.h"

#include "assetregisterquery.h"
#include "db.h"

namespace lumora {

int CountAttachedAssets(const QString &zcbh)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zc_fssb WHERE fzcbh = ?"), {zcbh}).toInt();
}

ReportRows ReadCardAsset(const QString &zcbh)
{
    return ReportRowsFromQuery(QStringLiteral("SELECT ") + AssetRegisterQuery::Columns().join(u',') +
                                   QStringLiteral(" FROM zcinfo WHERE zcbh = ?"),
                               {zcbh});
}

ReportRows ReadAttachedAssets(const QString &zcbh)
{
    return ReportRowsFromQuery(QStringLiteral("SELECT * FROM zc_fssb WHERE fzcbh = ? ORDER BY id"), {zcbh});
}

ReportRows ReadExpiredAssets(QDate *serverToday)
{
    // The server's date decides, as on every workstation alike; a date the server cannot read
    // gives NULL and the asset is not listed. The statement's own CURDATE() comes along as a
    // last column, so rows and heading agree even across midnight.
    ReportRows rows = ReportRowsFromQuery(
        QStringLiteral("SELECT ") + AssetRegisterQuery::Columns().join(u',') +
        QStringLiteral(", DATE_FORMAT(CURDATE(), '%Y-%m-%d')"
                       " FROM zcinfo WHERE YEAR(gzrq) + yjsynx < YEAR(CURDATE())"
                       " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE())"
                       " AND MONTH(gzrq) < MONTH(CURDATE()))"
                       " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE())"
                       " AND MONTH(gzrq) = MONTH(CURDATE()) AND DAY(gzrq) < DAY(CURDATE()))"
                       " ORDER BY id"));
    rows.fields.removeLast();
    if (serverToday && !rows.rows.isEmpty())
        *serverToday =
            QDate::fromString(ReportValueText(rows.rows.constFirst().constLast()), QStringLiteral("yyyy-MM-dd"));
    for (QList<ReportValue> &row : rows.rows)
        row.removeLast();
    return rows;
}

QString RecordCountText(int count)
{
    return QStringLiteral("合    计：  共有记录数：%1条").arg(count);
}

QString ExpiryHeadingText(const QDate &today)
{
    return QStringLiteral("截止到 ") + today.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" 已超过折旧年限的资产");
}

} // namespace lumora
