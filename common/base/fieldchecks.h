// What number and money fields do when the operator leaves them: a default for an emptied
// field, or a refusal that keeps the wrong text and sends the focus back.
#pragma once

#include "messagekind.h"

#include <QString>

#include <optional>

namespace lumora {

struct ExitCheckOutcome {
    // The field's text after leaving it; with a refusal, after its message (the wrong text as
    // typed, or what replaces it).
    QString text;
    std::optional<MessageText> refusal; // set: show it and give the field the focus again

    bool refused() const { return refusal.has_value(); }
};

enum class MoneyCheckText {
    NotCurrency, // "输入的不是货币型数据！请检查。"
    Invalid, // "输入的数据不合法！请检查。" (net residual rate, custom numeric search fields)
};

// Empty becomes "0"; a valid amount stays as typed.
ExitCheckOutcome CurrencyCheckOnExit(const QString &text,
                                     MoneyCheckText message = MoneyCheckText::NotCurrency);

enum class IntegerCheckText {
    Standard, // "输入的数据已经超过整型数据长度！整型数据长度只有10位。"
    BatchAdd, // "输入的批量增加数据已经超过整型数据长度！整型数据长度只有10位。"
};

struct IntegerFieldRule {
    QString defaultText = QStringLiteral("1"); // "1" for moved or split quantities, "0" for counts and limits
    bool zeroBecomesOne = false;               // stock lines, splits and accessories
    IntegerCheckText message = IntegerCheckText::Standard;
};

// Empty becomes the default; anything that is not a 32-bit signed integer is refused.
ExitCheckOutcome IntegerCheckOnExit(const QString &text, const IntegerFieldRule &rule = {});

// Empty becomes the default; nothing else is tested.
ExitCheckOutcome DefaultOnEmptyExit(const QString &text, const QString &defaultText);

} // namespace lumora
