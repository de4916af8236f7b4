// freexl refuses a workbook whose shared-string table holds an empty string (LibreOffice writes
// one for a text cell without characters) and, losing the reason, hands back no workbook at all.
// This rewrites such a file so that each empty string is one placeholder character, which the
// reader shows as an empty cell again.
#pragma once

#include <QByteArray>

#include <optional>

namespace lumora {

// The character an empty shared string becomes.
inline constexpr char16_t XlsEmptyStringPlaceholder = u'\x01';

// The .xls file's bytes with every empty shared string filled; nullopt when there is none or the
// file's layout leaves no room (the caller then reports the file as it was).
std::optional<QByteArray> FillEmptySharedStrings(const QByteArray &file);

} // namespace lumora
