// What the register's prints read besides the grid: the asset of a record card with its
// attached assets, the assets past their service life, and the texts the lists print.
#pragma once

#include "reportdata.h"

#include <QDate>
#include <QString>

namespace lumora {

// All of these throw DbError.
int CountAttachedAssets(const QString &zcbh);
// The asset's row with the register's 41 columns (RMDBDataSet1 of cards ③ and ④).
ReportRows ReadCardAsset(const QString &zcbh);
// Its attached equipment, every column of zc_fssb in order of entry (RMDBDataSet2).
ReportRows ReadAttachedAssets(const QString &zcbh);
// The assets whose purchase date moved on by their service life in years lies before the
// database server's today, compared by year, month and day; in order of entry. serverToday
// receives that day, read by the same statement, so the heading names the day the list was
// made for; it is left as it was when no asset is listed.
ReportRows ReadExpiredAssets(QDate *serverToday = nullptr);

// Meo_hj: "合    计：  共有记录数：57条".
QString RecordCountText(int count);
// Meo_jzrq: "截止到 2018-05-21 已超过折旧年限的资产".
QString ExpiryHeadingText(const QDate &today);

} // namespace lumora
