// Texts as the bytes of the Chinese code page that stored passwords and the session protocol
// use, and the refusal of a text those bytes cannot carry.
#pragma once

#include "messagekind.h"

#include <QByteArray>
#include <QString>

namespace lumora {

// GB18030: every character of code page 936 (GBK) keeps the bytes it always had there, so
// values stored before still read back, and every other character is carried as well. The
// one character whose code page 936 byte GB18030 lacks, "€" (0x80), is written as 936 wrote
// it and read in both forms.
QByteArray EncodeLegacyText(const QString &text);
QString DecodeLegacyText(const QByteArray &bytes);

// False when the text does not come back unchanged from its bytes (a lone surrogate half).
bool IsStorableAsLegacyText(const QString &text);

// fieldName + "中有无法保存的字符，请改用其他字符！"
MessageText RejectUnstorableMessage(const QString &fieldName);

} // namespace lumora
