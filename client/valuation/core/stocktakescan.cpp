/*
 * Turns the scanner sequence's inputs into a value or a hint message. A blank asset number is
 * refused, and an unknown number has its own warning. The counted quantity passes only when its
 * trimmed text is a whole number of zero or more.
 */
#include "stocktakescan.h"

namespace lumora {

namespace {

MessageText Hint(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

} // namespace

std::optional<MessageText> CheckScannedNumber(const QString &number)
{
    if (number.trimmed().isEmpty())
        return Hint(QStringLiteral("请扫描资产的编号，或输入资产编号后按回车键！"));
    return std::nullopt;
}

MessageText UnknownAssetNumberMessage()
{
    return Hint(QStringLiteral("没有该编号的资产，请检查！"), MessageIcon::Warning);
}

std::optional<int> WholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

ScanQuantity CheckScanQuantity(const QString &text)
{
    // Blankness is tested before parsing so that " " gets the quantity prompt rather than the
    // not-a-number message; " 12 " passes as 12, while "-1" parses and is then stopped by the sign
    // check.
    if (text.trimmed().isEmpty())
        return {std::nullopt, Hint(QStringLiteral("请输入盘点数量！"))};
    const std::optional<int> quantity = WholeNumber(text);
    if (!quantity)
        return {std::nullopt, Hint(QStringLiteral("请输入数字型数据！"))};
    // A negative count would reach the register's quantity and values.
    if (*quantity < 0)
        return {std::nullopt, Hint(QStringLiteral("盘点数量不能小于0！"))};
    return {quantity, {}};
}

} // namespace lumora
