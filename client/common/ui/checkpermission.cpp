/*
 * Checks whether the current operator or a named operator holds the permission behind a column. A
 * database error is reported and counts as no permission, and a refusal is shown to the operator
 * before false is returned.
 */
#include "checkpermission.h"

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
        Messages::databaseError(error.message(), parent);
        return false;
    }
    if (!granted)
        Messages::show(PermissionRefusal(), QMessageBox::Ok, QMessageBox::NoButton, parent);
    return granted;
}

} // namespace lumora
