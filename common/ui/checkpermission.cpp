/*
 * Tells whether an operator holds a column's right, reading it afresh on each call and showing any
 * refusal or error itself, so callers only test the bool.
 */
#include "checkpermission.h"

#include "databaseerror.h"
#include "db.h"
#include "messages.h"
#include "permissions.h"
#include "session.h"

namespace lumora {

bool CheckPermission(const QString &column, QWidget *parent)
{
    return CheckPermissionFor(Session::instance().CurrentOperator, column, parent);
}

bool CheckPermissionFor(const QString &operatorName, const QString &column, QWidget *parent)
{
    bool granted = false;
    try {
        granted = OperatorHasPermission(operatorName, column);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, parent);
        // A failed read shows only the error dialog, not the refusal message.
        return false;
    }
    if (!granted)
        Messages::show(PermissionRefusal(), parent);
    return granted;
}

} // namespace lumora
