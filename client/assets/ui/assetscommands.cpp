#include "assetscommands.h"

#include "assetdeletion.h"
#include "checkpermission.h"
#include "commandtable.h"
#include "messages.h"
#include "registerevents.h"
#include "registerview.h"
#include "tfrmzc_in_excel.h"
#include "tfrmzcgl_add.h"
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
    // "Excel导入(&I)" and "资产导入" are the shell's; each committed workbook shows in the register.
    table.provide<AssetImportRequest>([](const AssetImportRequest &, const CommandContext &context) {
        Tfrmzc_in_excel window(context.parent);
        if (RegisterView *view = context.registerView)
            QObject::connect(&window, &SpreadsheetImportDialog::rowsImported, &window, [view] { view->reload(); });
        window.exec();
    });
}

} // namespace lumora
