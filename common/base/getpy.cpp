#include "getpy.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace lumora {

namespace {

// GB2312 level 1 is in pinyin order: one range of codes per initial (none for I, U, V).
struct Level1Range {
    std::uint16_t from;
    std::uint16_t to;
    char letter;
};

constexpr Level1Range kLevel1[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

// Level 2 is ordered by radical, so each character has its own row. Keyed by GBK code: looking
// up the code is looking up the character the code stands for.
struct Level2Entry {
    std::uint16_t code;
    char letter;
};

constexpr Level2Entry kLevel2[] = {
#include "pinyinlevel2table.inc"
};

constexpr bool byCode(const Level2Entry &a, const Level2Entry &b)
{
    return a.code < b.code;
}

static_assert(std::size(kLevel2) == 3014);
static_assert(std::is_sorted(std::begin(kLevel2), std::end(kLevel2), byCode));

constexpr std::uint16_t kQuestionMarkCode = '?' << 8;

// The character's GBK bytes as one number, b0 * 256 + b1 (b1 = 0 for a single byte); a
// character GBK cannot represent is "?".
std::uint16_t gbkCode(QChar character)
{
    if (character.unicode() < 0x80)
        return std::uint16_t(character.unicode() << 8);
    // Alone, a surrogate half has no GBK form; the encoder would also keep a high half back
    // and spoil the next character.
    if (character.isSurrogate())
        return kQuestionMarkCode;
    // Stateless once surrogates are kept away, so one encoder per thread serves every call.
    thread_local QStringEncoder encoder("GBK");
    char bytes[8];
    const char *end = encoder.appendToBuffer(bytes, QStringView(&character, 1));
    const auto length = end - bytes;
    if (length <= 0)
        return kQuestionMarkCode;
    const auto b0 = std::uint8_t(bytes[0]);
    const auto b1 = length > 1 ? std::uint8_t(bytes[1]) : std::uint8_t(0);
    return std::uint16_t(b0 << 8 | b1);
}

std::optional<QChar> level1Letter(std::uint16_t code)
{
    const auto after = std::upper_bound(std::begin(kLevel1), std::end(kLevel1), code,
                                        [](std::uint16_t c, const Level1Range &r) { return c < r.from; });
    if (after == std::begin(kLevel1) || code > std::prev(after)->to)
        return std::nullopt;
    return QChar(std::prev(after)->letter);
}

std::optional<QChar> level2Letter(std::uint16_t code)
{
    const auto entry = std::lower_bound(std::begin(kLevel2), std::end(kLevel2), Level2Entry{code, 0}, byCode);
    if (entry == std::end(kLevel2) || entry->code != code)
        return std::nullopt;
    return QChar(entry->letter);
}

} // namespace

std::optional<QChar> GetPYChar(QChar character)
{
    const std::uint16_t code = gbkCode(character);
    if (const auto letter = level1Letter(code))
        return letter;
    return level2Letter(code);
}

QString GetPY(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        const auto letter = GetPYChar(character);
        result.append(letter ? *letter : character);
    }
    return result;
}

} // namespace lumora
