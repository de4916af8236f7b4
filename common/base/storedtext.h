// Text as the tables store it.
#pragma once

#include <QString>

namespace lumora {

// Trimmed, and never null: an empty edit gives a null string, which would be bound as NULL
// into the NOT NULL text columns (they hold '').
QString StoredText(const QString &text);

} // namespace lumora
