/*
 * Holds the wording of partial payment and partial refund, and builds the amount check and the
 * confirmation text from it. PartialWordsOf picks one of two fixed word sets by kind.
 * PartialAmountOnExit runs the shared currency check first, then caps the amount at what is due.
 * PartialQuestion joins the labels, both figures and PartialRemaining's difference into one
 * question. The word sets are built once, on first use.
 */
#include "partialsettlement.h"

namespace lumora {

const PartialSettlementWords &PartialWordsOf(SettlementKind kind)
{
    static const PartialSettlementWords payment{QStringLiteral("采购入库--向供货商支付部分款"),
                                                QStringLiteral("入库单号"),
                                                QStringLiteral("应付金额"),
                                                QStringLiteral("本次实付"),
                                                QStringLiteral("未付金额"),
                                                QStringLiteral("未付"),
                                                QStringLiteral("本次实付金额不得大于应付金额！"),
                                                QStringLiteral("还没有选择好要入库的商品！")};
    static const PartialSettlementWords refund{QStringLiteral("采购退货--供应商部分退款"),
                                               QStringLiteral("出库单号"),
                                               QStringLiteral("应退金额"),
                                               QStringLiteral("本次实退"),
                                               QStringLiteral("未退金额"),
                                               QStringLiteral("未退"),
                                               QStringLiteral("本次实退金额不得大于应退金额！"),
                                               QStringLiteral("还没有选择好要出库的商品！")};
    // Any kind other than Payment gets the refund words.
    return kind == SettlementKind::Payment ? payment : refund;
}

ExitCheckOutcome PartialAmountOnExit(SettlementKind kind, const QString &text, Money due)
{
    ExitCheckOutcome outcome = CurrencyCheckOnExit(text);
    if (outcome.refused())
        return outcome;
    // The amount is compared only once the currency check has accepted the text. For example, with
    // due 50 and 60 typed, the field is reset to due's display text, and the refusal carries the
    // kind's tooHigh words with a critical icon.
    if (*Money::parse(outcome.text) > due) {
        outcome.text = due.toDisplayText();
        outcome.refusal =
            MessageText{QStringLiteral("错误"), PartialWordsOf(kind).tooHigh, MessageIcon::Critical};
    }
    return outcome;
}

QString PartialRemaining(Money due, Money now)
{
    return (due - now).toText(2);
}

MessageText PartialQuestion(SettlementKind kind, Money due, Money now)
{
    const PartialSettlementWords &w = PartialWordsOf(kind);
    // For a payment with due 100 and now 30, this gives
    // 应付金额【100.00】元，本次实付〖30.00〗元，还有〖70.00〗元未付，是否确认？
    return {QStringLiteral("提示"),
            w.dueLabel + QStringLiteral("【") + due.toText(2) + QStringLiteral("】元，") + w.nowLabel +
                QStringLiteral("〖") + now.toText(2) + QStringLiteral("〗元，还有〖") +
                PartialRemaining(due, now) + QStringLiteral("〗元") + w.remainingWord +
                QStringLiteral("，是否确认？"),
            MessageIcon::Question};
}

MessageText PartialNoLines(SettlementKind kind)
{
    return {QStringLiteral("提示"), PartialWordsOf(kind).noLines};
}

} // namespace lumora
