// The built-in administrator's password check that guards the server's dangerous commands.
#pragma once

#include <QString>

namespace lumora {

enum class AdminPasswordResult { Empty, Passed, Refused };

// "系统管理员"'s stored password deciphered and compared with the trimmed input, exactly.
// An empty input is no attempt; without that operator every input is refused.
AdminPasswordResult CheckAdminPassword(const QString &typed);

inline const QString kAdministrator = QStringLiteral("系统管理员");

} // namespace lumora
