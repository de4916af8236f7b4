/*
 * Asks for the administrator's password in a masked box and turns the check's outcome into yes or
 * no, with a message only on a refusal or a database error.
 */
#include "adminpasswordcheck.h"

#include "adminpassword.h"
#include "databaseerror.h"
#include "db.h"
#include "dialogs.h"
#include "messages.h"

namespace lumora {

bool AdminPasswordCheck(QWidget *parent, const QString &refusal)
{
    // Masked: the password is typed at the server, often with others around.
    const QString typed = Dialogs::getText(parent, QStringLiteral("密码验证"),
                                           QStringLiteral("系统管理员密码：      "), QLineEdit::Password);
    try {
        switch (CheckAdminPassword(typed)) {
        case AdminPasswordResult::Empty:
            return false;
        case AdminPasswordResult::Passed:
            return true;
        case AdminPasswordResult::Refused:
            Messages::show({QStringLiteral("提示"), refusal, MessageIcon::Critical}, QMessageBox::Ok,
                           QMessageBox::NoButton, parent);
            return false;
        }
    } catch (const DbError &error) {
        // A database error is shown as a read failure and the command is refused through the
        // return below.
        ShowDatabaseError(error, DatabaseAction::Read, parent);
    }
    return false;
}

} // namespace lumora
