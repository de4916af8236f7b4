/*
 * Trims text, returning an empty rather than null string.
 */
#include "storedtext.h"

namespace lumora {

QString StoredText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

} // namespace lumora
