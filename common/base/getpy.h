// Pinyin initials: the search code (`pyjm`) of names, so that 办公桌 is found by typing BGZ.
#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace lumora {

// Every Chinese character of the text replaced by the initial of its reading; everything else,
// including each half of a surrogate pair, copied. The result has as many UTF-16 code units as
// the text. Letters of level-2 characters are mostly lower case: callers upper-case the code.
QString GetPY(const QString &text);

// The initial of one character by its GBK code: the level-1 ranges give upper-case letters,
// the level-2 table its own letter; nullopt for any other character.
std::optional<QChar> GetPYChar(QChar character);

} // namespace lumora
