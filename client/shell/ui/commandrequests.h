// What the main window's commands share: whether the register has a current asset, and the
// opening of a typed request that a later part of the client provides.
#pragma once

#include "commandtable.h"
#include "registerview.h"

#include <QStringList>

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

// Opens the window of the request; "该功能尚未提供。" while nobody provides it.
template <typename Request> bool OpenRequest(const Request &request, const CommandContext &context)
{
    if (CommandTable::instance().open(request, context))
        return true;
    CommandTable::NotProvided(context.parent);
    return false;
}

} // namespace lumora
