#include "assetscommands.h"

#include "assetdeletion.h"
#include "checkpermission.h"
#include "commandtable.h"
#include "messages.h"
#include "registerevents.h"
#include "registerview.h"
#include "tfrmfszc_add.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_chaifen.h"
#include "transactionui.h"
#include "assetrequests.h"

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
}

} // namespace lumora
