// The typed requests by which one part of the client opens a window that another part provides
// (see CommandTable::provide and CommandTable::open). Each request is a plain struct with the
// `Result` its window gives back; the provider is registered by the subsystem that owns the
// window.
#pragma once

#include "accessorylist.h"
#include "sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace lumora {

// The fields of the register's current asset that the attached-equipment entry dialog shows.
struct CurrentAsset {
    QString zcbh;
    QString zcmc;
    QString ggxh;
    QString gzrq;
    QString sybm;
    QString bgry;
};

// The entry dialog of an attached asset, from the attached-assets panel. Result: the id of the
// row it saved last (0: none); the panel reads its list again and makes that row current.
struct AccessoryEntryRequest {
    using Result = qint64;
    int AccessoryAddMode = 1;  // 1: a new attached asset, 0: edit the current one
    int AccessoryCopyMode = 0; // 1: prefilled from the current attached asset
    CurrentAsset asset;
    std::optional<AccessoryRow> row; // copy-add with a current row, and edit
    QDate copiedDate;                // copy-add: the row's date read as a date
};

// The column visibility dialog of one grid layout key (`fieldshow.table_name`). Result: whether
// the layout was changed, so the grid applies it again.
struct FieldViewSetRequest {
    using Result = bool;
    QString tableName;
};

// Fields of the register's current asset handed to a window, by `zcinfo` field name, as the text
// its controls show: text as stored, whole numbers in decimal, money in its shortest form (12.5).
using AssetFieldTexts = QHash<QString, QString>;

// The asset card. AssetAddMode 1 with AssetCopyMode 0: a new asset with the card's own defaults;
// 1 with 1: copy-add, showing `prefill` (empty when the list was empty); 0: edits `assetId`.
struct AssetCardRequest {
    using Result = void;
    int AssetAddMode = 1;
    int AssetCopyMode = 0;
    qint64 assetId = 0;
    AssetFieldTexts prefill; // copy-add: the card's fields, `djrq` today and `djr` the operator
};

// The split of one asset whose quantity is more than 1; Edtcfsl is the quantity split off first.
struct AssetSplitRequest {
    using Result = void;
    qint64 assetId = 0;
    AssetFieldTexts prefill;
    QString Edtcfsl = QStringLiteral("1");
};

// The photos of one asset; from the register they are only looked at.
struct AssetPhotosRequest {
    using Result = void;
    QString zcbh;
    bool readOnly = true;
};

// The batch edit of the selected assets, in the order they were selected (two or more);
// the count it shows is ids.size(). The window clears the register's selection itself.
struct AssetBatchEditRequest {
    using Result = void;
    QList<qint64> ids;
};

// The combined asset search. Result: the condition the register is to list (nullopt: cancelled).
struct CombinedSearchRequest {
    using Result = std::optional<SqlCondition>;
};

// The movements that start from the register's current asset.
enum class MovementKind { Disposal, Lend, Transfer, Repair };

// A new disposal, lend, transfer or repair of one asset, its dialog prefilled from the asset.
struct SingleMovementRequest {
    using Result = void;
    MovementKind kind = MovementKind::Lend;
    qint64 assetId = 0;
    AssetFieldTexts prefill;
};

// The batch disposal, lend or transfer window over the basket the register just filled in the
// scratch database (tempzcql, tempzcjc, tempzcdb; one row per selected asset, in selection order).
struct BatchBasketRequest {
    using Result = void;
    MovementKind kind = MovementKind::Lend;
    int rows = 0;
};

// The return window; from the register it looks the lent asset up itself.
struct ReturnRequest {
    using Result = void;
    int ReturnFromLendRecords = 0;
};

// How a window that also serves entry dialogs as a picker is opened. From the main menu it keeps
// its data and fills no caller's field.
enum class PickerMode { Maintenance };

struct CustodianWindowRequest { // departments and custodians
    using Result = void;
    PickerMode mode = PickerMode::Maintenance;
};
struct CategoryWindowRequest { // asset categories; the register's tree is rebuilt after it closes
    using Result = void;
    PickerMode mode = PickerMode::Maintenance;
};
// A single-column dictionary by its table: zcmc_set, cfdd_set, syqk_set, zjfs_set, jldw_set,
// qlfs_set, rklx_set, cklx_set.
struct DictionaryWindowRequest {
    using Result = void;
    QString table;
    PickerMode mode = PickerMode::Maintenance;
};
struct ConsumableCategoryWindowRequest {
    using Result = void;
    PickerMode mode = PickerMode::Maintenance;
};
struct SupplierWindowRequest {
    using Result = void;
    PickerMode mode = PickerMode::Maintenance;
};

// A window opened from the main menu with nothing handed over; the tag names it.
template <typename Tag> struct PlainWindowRequest {
    using Result = void;
};
// Base data
using CustomListsRequest = PlainWindowRequest<struct CustomListsTag>;   // 自定义列表设置
using CustomFieldsRequest = PlainWindowRequest<struct CustomFieldsTag>; // 自定义字段设置
using PostalCodesRequest = PlainWindowRequest<struct PostalCodesTag>;   // 邮编区号查询
// Asset register
using AssetImportRequest = PlainWindowRequest<struct AssetImportTag>;                 // 资产导入
using GroupedReportSelectionRequest = PlainWindowRequest<struct GroupedReportTag>;    // 分组统计报表选择
// Movements
using DisposalRecordsRequest = PlainWindowRequest<struct DisposalRecordsTag>; // 资产清理情况查询
using LendRecordsRequest = PlainWindowRequest<struct LendRecordsTag>;         // 资产借出情况查询
using ReturnRecordsRequest = PlainWindowRequest<struct ReturnRecordsTag>;     // 资产归还情况查询
using TransferRecordsRequest = PlainWindowRequest<struct TransferRecordsTag>; // 资产调拨情况查询
using RepairRecordsRequest = PlainWindowRequest<struct RepairRecordsTag>;     // 资产维修情况查询
// Depreciation, stock-take and reporting
using DepreciationRequest = PlainWindowRequest<struct DepreciationTag>;         // 固定资产计提折旧情况
using StocktakeRequest = PlainWindowRequest<struct StocktakeTag>;               // 资产盘点
using StocktakeRecordsRequest = PlainWindowRequest<struct StocktakeRecordsTag>; // 资产盘点情况查询
using StatisticsChartRequest = PlainWindowRequest<struct StatisticsChartTag>;   // 资产统计图表分析
using ReportDesignerRequest = PlainWindowRequest<struct ReportDesignerTag>;     // 报表设计管理
using ReportRestoreRequest = PlainWindowRequest<struct ReportRestoreTag>;       // 报表恢复管理
// Consumables
using ItemCatalogueRequest = PlainWindowRequest<struct ItemCatalogueTag>;           // 物品资料管理
using StockInRequest = PlainWindowRequest<struct StockInTag>;                       // 入库登记
using StockInRecordsRequest = PlainWindowRequest<struct StockInRecordsTag>;         // 入库单查询
using StockOutRequest = PlainWindowRequest<struct StockOutTag>;                     // 出库登记
using StockOutRecordsRequest = PlainWindowRequest<struct StockOutRecordsTag>;       // 出库单查询
using StockCountRequest = PlainWindowRequest<struct StockCountTag>;                 // 库存盘点
using StockCountRecordsRequest = PlainWindowRequest<struct StockCountRecordsTag>;   // 盘点单查询
using StockStatisticsRequest = PlainWindowRequest<struct StockStatisticsTag>;       // 物品库存统计
using StockAlertRequest = PlainWindowRequest<struct StockAlertTag>;                 // 库存警戒物品
using SupplierAccountsRequest = PlainWindowRequest<struct SupplierAccountsTag>;     // 供应商账务情况查询
using SupplierPayablesRequest = PlainWindowRequest<struct SupplierPayablesTag>;     // 供应商应付款
using SupplierRefundsRequest = PlainWindowRequest<struct SupplierRefundsTag>;       // 供应商应退款

// The department picker, for every field that takes a department. Result: the chosen
// department's path ("A/B/C"), or nullopt when the operator left without choosing.
struct DepartmentPickRequest {
    using Result = std::optional<QString>;
};

} // namespace lumora
