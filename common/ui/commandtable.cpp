#include "commandtable.h"

#include "checkpermission.h"
#include "databaseerror.h"
#include "messages.h"

namespace lumora {

CommandTable &CommandTable::instance()
{
    static CommandTable table;
    return table;
}

void CommandTable::add(const QString &name, const QString &permission, Handler handler)
{
    m_commands.insert(name, {permission, std::move(handler)});
}

void CommandTable::remove(const QString &name)
{
    m_commands.remove(name);
}

bool CommandTable::run(const QString &name, const CommandContext &context) const
{
    const auto found = m_commands.constFind(name);
    if (found == m_commands.cend() || !found->handler) {
        NotProvided(context.parent);
        return false;
    }
    if (!found->permission.isEmpty() && !CheckPermission(found->permission, context.parent))
        return false;
    // A copy: the handler may replace its own registration while it runs.
    const Handler handler = found->handler;
    try {
        handler(context);
    } catch (const DbError &error) {
        // A window that failed to read what it shows: the standard error dialog, never a
        // crash out of the menu's signal.
        ShowDatabaseError(error, DatabaseAction::Read, context.parent);
    }
    return true;
}

void CommandTable::NotProvided(QWidget *parent)
{
    Messages::info(QStringLiteral("提示"), QStringLiteral("该功能尚未提供。"), parent);
}

} // namespace lumora
