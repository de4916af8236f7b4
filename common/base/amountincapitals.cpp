#include "amountincapitals.h"

#include <cstdint>

namespace lumora {

namespace {

const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// The unit of a digit inside its group of four, by position counted from 0 at the right.
QString UnitInGroup(int position)
{
    static const QString units[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                    QStringLiteral("仟")};
    return units[position % 4];
}

// The unit that closes a group: 元, 万, 亿, then 万 again for the 万亿.
QString GroupUnit(int group)
{
    static const QString units[] = {QStringLiteral("元"), QStringLiteral("万"), QStringLiteral("亿"),
                                    QStringLiteral("万")};
    return units[group % 4];
}

QString YuanText(std::uint64_t yuan)
{
    if (yuan == 0)
        return {};
    QString digits = QString::number(yuan);
    QString text;
    int zeros = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const int position = int(digits.size()) - 1 - i; // 0 is the units digit
        const int digit = digits.at(i).digitValue();
        const bool groupEnd = position % 4 == 0;
        const int group = position / 4;
        if (digit != 0) {
            if (zeros > 0)
                text += kNumerals.at(0);
            text += kNumerals.at(digit) + UnitInGroup(position);
            if (groupEnd)
                text += GroupUnit(group);
            zeros = 0;
            continue;
        }
        ++zeros;
        if (!groupEnd)
            continue;
        // A zero closing its group still writes 元 and 亿; a 万 only over digits of its own.
        const bool ownDigits = digits.mid(qMax(0, i - 3), qMin(i, 3) + 1).toULongLong() != 0;
        if (group % 2 == 0 || ownDigits)
            text += GroupUnit(group);
    }
    return text;
}

} // namespace

QString AmountInCapitals(Money amount)
{
    const std::int64_t units = amount.units();
    // The size in ten-thousandths: the most negative amount has no positive counterpart.
    const std::uint64_t size = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    // Rounded once as the figures beside the words are (Money::toText(2)): a half away from zero,
    // so the words spell the amount printed.
    std::uint64_t fen = size / 100;
    if (size % 100 >= 50)
        ++fen;
    const std::uint64_t yuan = fen / 100;
    const int jiao = int(fen % 100 / 10);
    const int cents = int(fen % 10);

    QString text = units < 0 && fen > 0 ? QStringLiteral("负") : QString();
    text += YuanText(yuan);
    if (jiao != 0)
        text += kNumerals.at(jiao) + QStringLiteral("角");
    if (cents != 0)
        text += kNumerals.at(cents) + QStringLiteral("分");
    else
        text += QStringLiteral("整");
    return text;
}

} // namespace lumora
