// A code read as a whole number, strictly: what the running numbers of asset and item codes
// accept.
#pragma once

#include <QString>

#include <optional>

namespace lumora {

// An optional "+" or "-" and at least one ASCII digit, nothing else (no blanks, no full-width
// digits); nullopt for anything else or a value beyond 64 bits.
std::optional<qint64> ParseWholeNumber(const QString &text);

} // namespace lumora
