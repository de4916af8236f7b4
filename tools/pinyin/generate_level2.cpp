// Writes the level-2 pinyin initials table (client/common/core/pinyinlevel2table.inc).
//
// GB2312 orders its level-2 characters by radical, so their initials cannot be ranges of
// codes; this program reads each one's Mandarin reading from ICU's Han-Latin transliterator
// once, and the result is kept in the source tree. Readings ICU gets wrong for a search code
// (strokes and radicals go by their common names, and a few characters by the reading
// operators type) are fixed in kOverrides below.
//
// Run: cmake --build <build> --target pinyin_level2_table
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Override {
    const char *character;
    char letter;
};

// Strokes and radicals by their common names (丨 竖, 丿 撇, 丶 点, 亻 单人旁, 冂 同字框, 刂 and 匕
// as operators know them), and characters whose usual reading starts with another letter than
// ICU's first reading.
constexpr Override kOverrides[] = {
    {"亍", 'c'}, {"丌", 'j'}, {"兀", 'w'}, {"丐", 'g'}, {"廿", 'n'}, {"卅", 's'}, {"丕", 'p'}, {"噩", 'e'},
    {"丨", 's'}, {"丿", 'p'}, {"丶", 'd'}, {"亻", 'd'}, {"冂", 't'}, {"刂", 'p'}, {"匕", 'b'}, {"鼗", 't'},
    {"鼾", 'h'}, {"齄", 'z'}, {"噁", 'e'}, {"啫", 'z'}, {"媞", 't'}, {"焗", 'j'}, {"癥", 'z'}, {"后", 'h'},
    // ICU gives an old reading first: 芎 xiōng, 碡 zhóu, 蚵 kē, 豉 chǐ, 蹒 pán are the usual ones.
    {"芎", 'x'}, {"碡", 'z'}, {"蚵", 'k'}, {"豉", 'c'}, {"蹒", 'p'},
};

// Characters outside GB2312 level 2 that the table carries as well.
constexpr const char *kExtra[] = {"噁", "啫", "媞", "焗", "癥", "后"};

struct Row {
    std::uint16_t code;
    std::string character; // UTF-8
    char letter;
};

std::string toUtf8(const icu::UnicodeString &text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

class Gbk {
public:
    Gbk()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open("GBK", &status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("GBK converter: ") + u_errorName(status));
    }
    ~Gbk() { ucnv_close(m_converter); }
    Gbk(const Gbk &) = delete;
    Gbk &operator=(const Gbk &) = delete;

    icu::UnicodeString decode(std::uint16_t code)
    {
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString character(bytes, 2, m_converter, status);
        if (U_FAILURE(status))
            throw std::runtime_error("GBK code " + std::to_string(code) + ": " + u_errorName(status));
        return character;
    }

    std::uint16_t encode(const icu::UnicodeString &character)
    {
        char bytes[4] = {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = character.extract(bytes, sizeof bytes, m_converter, status);
        if (U_FAILURE(status) || length != 2)
            throw std::runtime_error("not a two-byte GBK character: " + toUtf8(character));
        return std::uint16_t((std::uint8_t(bytes[0]) << 8) | std::uint8_t(bytes[1]));
    }

private:
    UConverter *m_converter = nullptr;
};

// The lower-case initial of ICU's reading, or 0 when it gives no Latin reading.
char initialOf(icu::Transliterator &hanLatin, const icu::UnicodeString &character)
{
    icu::UnicodeString reading(character);
    hanLatin.transliterate(reading);
    reading.trim();
    if (reading.isEmpty() || reading == character)
        return 0;
    const UChar first = reading.charAt(0);
    if (first >= u'A' && first <= u'Z')
        return char(first - u'A' + 'a');
    if (first >= u'a' && first <= u'z')
        return char(first);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: lumora_generate_pinyin_level2 <pinyinlevel2table.inc>\n";
        return 2;
    }
    try {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> hanLatin(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            std::cerr << "Han-Latin transliterator: " << u_errorName(status) << '\n';
            return 1;
        }
        Gbk gbk;

        std::map<std::uint16_t, Row> rows;
        for (int lead = 0xD8; lead <= 0xF7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const auto code = std::uint16_t(lead << 8 | trail);
                const icu::UnicodeString character = gbk.decode(code);
                if (character.length() != 1 || character.charAt(0) == 0xFFFD || character.charAt(0) == 0x1A)
                    throw std::runtime_error("GB2312 level 2 has a gap at " + std::to_string(code));
                rows[code] = {code, toUtf8(character), initialOf(*hanLatin, character)};
            }
        }
        for (const char *extra : kExtra) {
            const auto character = icu::UnicodeString::fromUTF8(extra);
            const std::uint16_t code = gbk.encode(character);
            rows[code] = {code, extra, initialOf(*hanLatin, character)};
        }

        for (const Override &fix : kOverrides) {
            const std::uint16_t code = gbk.encode(icu::UnicodeString::fromUTF8(fix.character));
            auto row = rows.find(code);
            if (row == rows.end())
                throw std::runtime_error(std::string("override outside the table: ") + fix.character);
            if (row->second.letter != fix.letter)
                std::cerr << "override " << fix.character << ": "
                          << (row->second.letter ? row->second.letter : '-') << " -> " << fix.letter << '\n';
            row->second.letter = fix.letter;
        }

        int missing = 0;
        std::array<int, 26> perLetter{};
        for (const auto &[code, row] : rows) {
            if (!row.letter) {
                std::cerr << "no reading: " << row.character << '\n';
                ++missing;
            } else {
                ++perLetter[row.letter - 'a'];
            }
        }
        if (missing) {
            std::cerr << missing << " characters without a reading; give them an override\n";
            return 1;
        }

        std::ofstream out(argv[1], std::ios::binary);
        out << "// Level-2 pinyin initials keyed by GBK code, in ascending order of code.\n"
               "// Written by tools/pinyin/generate_level2.cpp; change that program, not this file.\n";
        for (const auto &[code, row] : rows) {
            char line[64];
            std::snprintf(line, sizeof line, "{0x%04X, '%c'}, // ", code, row.letter);
            out << line << row.character << '\n';
        }
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);

        std::cerr << rows.size() << " rows;";
        for (int letter = 0; letter < 26; ++letter)
            if (perLetter[letter])
                std::cerr << ' ' << char('A' + letter) << ' ' << perLetter[letter];
        std::cerr << '\n';
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
