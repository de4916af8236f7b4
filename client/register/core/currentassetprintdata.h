// What the current asset's detailed reports read: how many rows relate to the asset, and the
// six sources of the reports (the asset, its attached assets, lends, returns, transfers and
// repairs); and the count line of the attached-asset list.
#pragma once

#include "reportdata.h"

#include <QString>
#include <QStringList>

namespace lumora {

struct RelatedRowCounts {
    int attached = 0;
    int lends = 0;
    int returns = 0;
    int transfers = 0;
    int repairs = 0;
    int total() const { return attached + lends + returns + transfers + repairs; }
};

// Both throw DbError; the asset number is a bound value.
RelatedRowCounts CountRelatedRows(const QString &zcbh);
// RMDBDataSet1 .. RMDBDataSet6 in that order, each in order of entry.
QList<ReportRows> ReadCurrentAssetSources(const QString &zcbh);
// The six statements ReadCurrentAssetSources runs, each with the asset number as its one "?".
const QStringList &CurrentAssetSourceQueries();

// Meo_count of the attached-asset list: "  共打印记录数：3条".
QString AttachedListCountText(int count);

} // namespace lumora
