/*
 * Runs a window's transaction work under the wait cursor and handles nesting. A file-wide depth
 * counter tells the outermost call apart from calls made inside another call's work. A shared list
 * holds the inner calls' success messages until the outermost commit shows them in order, or until
 * a failure clears them. Only the outermost call ever shows a failure.
 */
#include "transactionui.h"

#include "databaseerror.h"
#include "messages.h"
#include "transactionfailure.h"
#include "waitcursor.h"

#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

namespace lumora {

namespace {

// A success message held back until the outermost commit; the QPointer reads as null once its
// window is gone.
struct PendingSuccess {
    QPointer<QWidget> parent;
    MessageText message;
};

int g_depth = 0;
QList<PendingSuccess> g_pending;

bool run(QWidget *parent, const std::function<void()> &work, std::optional<MessageText> success)
{
    const bool outermost = g_depth == 0;
    if (outermost)
        g_pending.clear();
    TransactionResult result;
    {
        WaitCursor cursor;
        ++g_depth;
        // An inner failure leaves by exception through the outer work, so the depth must unwind too.
        struct DepthGuard {
            ~DepthGuard() { --g_depth; }
        } guard;
        // A work stopped by another workstation runs again: its inner success texts start afresh.
        result = RunInTransaction([&] {
            if (outermost)
                g_pending.clear();
            work();
        });
    }
    if (!outermost) {
        // Joined an open transaction: nothing is committed yet.
        if (success)
            g_pending.append({parent, *success});
        return result.ok();
    }
    if (!result.ok()) {
        g_pending.clear();
        ShowTransactionFailure(result, parent);
        return false;
    }
    // Inner messages are shown first, in the order their calls finished, and the outermost call's
    // own message comes last.
    const QList<PendingSuccess> inner = std::exchange(g_pending, {});
    for (const PendingSuccess &pending : inner)
        Messages::show(pending.message, pending.parent);
    if (success)
        Messages::show(*success, parent);
    return true;
}

} // namespace

void ShowTransactionFailure(const TransactionResult &result, QWidget *parent)
{
    if (result.status == TransactionResult::Status::CheckFailed)
        Messages::show(result.message, parent);
    else
        ShowDatabaseError(result.message.text, DatabaseAction::Save, parent);
}

bool RunInTransaction(QWidget *parent, const std::function<void()> &work, const QString &successText,
                      const QString &successCaption)
{
    std::optional<MessageText> success;
    if (!successText.isEmpty())
        success = MessageText{successCaption, successText, MessageIcon::Information};
    return run(parent, work, success);
}

bool RunInTransaction(QWidget *parent, const std::function<void()> &work, const MessageText &success)
{
    return run(parent, work, success);
}

} // namespace lumora
