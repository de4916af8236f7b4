#include "assetscommands.h"

#include "assetdeletion.h"
#include "checkpermission.h"
#include "commandtable.h"
#include "messages.h"
#include "registerevents.h"
#include "registerview.h"
#include "tfrmfszc_add.h"
#include "tfrmzc_in_excel.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture.h"
#include "tfrmzcgl_batch_editzc.h"
#include "tfrmzczhsearch.h"
#include "tfrmzcgl_chaifen.h"
#include "transactionui.h"
#include "assetrequests.h"
#include "windowrequests.h"

namespace lumora {

namespace {

// "删除资产" (Del): the current asset only.
void DeleteCurrentAsset(const CommandContext &context)
{
    const std::optional<RegisterRow> row =
        context.registerView ? context.registerView->currentRow() : std::nullopt;
    if (!row) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("表格内没有要删除的资产数据！"), context.parent);
        return;
    }
    if (!CheckPermission(QStringLiteral("zcgl_deletezc"), context.parent))
        return;
    const QString zcbh = row->text(QStringLiteral("zcbh"));
    const QString zcmc = row->text(QStringLiteral("zcmc"));
    if (const std::optional<MessageText> refusal = AssetDeletion::Refusal(zcbh, zcmc)) {
        Messages::show(*refusal, context.parent);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), AssetDeletion::Question(zcbh, zcmc), context.parent))
        return;
    if (RunInTransaction(context.parent, [id = row->id] { AssetDeletion::Delete(id); }))
        RegisterEvents::instance().notifyAssetsRemoved({row->id});
}

} // namespace

void RegisterAssetsCommands(CommandTable &table)
{
    table.add(QStringLiteral("Menu_zcgl_delete"), QString(), DeleteCurrentAsset);
    // "新增资产", "复制新增" and "编辑资产" are the shell's commands; they open the card here.
    table.provide<AssetCardRequest>([](const AssetCardRequest &request, const CommandContext &context) {
        Tfrmzcgl_add card(request, context.registerView, context.parent);
        card.exec();
    });
    // Editable from the card; read-only from the register's "查看当前资产图片" and the archive.
    table.provide<AssetPhotosRequest>([](const AssetPhotosRequest &request, const CommandContext &context) {
        Tfrmzcgl_add_picture window(request.zcbh, request.readOnly, context.parent);
        window.exec();
    });
    // "批量修改资产" is the shell's command; it opens the batch edit here.
    table.provide<AssetBatchEditRequest>([](const AssetBatchEditRequest &request, const CommandContext &context) {
        Tfrmzcgl_batch_editzc edit(request, context.registerView, context.parent);
        edit.exec();
    });
    // "组合查询(&Z)" is the shell's; the register lists the condition handed back.
    table.provide<CombinedSearchRequest>(
        [](const CombinedSearchRequest &, const CommandContext &context) { return Tfrmzczhsearch::search(context.parent); });
    // "资产拆分" (F7) is the shell's command with its checks; it opens the split here.
    table.provide<AssetSplitRequest>([](const AssetSplitRequest &request, const CommandContext &context) {
        Tfrmzcgl_chaifen split(request, context.parent);
        split.exec();
    });
    // The attached-assets panel's add, copy-add and edit.
    table.provide<AccessoryEntryRequest>([](const AccessoryEntryRequest &request, const CommandContext &context) {
        Tfrmfszc_add entry(request, context.parent);
        entry.exec();
        return entry.lastSaved();
    });
    // "Excel导入(&I)" and "资产导入" are the shell's; each committed workbook shows in the register.
    table.provide<AssetImportRequest>([](const AssetImportRequest &, const CommandContext &context) {
        Tfrmzc_in_excel window(context.parent);
        if (RegisterView *view = context.registerView)
            QObject::connect(&window, &SpreadsheetImportDialog::rowsImported, &window, [view] { view->reload(); });
        window.exec();
    });
}

} // namespace lumora
