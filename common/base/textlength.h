// Text lengths as the database counts them: characters (code points), so a character outside
// the Basic Multilingual Plane (𠀀, often met in names) counts once and is never cut in half.
#pragma once

#include <QString>

namespace lumora {

// Characters of text; a surrogate pair counts once, a lone surrogate once.
int CharacterCount(QStringView text);
// The first count characters of text, never ending inside a surrogate pair.
QString LeftCharacters(const QString &text, int count);

} // namespace lumora
