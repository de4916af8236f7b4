// What the report designer manager's previews read: one asset with its attached equipment and
// its movements, the assets past their service life, all assets in a grouping order. Every asset
// number is a bound value.
#pragma once

#include "registerview.h"
#include "reportdata.h"

#include <QDate>
#include <QString>

namespace lumora {

class AssetReportData {
public:
    // All of these throw DbError.
    static int AccessoryCount(const QString &zcbh);
    // Whether the asset has attached equipment or any lend, return, transfer or repair row.
    static bool HasRelatedRows(const QString &zcbh);

    // Every column of the asset's row.
    static ReportRows Asset(const QString &zcbh);
    // Its attached equipment in order of entry.
    static ReportRows Accessories(const QString &zcbh);
    // Its lend, return, transfer and repair rows with the asset's name, model and state, in order
    // of entry.
    static ReportRows Lendings(const QString &zcbh);
    static ReportRows Returns(const QString &zcbh);
    static ReportRows Transfers(const QString &zcbh);
    static ReportRows Repairs(const QString &zcbh);

    // Assets whose purchase date moved on by their service life in years lies before the
    // server's today, compared by year, month and day.
    static ReportRows DueAssets();
    static ReportRows AllAssets();
    // All assets ordered by a grouping column: sybm, zcfl, cfdd, syqk, zjfs, zjff, bgry or zcmc;
    // another name throws std::invalid_argument.
    static ReportRows AllAssetsGroupedBy(const QString &column);

    // Rows of the register as it shows them, its 41 asset columns in card order.
    static ReportRows FromRegister(const QList<RegisterRow> &rows);

    // Meo_hj: "合    计：  共有记录数：57条".
    static QString RecordCountText(int count);
    // Meo_jzrq: "截止到 2018-05-21 已超过折旧年限的资产".
    static QString DueHeadingText(const QDate &today);
};

} // namespace lumora
