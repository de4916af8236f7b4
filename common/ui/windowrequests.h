// The typed requests by which one part of the client opens a window that another part provides
// (see CommandTable::provide and CommandTable::open). Each request is a plain struct with the
// `Result` its window gives back; the provider is registered by the subsystem that owns the
// window.
#pragma once

#include <QString>

#include <optional>

namespace lumora {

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
// 供应商账务情况查询, its supplier box set to supplierName; empty from the main menu.
struct SupplierAccountsRequest {
    using Result = void;
    QString supplierName;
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
using SupplierPayablesRequest = PlainWindowRequest<struct SupplierPayablesTag>;     // 供应商应付款
using SupplierRefundsRequest = PlainWindowRequest<struct SupplierRefundsTag>;       // 供应商应退款

// The department picker, for every field that takes a department. Result: the chosen
// department's path ("A/B/C"), or nullopt when the operator left without choosing.
struct DepartmentPickRequest {
    using Result = std::optional<QString>;
};

} // namespace lumora
