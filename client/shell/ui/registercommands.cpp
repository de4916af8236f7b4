/*
 * Builds the main window's command table. Each menu command is handed, with its name and right, to
 * AddShellCommand, and when run it opens a typed window request through OpenRequest with the
 * command's context. The helpers differ only in what comes before the window opens. AddOpener
 * passes a fixed request. AddDictionary opens the shared dictionary window on a named dictionary.
 * AddWithListFirst tests the register list before the right. The collected names, including those
 * of RegisterHandOffCommands, go back to the caller.
 */
#include "registercommands.h"

#include "checkpermission.h"
#include "commandrequests.h"
#include "assetrequests.h"
#include "windowrequests.h"

#include <functional>

namespace lumora {

namespace {

// Registers a command that, its right granted, opens the window of the request.
template <typename Request>
void AddOpener(CommandTable &table, QStringList &names, const char *name, const char *permission,
               Request request = {})
{
    const QString command = QString::fromUtf8(name);
    // The request is captured by value, so every run passes the same settings to OpenRequest. Its
    // result is discarded here. The default {} value-initialises request types that carry no
    // settings.
    AddShellCommand(table, names, command, QString::fromUtf8(permission),
                    [request](const CommandContext &context) { OpenRequest(request, context); });
}

void AddDictionary(CommandTable &table, QStringList &names, const char *name, const char *permission,
                   const char *dictionary)
{
    // The dictionary name is the only setting. For example, Menu_base_cfdd opens the dictionary
    // window on cfdd_set under the right base_cfdd_set.
    AddOpener(table, names, name, permission, DictionaryWindowRequest{QString::fromUtf8(dictionary)});
}

// A command tested against the list before the right: the list empty gives its message.
void AddWithListFirst(CommandTable &table, QStringList &names, const char *name, const char *emptyText,
                      const char *permission, std::function<void(const RegisterRow &, const CommandContext &)> open)
{
    // The right is checked inside the callback that AddOnCurrentAsset runs with the row. Its list
    // test with emptyText therefore comes first, and even an operator without the right sees the
    // empty-list message. The permission text is converted once, at registration.
    AddOnCurrentAsset(table, names, name, emptyText,
                      [permission = QString::fromUtf8(permission),
                       open = std::move(open)](const RegisterRow &row, const CommandContext &context) {
                          // A refused right ends the command here, and open never runs.
                          if (CheckPermission(permission, context.parent))
                              open(row, context);
                      });
}

} // namespace

// names grows in registration order, and the hand-off names are appended after the
// asset-management commands.
QStringList RegisterMainWindowCommands(CommandTable &table)
{
    QStringList names;

    // 基础数据(&B): the windows that also serve as pickers open in maintenance mode.
    AddOpener<CustodianWindowRequest>(table, names, "Menu_base_bmygzl", "base_bmyg");
    // This one is added directly, not through AddOpener, because it needs OpenRequest's result.
    // The tree is rebuilt only when that result converts to true and a register view is present.
    AddShellCommand(table, names, QStringLiteral("Menu_base_zclb"), QStringLiteral("base_zclb"), [](const CommandContext &context) {
        // Categories are the tree's nodes: it is built again once the window closes.
        if (OpenRequest(CategoryWindowRequest{}, context) && context.registerView)
            context.registerView->rebuildTree();
    });
    AddDictionary(table, names, "Menu_base_departset", "base_zcmc_set", "zcmc_set");
    AddDictionary(table, names, "Menu_base_cfdd", "base_cfdd_set", "cfdd_set");
    AddDictionary(table, names, "Menu_base_syqkset", "base_syqk_set", "syqk_set");
    AddDictionary(table, names, "Menu_base_zjfsset", "base_zjfs_set", "zjfs_set");
    AddDictionary(table, names, "Menu_base_jldwset", "base_jldw_set", "jldw_set");
    AddDictionary(table, names, "Menu_base_qlfsset", "base_qlfs_set", "qlfs_set");
    AddOpener<CustomListsRequest>(table, names, "Menu_base_zdylbset", "base_zdylb_set");
    AddOpener<CustomFieldsRequest>(table, names, "Menu_base_zdy", "base_zdy_set");

    // 资产管理(&G): the asset card's add; the hand-off commands below; the record windows.
    AddOpener(table, names, "Menu_zcgl_add", "zcgl_addzc", AssetCardRequest{1, 0, 0, {}});
    // Edit mode on the current asset: AssetAddMode 0 with the row's id, where the add command
    // above passes 1 and no asset.
    AddWithListFirst(table, names, "Menu_zcgl_modify", "表格内没有要修改的资产数据！", "zcgl_editzc",
                     [](const RegisterRow &row, const CommandContext &context) {
                         AssetCardRequest request;
                         request.AssetAddMode = 0;
                         request.assetId = row.id;
                         OpenRequest(request, context);
                     });
    AddOpener<DisposalRecordsRequest>(table, names, "Menu_zcgl_zcql_info", "zcgl_zcql_info");
    AddOpener<LendRecordsRequest>(table, names, "Menu_zcgl_hireout_info", "zcgl_zcjc_info");
    AddOpener<ReturnRecordsRequest>(table, names, "Menu_zcgl_return_info", "zcgl_zcgh_info");
    AddOpener<TransferRecordsRequest>(table, names, "Menu_zcgl_zcdb_info", "zcgl_zcdb_info");
    AddOpener<RepairRecordsRequest>(table, names, "Menu_zcgl_zcwx_info", "zcgl_zcwx_info");
    // The list on screen, not the table: after a search that found nothing there is nothing to count.
    AddWithListFirst(table, names, "Menu_zcgl_zcpd", "对不起，您还没有录入资产数据，暂时不能盘点！", "zcgl_zcpd",
                     [](const RegisterRow &, const CommandContext &context) {
                         // The row is ignored. Only the non-empty list matters, and then
                         // StocktakeRequest opens with no settings.
                         OpenRequest(StocktakeRequest{}, context);
                     });
    AddOpener<StocktakeRecordsRequest>(table, names, "Menu_zcgl_zcpd_info", "zcgl_zcpd_info");
    AddOpener<DepreciationRequest>(table, names, "Menu_zcgl_zczjgl", "zcgl_zczj");
    AddOpener<AssetImportRequest>(table, names, "pop_Zc_IN_Excel", "zcgl_frominexcel");
    // Registered with an empty right, like the tools entry at the end, and added directly because
    // the window's result drives a reload.
    AddShellCommand(table, names, QStringLiteral("Btnzuhe_search"), QString(), [](const CommandContext &context) {
        // The outer optional says whether the window returned a result, and the inner one whether
        // that result holds a condition. Only when both hold a value does the register reload with
        // it; otherwise the list stays as it is.
        const std::optional<std::optional<SqlCondition>> condition = OpenRequest(CombinedSearchRequest{}, context);
        if (condition && *condition && context.registerView)
            context.registerView->reloadWith(**condition);
    });
    // The hand-off commands go into the same table, and their names join this list, so withdrawing
    // the list withdraws them too.
    names << RegisterHandOffCommands(table);

    // 统计报表(&T): the windows only; the prints are the report printing's own commands.
    AddOpener<StatisticsChartRequest>(table, names, "Menu_tjbb_zcslfx", "tjbb_zcslfx");
    AddOpener<GroupedReportSelectionRequest>(table, names, "Menu_tjbb_fzbb", "tjbb_fzprint");
    AddOpener<ReportDesignerRequest>(table, names, "Menu_tjbb_zcbdfx", "tjbb_bbsj");
    AddOpener<ReportRestoreRequest>(table, names, "Menu_tjbb_bbhf", "tjbb_bbhf");

    // 低值易耗品管理(&Z)
    AddOpener<ItemCatalogueRequest>(table, names, "Menu_DzYhp_Wpgl", "dzyhp_wpgl");
    AddOpener<ConsumableCategoryWindowRequest>(table, names, "Menu_DzYhp_Yhpfl", "dzyhp_yhpfl");
    AddDictionary(table, names, "Menu_DzYhp_RklxSet", "dzyhp_rklxset", "rklx_set");
    AddDictionary(table, names, "Menu_DzYhp_CklxSet", "dzyhp_cklxset", "cklx_set");
    AddOpener<SupplierWindowRequest>(table, names, "Menu_DzYhp_Gys", "dzyhp_gyszl");
    AddOpener<StockInRequest>(table, names, "Menu_DzYhp_Rkdj", "dzyhp_rkdj");
    AddOpener<StockInRecordsRequest>(table, names, "Menu_DzYhp_RkdInfo", "dzyhp_rkinfo");
    AddOpener<StockOutRequest>(table, names, "Menu_DzYhp_Ckdj", "dzyhp_ckdj");
    AddOpener<StockOutRecordsRequest>(table, names, "Menu_DzYhp_CkdInfo", "dzyhp_ckinfo");
    AddOpener<StockCountRequest>(table, names, "Menu_DzYhp_Kcpd", "dzyhp_kcpd");
    AddOpener<StockCountRecordsRequest>(table, names, "Menu_DzYhp_KcpdInfo", "dzyhp_pdinfo");
    AddOpener<StockStatisticsRequest>(table, names, "Menu_DzYhp_Kctj", "dzyhp_kctj");
    AddOpener<StockAlertRequest>(table, names, "Menu_DzYhp_KcAlert", "dzyhp_kctj_kcalert");
    AddOpener<SupplierAccountsRequest>(table, names, "Menu_DzYhp_GysBill", "dzyhp_gysbill");
    AddOpener<SupplierPayablesRequest>(table, names, "Menu_DzYhp_GysYfk", "dzyhp_gysyfk");
    AddOpener<SupplierRefundsRequest>(table, names, "Menu_DzYhp_GysYtk", "dzyhp_gysytk");

    // 实用工具(&L): open to every operator.
    AddOpener<PostalCodesRequest>(table, names, "Menu_tools_ybqh", "");
    return names;
}

} // namespace lumora
