/*
 * Turns text into stored Base64 strings and back through a byte cipher. Each text call chooses a
 * byte form (UTF-16LE for settings values, legacy-text bytes for passwords), runs it through
 * Encipher or Decipher, and encodes or decodes Base64; the one-argument forms only supply
 * LumoraConfig's key string. Encipher and Decipher build a new FeedbackCipher for every value, so
 * no state carries over between calls. DecodeBase64 is a hand-written decoder, and
 * Cast128EncryptBlock offers one raw block operation.
 */
#include "stringcipher.h"

#include "legacytext.h"
#include "lumoraconfig.h"

#include <QCryptographicHash>

#include <cryptopp/cast.h>

#include <array>
#include <cstring>

namespace lumora {

namespace {

constexpr int kBlockSize = CryptoPP::CAST128::BLOCKSIZE;
constexpr int kKeySize = 16;
using Block = std::array<CryptoPP::byte, kBlockSize>;

// 8-bit cipher feedback over CAST-128. One object serves exactly one value: the shift
// register starts from the encrypted zero block each time.
class FeedbackCipher {
public:
    explicit FeedbackCipher(const QString &keyString)
    {
        // Key strings are plain ASCII; UTF-8 only matters for an unusual override.
        const QByteArray digest = QCryptographicHash::hash(keyString.toUtf8(), QCryptographicHash::Sha1);
        // The key is the first 16 bytes of the 20-byte SHA-1 digest of the key string.
        m_cast.SetKey(reinterpret_cast<const CryptoPP::byte *>(digest.constData()), kKeySize);
        // The register starts as the zero block enciphered under this key, so it depends on the
        // key alone and equal inputs always give equal outputs.
        const Block zero{};
        m_cast.ProcessBlock(zero.data(), m_register.data());
    }

    QByteArray run(const QByteArray &in, bool enciphering)
    {
        QByteArray out(in.size(), Qt::Uninitialized);
        Block keyStream;
        for (qsizetype i = 0; i < in.size(); ++i) {
            // Each byte costs one block encryption of the register, of which only the first
            // keystream byte is used.
            m_cast.ProcessBlock(m_register.data(), keyStream.data());
            const auto inByte = CryptoPP::byte(in[i]);
            const auto outByte = CryptoPP::byte(inByte ^ keyStream[0]);
            out[i] = char(outByte);
            std::memmove(m_register.data(), m_register.data() + 1, kBlockSize - 1);
            // The register always takes the ciphertext byte: the output when enciphering, the
            // input when deciphering, which is what lets one loop serve both directions.
            m_register[kBlockSize - 1] = enciphering ? outByte : inByte;
        }
        return out;
    }

private:
    CryptoPP::CAST128::Encryption m_cast;
    Block m_register{};
};

// Value of a standard Base64 alphabet character; '=' and every other character give -1, and
// DecodeBase64 tells '=' apart itself.
int base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

QByteArray toUtf16Le(const QString &text)
{
    // Low byte first for each code unit, so "A" becomes 0x41 0x00; a surrogate pair is written as
    // its two units.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = char(unit & 0xff);
        bytes[2 * i + 1] = char(unit >> 8);
    }
    return bytes;
}

// Built by hand rather than through a decoder so that any code unit, even half of a
// surrogate pair left by a wrong key, comes back unchanged.
QString fromUtf16Le(const QByteArray &bytes)
{
    // An odd trailing byte is dropped.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return text;
}

QString toBase64Text(const QByteArray &bytes)
{
    // Base64 output is ASCII, so Latin-1 converts it unchanged.
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Forms without a key string take it from LumoraConfig and defer to the explicit-key overloads.
QString StringCipher::EncryptIniValue(const QString &value)
{
    return EncryptIniValue(value, LumoraConfig::instance().settingsKey);
}

QString StringCipher::DecryptIniValue(const QString &stored)
{
    return DecryptIniValue(stored, LumoraConfig::instance().settingsKey);
}

QString StringCipher::EncryptPassword(const QString &password)
{
    return EncryptPassword(password, LumoraConfig::instance().passwordKey);
}

QString StringCipher::DecryptPassword(const QString &stored)
{
    return DecryptPassword(stored, LumoraConfig::instance().passwordKey);
}

QString StringCipher::EncryptIniValue(const QString &value, const QString &keyString)
{
    return toBase64Text(Encipher(toUtf16Le(value), keyString));
}

QString StringCipher::DecryptIniValue(const QString &stored, const QString &keyString)
{
    return fromUtf16Le(Decipher(DecodeBase64(stored), keyString));
}

QString StringCipher::EncryptPassword(const QString &password, const QString &keyString)
{
    // Stored passwords come from machines whose code page is 936; its wider form carries
    // every character, so a password is stored as typed.
    return toBase64Text(Encipher(EncodeLegacyText(password), keyString));
}

QString StringCipher::DecryptPassword(const QString &stored, const QString &keyString)
{
    return DecodeLegacyText(Decipher(DecodeBase64(stored), keyString));
}

QByteArray StringCipher::Encipher(const QByteArray &plain, const QString &keyString)
{
    // Empty input gives empty output without deriving a key.
    if (plain.isEmpty())
        return {};
    return FeedbackCipher(keyString).run(plain, true);
}

QByteArray StringCipher::Decipher(const QByteArray &enciphered, const QString &keyString)
{
    if (enciphered.isEmpty())
        return {};
    return FeedbackCipher(keyString).run(enciphered, false);
}

QByteArray StringCipher::DecodeBase64(const QString &text)
{
    QByteArray out;
    // The check counts raw characters, skipped ones included.
    if (text.size() < 4)
        return out;
    out.reserve(text.size() / 4 * 3);

    quint32 bits = 0;
    int taken = 0;  // characters of the current group, "=" included
    int digits = 0; // alphabet characters before the group's first "="
    bool ended = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const int digit = base64Digit(c);
        if (digit < 0 && c != u'=')
            continue;
        // After an '=' later alphabet characters still fill the group but add no bits.
        if (digit < 0)
            ended = true;
        else if (!ended) {
            bits = (bits << 6) | quint32(digit);
            ++digits;
        }
        if (++taken < 4)
            continue;
        // A group of n digits carries n - 1 whole bytes; left-align them in 24 bits.
        bits <<= 6 * (4 - digits);
        // For "QQ==": digits is 2, bits 1040 shifted left 12 gives 4259840, and one byte (4259840
        // >> 16) & 0xff = 0x41 is appended.
        for (int i = 0; i < digits - 1; ++i)
            out.append(char((bits >> (16 - 8 * i)) & 0xff));
        bits = 0;
        taken = 0;
        digits = 0;
        ended = false;
    }
    return out;
}

QByteArray StringCipher::Cast128EncryptBlock(const QByteArray &key, const QByteArray &block)
{
    // Sizes are checked first, so a wrong one gives an empty array rather than reaching the
    // library's key setup.
    if (block.size() != kBlockSize || key.size() < int(CryptoPP::CAST128::MIN_KEYLENGTH) ||
        key.size() > int(CryptoPP::CAST128::MAX_KEYLENGTH))
        return {};
    CryptoPP::CAST128::Encryption cast(reinterpret_cast<const CryptoPP::byte *>(key.constData()),
                                       size_t(key.size()));
    QByteArray out(kBlockSize, Qt::Uninitialized);
    cast.ProcessBlock(reinterpret_cast<const CryptoPP::byte *>(block.constData()),
                      reinterpret_cast<CryptoPP::byte *>(out.data()));
    return out;
}

} // namespace lumora
