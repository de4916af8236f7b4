// The operators' names in the order they were added: the pick list of every window that
// filters or records by operator (log viewer, document searches).
#pragma once

#include <QStringList>

namespace lumora {

// Throws DbError.
QStringList OperatorNames();

} // namespace lumora
