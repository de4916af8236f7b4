// The commands that hand the register's current asset, or its selected rows, to a window:
// copy-add, split, disposal, lending, return, transfer, repair, photos and batch edit.
#include "assethandoff.h"
#include "basketfill.h"
#include "checkpermission.h"
#include "clock.h"
#include "commandrequests.h"
#include "databaseerror.h"
#include "lentassets.h"
#include "messages.h"
#include "registercommands.h"
#include "scratchdb.h"
#include "session.h"

namespace lumora {

namespace {

// Shows text as an information message captioned "提示" over the command's window.
void Hint(const char *text, const CommandContext &context)
{
    Messages::info(QStringLiteral("提示"), QString::fromUtf8(text), context.parent);
}

// Copies the selected rows into the basket of the kind and opens its batch window. The answer
// No leaves the selection and the basket as they were.
void OpenBatch(MovementKind kind, const QList<qint64> &ids, const CommandContext &context)
{
    // The question comes first: until it is answered Yes, nothing is checked, filled or changed.
    RegisterView &view = *context.registerView;
    if (!Messages::question(QStringLiteral("提示"), AssetHandOff::BatchQuestion(kind, int(ids.size())),
                            context.parent))
        return;
    if (kind == MovementKind::Disposal) {
        // For a disposal, one lent asset among the selection stops the whole batch; the message
        // names the first one by number and name, and the selection is cleared.
        if (const std::optional<qint64> lent = LentAssets::FirstLent(ids)) {
            const QList<RegisterRow> named = view.rows({*lent}, {"zcbh", "zcmc"});
            const RegisterRow row = named.value(0);
            Messages::show(AssetHandOff::SelectedAssetLent(row.text(QStringLiteral("zcbh")),
                                                           row.text(QStringLiteral("zcmc"))),
                           context.parent);
            view.clearSelection();
            return;
        }
    }
    QString error;
    // The scratch database is connected before the basket is filled; a failed connection shows its
    // error and stops here.
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected) {
        Messages::databaseError(error, context.parent);
        return;
    }
    // Only the fields this kind's basket takes are read, for the selected ids.
    const QList<RegisterRow> rows = view.rows(ids, BasketFill::SourceFields(kind));
    try {
        BasketFill::Fill(kind, rows);
    } catch (const DbError &failure) {
        // A failed fill stops before the register's current row and selection change or the window
        // opens.
        ShowDatabaseError(failure, DatabaseAction::Save, context.parent);
        return;
    }
    // The register stays on the last asset selected, without a selection.
    view.setCurrentId(ids.last());
    view.clearSelection();
    // The window is told how many rows went into the basket.
    OpenRequest(BatchBasketRequest{kind, int(rows.size())}, context);
}

void OpenSingle(MovementKind kind, const RegisterRow &row, const CommandContext &context)
{
    // The single window gets the asset's id and the texts of the fields its kind shows.
    OpenRequest(SingleMovementRequest{kind, row.id, AssetHandOff::FieldTexts(row, AssetHandOff::MovementFields(kind))},
                context);
}

// Lending, disposal and transfer: two or more selected rows make a batch; otherwise the
// current asset, even when the one selected row is another.
void SingleOrBatch(MovementKind kind, const RegisterRow &current, const CommandContext &context)
{
    // E.g. three selected rows go to the batch window; one selected row, or none, opens the single
    // window for the current asset.
    const QList<qint64> ids = context.registerView->selectedIds();
    if (ids.size() >= 2)
        OpenBatch(kind, ids, context);
    else
        OpenSingle(kind, current, context);
}

} // namespace

QStringList RegisterHandOffCommands(CommandTable &table)
{
    QStringList names;

    AddShellCommand(table, names, QStringLiteral("Menu_zcgl_copy"), QStringLiteral("zcgl_copyaddzc"), [](const CommandContext &context) {
        AssetCardRequest request;
        // Copy mode 1; with a current asset, the prefill is built from its row, today's date and
        // the current operator.
        request.AssetCopyMode = 1;
        // An empty list opens the card in copy mode with nothing filled in.
        if (const std::optional<RegisterRow> row = CurrentRegisterRow(context))
            request.prefill = AssetHandOff::CopyAddPrefill(*row, Clock::today(), Session::instance().CurrentOperator);
        OpenRequest(request, context);
    });

    AddOnCurrentAsset(table, names, "Menu_zcgl_chaifen", "表格内没有要拆分的资产数据！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     // A quantity of at most 1 cannot be split, and this is tested before the
                     // right: e.g. zcsl 1, or a missing or non-numeric value read as 0, stops
                     // here.
                     if (row.values.value(QStringLiteral("zcsl")).toLongLong() <= 1) {
                         Messages::show(AssetHandOff::SplitQuantityTooSmall(), context.parent);
                         return;
                     }
                     if (!CheckPermission(QStringLiteral("zcgl_zccf"), context.parent))
                         return;
                     OpenRequest(AssetSplitRequest{row.id, AssetHandOff::FieldTexts(row, AssetHandOff::SplitFields())},
                                 context);
                 });

    AddOnCurrentAsset(table, names, "Menu_zcgl_zcql", "表格内没有准备要清理的资产！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     // The right is asked before the lent test, unlike the split, whose quantity
                     // test comes first.
                     if (!CheckPermission(QStringLiteral("zcgl_zcql"), context.parent))
                         return;
                     // The current asset first, in batch mode too, before the selection is counted.
                     if (LentAssets::FirstLent({row.id})) {
                         Messages::show(AssetHandOff::CurrentAssetLent(row.text(QStringLiteral("zcbh")),
                                                                       row.text(QStringLiteral("zcmc"))),
                                        context.parent);
                         return;
                     }
                     // In a batch, OpenBatch tests the whole selection for lent assets once more,
                     // after its question.
                     SingleOrBatch(MovementKind::Disposal, row, context);
                 });

    AddOnCurrentAsset(table, names, "Menu_zcgl_hireout", "表格内没有准备要借出的资产！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     // Lending and transfer ask for the right, then choose single or batch as the
                     // disposal does, but with no lent test.
                     if (CheckPermission(QStringLiteral("zcgl_zcjc"), context.parent))
                         SingleOrBatch(MovementKind::Lend, row, context);
                 });

    // Return needs no current asset and opens its window with ReturnRequest{0}, whatever the
    // register shows.
    AddShellCommand(table, names, QStringLiteral("Menu_zcgl_return"), QStringLiteral("zcgl_zcgh"),
                    [](const CommandContext &context) { OpenRequest(ReturnRequest{0}, context); });

    AddOnCurrentAsset(table, names, "Menu_zcgl_zcdb", "表格内没有准备要调拨的资产！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     if (CheckPermission(QStringLiteral("zcgl_zcdb"), context.parent))
                         SingleOrBatch(MovementKind::Transfer, row, context);
                 });

    AddOnCurrentAsset(table, names, "Menu_zcgl_zcwx", "表格内没有要进行维修登记的资产！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     // Repair always opens the single window for the current asset, whatever is
                     // selected.
                     if (CheckPermission(QStringLiteral("zcgl_zcwx"), context.parent))
                         OpenSingle(MovementKind::Repair, row, context);
                 });

    AddOnCurrentAsset(table, names, "pop_ViewZcPhoto", "表格内没有要查看图片的资产数据！",
                 [](const RegisterRow &row, const CommandContext &context) {
                     const QString zcbh = row.text(QStringLiteral("zcbh"));
                     // An asset without photos gets a hint before any right is asked.
                     if (AssetHandOff::PhotoCount(zcbh) == 0) {
                         Hint("没有该资产的图片信息！", context);
                         return;
                     }
                     if (CheckPermission(QStringLiteral("zcgl_zctp"), context.parent))
                         OpenRequest(AssetPhotosRequest{zcbh, true}, context);
                 });

    AddOnCurrentAsset(table, names, "pop_BatchEditZc", "表格内没有准备要批量修改的资产！",
                 [](const RegisterRow &, const CommandContext &context) {
                     // The current row is unused, but the command still needs one: an empty
                     // register gets the empty text before the selection is counted.
                     const QList<qint64> ids = context.registerView->selectedIds();
                     // Fewer than two selected rows, e.g. one, get a hint; two or more then face
                     // the right and a question before the window opens with every selected id.
                     if (ids.size() < 2) {
                         Hint("请在表格内选取多个资产，这样才能批量修改！", context);
                         return;
                     }
                     if (!CheckPermission(QStringLiteral("zcgl_batch_editzc"), context.parent))
                         return;
                     if (Messages::question(QStringLiteral("提示"), AssetHandOff::BatchEditQuestion(int(ids.size())),
                                            context.parent))
                         OpenRequest(AssetBatchEditRequest{ids}, context);
                 });
    return names;
}

} // namespace lumora
