// The reversible text cipher that protects settings values and operator passwords.
#pragma once

#include <QByteArray>
#include <QString>

namespace lumora {

// CAST-128 in 8-bit cipher feedback under a key derived from a key string, with Base64 as
// the stored form. Every call starts afresh, so equal inputs always give equal stored texts
// and either program can read what the other wrote. Nothing is ever reported: an undecodable
// or wrongly keyed text simply gives some other (possibly empty) value.
class StringCipher {
public:
    // Settings values, as UTF-16LE code units, under LumoraConfig's settings key.
    static QString EncryptIniValue(const QString &value);
    static QString DecryptIniValue(const QString &stored);
    // Operator passwords, as legacy-text bytes (EncodeLegacyText), under LumoraConfig's
    // password key.
    static QString EncryptPassword(const QString &password);
    static QString DecryptPassword(const QString &stored);

    // The same with an explicit key string.
    static QString EncryptIniValue(const QString &value, const QString &keyString);
    static QString DecryptIniValue(const QString &stored, const QString &keyString);
    static QString EncryptPassword(const QString &password, const QString &keyString);
    static QString DecryptPassword(const QString &stored, const QString &keyString);

    // The byte layer: as many bytes out as in, no header or padding.
    static QByteArray Encipher(const QByteArray &plain, const QString &keyString);
    static QByteArray Decipher(const QByteArray &enciphered, const QString &keyString);

    // Decodes whole groups of four characters only; "=" ends a group early (the group gives
    // fewer bytes and decoding goes on with the next group); characters outside the Base64
    // alphabet are skipped before grouping; fewer than four characters give nothing.
    static QByteArray DecodeBase64(const QString &text);

    // One CAST-128 block operation (8 bytes) under a raw key of 5 to 16 bytes; keys of at
    // most 80 bits use 12 rounds. Returns an empty array for a wrong block or key size.
    static QByteArray Cast128EncryptBlock(const QByteArray &key, const QByteArray &block);
};

} // namespace lumora
