/*
 * Each check takes a field's text on exit and returns the text to put back, with an optional
 * refusal message. Emptiness is judged on the trimmed text, while accepted and refused text come
 * back untrimmed, as typed.
 */
#include "fieldchecks.h"

#include "money.h"

namespace lumora {

ExitCheckOutcome CurrencyCheckOnExit(const QString &text, MoneyCheckText message)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {QStringLiteral("0"), std::nullopt};
    // Money::parse sees the trimmed text, so spaces around an amount do not refuse it, yet the
    // text kept still has them.
    if (Money::parse(trimmed))
        return {text, std::nullopt};
    const QString refusal = message == MoneyCheckText::NotCurrency
                                ? QStringLiteral("输入的不是货币型数据！请检查。")
                                : QStringLiteral("输入的数据不合法！请检查。");
    return {text, MessageText{QStringLiteral("提示"), refusal, MessageIcon::Critical}};
}

ExitCheckOutcome IntegerCheckOnExit(const QString &text, const IntegerFieldRule &rule)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {rule.defaultText, std::nullopt};
    // Only the exact text "0" turns into "1"; "00" or "-0" pass the integer test below and stay as
    // typed.
    if (rule.zeroBecomesOne && trimmed == u"0")
        return {QStringLiteral("1"), std::nullopt};
    bool ok = false;
    // A base-10 toInt fails on non-digits and on anything outside the 32-bit signed range, such as
    // "2147483648", which ends in the refusal.
    trimmed.toInt(&ok, 10);
    if (ok)
        return {text, std::nullopt};
    const QString refusal =
        rule.message == IntegerCheckText::Standard
            ? QStringLiteral("输入的数据已经超过整型数据长度！整型数据长度只有10位。")
            : QStringLiteral("输入的批量增加数据已经超过整型数据长度！整型数据长度只有10位。");
    return {text, MessageText{QStringLiteral("提示"), refusal, MessageIcon::Critical}};
}

ExitCheckOutcome DefaultOnEmptyExit(const QString &text, const QString &defaultText)
{
    if (text.trimmed().isEmpty())
        return {defaultText, std::nullopt};
    return {text, std::nullopt};
}

} // namespace lumora
