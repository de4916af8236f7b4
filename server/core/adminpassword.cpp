/*
 * Makes one query for the administrator's stored pass value and compares the deciphered value with
 * the input as plain strings. An empty trimmed input returns before the database is touched.
 */
#include "adminpassword.h"

#include "db.h"
#include "stringcipher.h"

namespace lumora {

AdminPasswordResult CheckAdminPassword(const QString &typed)
{
    const QString input = typed.trimmed();
    if (input.isEmpty())
        return AdminPasswordResult::Empty;
    const QVariant stored =
        QueryValue(QStringLiteral("SELECT pass FROM operator WHERE czy=?"), {kAdministrator});
    if (!stored.isValid())
        return AdminPasswordResult::Refused;
    return StringCipher::DecryptPassword(stored.toString()) == input ? AdminPasswordResult::Passed
                                                                     : AdminPasswordResult::Refused;
}

} // namespace lumora
