// What the main window's commands share: whether the register has a current asset, and the
// opening of a typed request that a later part of the client provides.
#pragma once

#include "commandtable.h"
#include "messages.h"
#include "registerview.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace lumora {

// The current asset, or nullopt when the register lists nothing.
inline std::optional<RegisterRow> CurrentRegisterRow(const CommandContext &context)
{
    return context.registerView ? context.registerView->currentRow() : std::nullopt;
}

// Registers a command of the main window unless a subsystem registered that name itself (its
// own command then stands); names lists what was added.
inline void AddShellCommand(CommandTable &table, QStringList &names, const QString &name, const QString &permission,
                            CommandTable::Handler handler)
{
    if (table.contains(name))
        return;
    table.add(name, permission, std::move(handler));
    names << name;
}

// A command that needs the current asset: with the list empty it says emptyText before any
// right is asked; otherwise act gets the current row.
inline void AddOnCurrentAsset(CommandTable &table, QStringList &names, const char *name, const char *emptyText,
                              std::function<void(const RegisterRow &, const CommandContext &)> act)
{
    AddShellCommand(table, names, QString::fromUtf8(name), QString(),
                    [emptyText = QString::fromUtf8(emptyText), act = std::move(act)](const CommandContext &context) {
                        const std::optional<RegisterRow> row = CurrentRegisterRow(context);
                        if (!row) {
                            Messages::info(QStringLiteral("提示"), emptyText, context.parent);
                            return;
                        }
                        act(*row, context);
                    });
}

// Opens the window of the request and returns what it gives back (true for a window that gives
// nothing); "该功能尚未提供。" and nullopt while nobody provides it.
template <typename Request> auto OpenRequest(const Request &request, const CommandContext &context)
{
    auto result = CommandTable::instance().open(request, context);
    if (!result)
        CommandTable::NotProvided(context.parent);
    return result;
}

} // namespace lumora
