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

ReportRows ReadExpiredAssets()
{
    // The server's date decides, as on every workstation alike; a date the server cannot read
    // gives NULL and the asset is not listed.
    return ReportRowsFromQuery(QStringLiteral("SELECT ") + AssetRegisterQuery::Columns().join(u',') +
                               QStringLiteral(" FROM zcinfo WHERE YEAR(gzrq) + yjsynx < YEAR(CURDATE())"
                                              " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE())"
                                              " AND MONTH(gzrq) < MONTH(CURDATE()))"
                                              " OR (YEAR(gzrq) + yjsynx = YEAR(CURDATE())"
                                              " AND MONTH(gzrq) = MONTH(CURDATE()) AND DAY(gzrq) < DAY(CURDATE()))"
                                              " ORDER BY id"));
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
