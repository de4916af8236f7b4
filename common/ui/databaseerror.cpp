/*
 * Both overloads reduce to the text form, which puts a line naming a read or save failure above
 * the server's message.
 */
#include "databaseerror.h"

#include "messages.h"

namespace lumora {

QString DatabaseErrorText(DatabaseAction action, const QString &serverText)
{
    // Every action but Save is headed as a read failure.
    const QString head =
        action == DatabaseAction::Save ? QStringLiteral("保存数据失败：") : QStringLiteral("读取数据失败：");
    return head + u'\n' + serverText;
}

void ShowDatabaseError(const DbError &error, DatabaseAction action, QWidget *parent)
{
    ShowDatabaseError(error.message(), action, parent);
}

void ShowDatabaseError(const QString &serverText, DatabaseAction action, QWidget *parent)
{
    Messages::databaseError(DatabaseErrorText(action, serverText), parent);
}

} // namespace lumora
