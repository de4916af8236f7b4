// The rights test that every guarded command runs before it acts.
#pragma once

#include <QString>

class QWidget;

namespace lumora {

// Reads the logged-in operator's right afresh; refuses with the one refusal message when the
// column is not granted or the operator's row is gone. A database failure shows the standard
// error dialog and refuses as well.
bool CheckPermission(const QString &column, QWidget *parent = nullptr);

// The same for a given operator (the test above uses the session's current operator).
bool CheckPermissionFor(const QString &operatorName, const QString &column, QWidget *parent = nullptr);

} // namespace lumora
