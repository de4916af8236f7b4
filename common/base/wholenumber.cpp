/*
 * Parses a strictly formatted signed integer by hand, digit by digit, returning nullopt at the
 * first non-digit or overflow.
 */
#include "wholenumber.h"

namespace lumora {

std::optional<qint64> ParseWholeNumber(const QString &text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        pos = 1;
    }
    // Empty text or a lone sign gives nullopt.
    if (pos == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Each step is checked: "9223372036854775808" overflows and gives nullopt.
        if (__builtin_mul_overflow(value, qint64(10), &value) ||
            __builtin_add_overflow(value, qint64(c - u'0'), &value))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace lumora
