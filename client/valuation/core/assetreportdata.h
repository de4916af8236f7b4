// What the report designer manager's previews read beyond the register's own prints (common/core
// registerprintdata.h, currentassetprintdata.h): all assets, all assets in a grouping order, and
// the register's shown rows as report rows.
#pragma once

#include "registerview.h"
#include "reportdata.h"
#include "sqlcondition.h"

#include <QString>

namespace lumora {

class AssetReportData {
public:
    // All of these throw DbError.
    static ReportRows AllAssets();
    // Every column of the assets under the condition, ordered by a grouping column: sybm, zcfl,
    // cfdd, syqk, zjfs, zjff, bgry or zcmc; another name throws std::invalid_argument. Values
    // the column's collation holds equal but that differ in letter case stay together, so a
    // report's groups (which compare exact text) are never split.
    static ReportRows GroupedBy(const QString &column, const SqlCondition &condition);
    // The same over all assets.
    static ReportRows AllAssetsGroupedBy(const QString &column) { return GroupedBy(column, {}); }

    // Rows of the register as it shows them, its 41 asset columns in card order.
    static ReportRows FromRegister(const QList<RegisterRow> &rows);
};

} // namespace lumora
